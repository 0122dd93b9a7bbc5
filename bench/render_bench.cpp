// The rendering pass over the largest document: 99 series of 3000 rows, polylines with markers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "render/render_graph.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

Document largestDocument() {
    Document doc;
    doc.table.lastColumn = 99;
    doc.table.lastRow = 2999;
    for (int r = 0; r < 3000; ++r) doc.table.at(0, r) = Cell{CellState::Number, static_cast<double>(r)};
    for (int c = 1; c <= 99; ++c) {
        for (int r = 0; r < 3000; ++r)
            doc.table.at(c, r) = Cell{CellState::Number, std::sin(r * 0.01 + c) * 100 + c * 10};
        SeriesRecord& record = doc.records[static_cast<std::size_t>(c + 1)];
        record.axis = static_cast<std::int16_t>(c % 2 == 0 ? 2 : 1);
        record.mark = static_cast<std::int16_t>(1 + (c - 1) % 7);
        record.style = 1;
        record.color = static_cast<std::int16_t>(c % 7 == 0 ? -8 : c % 7);
    }
    return doc;
}

GraphSettings benchSettings() {
    GraphSettings s;
    for (int r = kRowXMin; r <= kRowY2Max; ++r) s.sheetText[r] = "Auto";
    s.sheetText[kRowMainTicks] = "ｸﾞﾘｯﾄﾞ表示(両軸)";
    s.sheetText[kRowMinorTicks] = "小さく表示(両軸)";
    s.titleText = {"グラフ", "X", "Y1", "Y2"};
    return s;
}

std::size_t recordingBytes(const Recording& r) {
    std::size_t bytes = sizeof(Recording) + r.records.capacity() * sizeof(DrawRecord) +
                        r.objects.capacity() * sizeof(GdiObject) + r.texts.capacity() * sizeof(std::string);
    for (const std::string& t : r.texts) bytes += t.capacity();
    return bytes;
}

void BM_RenderLargestDocument(benchmark::State& state) {
    Document doc = largestDocument();
    FixedPitchMeasurer measurer;
    RenderTarget target;
    target.pageWidthTwips = 11907;
    target.pageHeightTwips = 16840;
    std::size_t bytes = 0, records = 0;
    for (auto _ : state) {
        GraphSettings settings = benchSettings();
        RenderResult result = renderGraph(doc, settings, measurer, target);
        benchmark::DoNotOptimize(result);
        bytes = recordingBytes(*result.picture->recording);
        records = result.picture->recording->records.size();
    }
    state.counters["recordingMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_RenderLargestDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
