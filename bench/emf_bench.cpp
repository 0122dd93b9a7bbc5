// Writing the metafiles of the largest document: 99 series of 3000 rows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "output/emf_writer.h"
#include "output/wmf_writer.h"
#include "bench/largest_document.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// An A4 page with 99 series as polylines (or as markers) inside the frame, the way the pass
// records them: each series in its own pen, selected and deleted around its drawing.
std::shared_ptr<const Recording> syntheticLargestRecording(bool markers) {
    const int width = 11907, height = 16840;
    DrawingSurface s(19684, 29497);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 794, 1123);
    s.setWindowArea(0, 0, width, height);
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.rectangle(0, 0, width, height);
    for (int series = 0; series < 99; ++series) {
        ObjectHandle pen = s.createPen(static_cast<PenStyle>(series % 5), series % 3 == 0 ? 15 : 1,
                                       rgbColor(series * 40 % 256, series * 90 % 256, series * 20 % 256));
        ObjectHandle old = s.selectObject(pen);
        for (int row = 0; row < 3000; ++row) {
            int x = 1200 + row * 9800 / 2999;
            int y = 8000 + static_cast<int>(6000 * std::sin(row * 0.01 + series * 0.3)) - series * 10;
            if (markers) {
                s.ellipse(x - 50, y - 50, x + 50, y + 50);
            } else if (row == 0) {
                s.moveTo(x, y);
            } else {
                s.lineTo(x, y);
            }
        }
        s.selectObject(old);
        s.deleteObject(pen);
    }
    return s.close();
}

// The same document through the render pass: polylines with markers, as the program draws it.
std::shared_ptr<const Recording> renderedLargestDocument() {
    Document doc = largestDocument();
    GraphSettings settings = largestDocumentSettings();
    FixedPitchMeasurer measurer;
    return renderGraph(doc, settings, measurer, a4PortraitTarget()).picture->recording;
}

// Writes the recording with `write` once per iteration and reports the file's size.
template <typename Write>
void measureWrites(benchmark::State& state, const Recording& recording, Write write) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> file = write(recording);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

std::vector<std::uint8_t> emfOf(const Recording& recording) {
    static const FixedPitchMeasurer measurer;
    return writeEmf(recording, measurer);
}

std::vector<std::uint8_t> wmfOf(const Recording& recording) { return writeWmf(recording, 11160, 16722).bytes; }

void BM_EmfRenderedLargestDocument(benchmark::State& state) { measureWrites(state, *renderedLargestDocument(), emfOf); }
BENCHMARK(BM_EmfRenderedLargestDocument)->Unit(benchmark::kMillisecond);

void BM_WmfRenderedLargestDocument(benchmark::State& state) { measureWrites(state, *renderedLargestDocument(), wmfOf); }
BENCHMARK(BM_WmfRenderedLargestDocument)->Unit(benchmark::kMillisecond);

void BM_EmfLargestDocumentPolylines(benchmark::State& state) {
    measureWrites(state, *syntheticLargestRecording(false), emfOf);
}
BENCHMARK(BM_EmfLargestDocumentPolylines)->Unit(benchmark::kMillisecond);

void BM_EmfLargestDocumentMarkers(benchmark::State& state) {
    measureWrites(state, *syntheticLargestRecording(true), emfOf);
}
BENCHMARK(BM_EmfLargestDocumentMarkers)->Unit(benchmark::kMillisecond);

void BM_WmfLargestDocumentPolylines(benchmark::State& state) {
    measureWrites(state, *syntheticLargestRecording(false), wmfOf);
}
BENCHMARK(BM_WmfLargestDocumentPolylines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
