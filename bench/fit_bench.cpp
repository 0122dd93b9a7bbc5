// Fit speed on the largest document: 99 series of 3000 rows each, every one fitted with a cubic.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "fit/formula_fit.h"
#include "fit/polynomial_fit.h"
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

// The cubic's coefficients alone against the coefficients and the statistics: what the statistics add.
void BM_CubicCoefficients(benchmark::State& state) {
    const auto series = largestDocumentSeries();
    for (auto _ : state) {
        std::array<double, 4> c{};
        benchmark::DoNotOptimize(polynomialCoefficients(series[0].data(), kRows, 3, c));
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_CubicCoefficients)->Unit(benchmark::kMicrosecond);

void BM_CubicCurveWithStatistics(benchmark::State& state) {
    const auto series = largestDocumentSeries();
    for (auto _ : state) {
        FitCurve curve = fitSeriesCurve(LineStyle::CubicFit, series[0].data(), kRows, false, false);
        benchmark::DoNotOptimize(curve.statistics->rss);
    }
}
BENCHMARK(BM_CubicCurveWithStatistics)->Unit(benchmark::kMicrosecond);

// The cubic with its confidence band: the band's 101 samples of two lines.
void BM_CubicCurveWithBand(benchmark::State& state) {
    const auto series = largestDocumentSeries();
    for (auto _ : state) {
        FitCurve curve = fitSeriesCurve(LineStyle::CubicFit, series[0].data(), kRows, false, false, nullptr, true);
        benchmark::DoNotOptimize(curve.bandUpper.data());
    }
}
BENCHMARK(BM_CubicCurveWithBand)->Unit(benchmark::kMicrosecond);

// The statistics without the fit's sums: the two passes over the points that the fit falls back to.
void BM_CubicStatisticsAlone(benchmark::State& state) {
    const auto series = largestDocumentSeries();
    std::array<double, 4> c{};
    polynomialCoefficients(series[0].data(), kRows, 3, c);
    for (auto _ : state) {
        FitStatistics stats = polynomialStatistics(series[0].data(), kRows, 3, c.data());
        benchmark::DoNotOptimize(stats.rss);
    }
}
BENCHMARK(BM_CubicStatisticsAlone)->Unit(benchmark::kMicrosecond);

// 3000 noisy points of a decaying wave, and the formula of 4 parameters fitted to them.
std::vector<FitPoint> formulaFitPoints() {
    std::mt19937 random(20261213);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<FitPoint> points;
    for (int row = 0; row < kRows; ++row) {
        const double x = row * 0.005;
        points.push_back({x, 2.5 * std::exp(-0.4 * x) + 0.8 * std::sin(1.7 * x) + noise(random)});
    }
    return points;
}

UserFitModel formulaFitModel() {
    return {"a*exp(-b*x)+c*sin(d*x)", {{"a", 2, {}, {}}, {"b", 0.5, {}, {}}, {"c", 1, {}, {}}, {"d", 1.5, {}, {}}}};
}

// A user formula of 4 parameters through 3000 points (the target: within 20 ms).
void BM_FormulaFitOf3000Points(benchmark::State& state) {
    const std::vector<FitPoint> points = formulaFitPoints();
    const UserFitModel model = formulaFitModel();
    bool converged = false;
    for (auto _ : state) {
        FitStatistics stats = fitFormula(model, points.data(), kRows);
        converged = stats.converged;
        benchmark::DoNotOptimize(stats.rss);
    }
    state.counters["converged"] = converged ? 1 : 0;
}
BENCHMARK(BM_FormulaFitOf3000Points)->Unit(benchmark::kMillisecond);

// The same fit drawn as a curve with its band: the band's gradients by central differences.
void BM_FormulaCurveWithBandOf3000Points(benchmark::State& state) {
    const std::vector<FitPoint> points = formulaFitPoints();
    const UserFitModel model = formulaFitModel();
    for (auto _ : state) {
        FitCurve curve = fitSeriesCurve(LineStyle::FormulaFit, points.data(), kRows, false, false, &model, true);
        benchmark::DoNotOptimize(curve.bandUpper.data());
    }
}
BENCHMARK(BM_FormulaCurveWithBandOf3000Points)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
