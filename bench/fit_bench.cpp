// Fit speed on the largest document: 99 series of 3000 rows each, every one fitted with a cubic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/series_curve.h"
#include "render/drawing_surface.h"

namespace kelvaro {
namespace {

constexpr int kSeries = 99;
constexpr int kRows = 3000;

// Seeded measurement-like series: a cubic trend of its own per series plus noise, x in row order.
std::vector<std::vector<FitPoint>> largestDocumentSeries() {
    std::mt19937 random(20261213);
    std::normal_distribution<double> noise(0.0, 5.0);
    std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
    std::vector<std::vector<FitPoint>> series(kSeries);
    for (auto& points : series) {
        const double c0 = 100 * coefficient(random), c1 = 10 * coefficient(random);
        const double c2 = 0.1 * coefficient(random), c3 = 0.001 * coefficient(random);
        points.reserve(kRows);
        for (int row = 0; row < kRows; ++row) {
            const double x = row * 0.05;
            points.push_back({x, c0 + c1 * x + c2 * x * x + c3 * x * x * x + noise(random)});
        }
    }
    return series;
}

void BM_CubicFitOfEverySeries(benchmark::State& state) {
    const auto series = largestDocumentSeries();
    std::vector<SeriesRecord> records(kSeries);
    std::size_t failures = 0;
    for (auto _ : state) {
        DrawingSurface surface(21000, 29700);
        MessageList messages;
        for (int i = 0; i < kSeries; ++i) {
            SeriesCurveRequest request;
            request.surface = &surface;
            request.fitPoints = &series[static_cast<std::size_t>(i)];
            request.lastIndex = kRows - 1;
            request.column = i + 1;
            request.record = &records[static_cast<std::size_t>(i)];
            request.x.scale = 60;
            request.x.offset = 1500;
            request.y.scale = 20;
            request.y.offset = 15000;
            request.messages = &messages;
            drawSeriesCurve(LineStyle::CubicFit, request);
        }
        failures = messages.size();
        benchmark::DoNotOptimize(surface.recording().records.data());
    }
    state.counters["failed_fits"] = static_cast<double>(failures);
}
BENCHMARK(BM_CubicFitOfEverySeries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
