// Saving and opening the graph file of the largest document (3000 rows x 100 columns), and its
// size beside the CSV of the same table.
#include "config/graph_file.h"

#include <benchmark/benchmark.h>

#include "document/data_file_writer.h"
#include "largest_document.h"
#include "scratch_file.h"
#include "settings/sheet_commit.h"

namespace {

using namespace kelvaro;

// The largest document as the window holds it after a read: sheet and styles at their defaults.
const Workspace& largestWorkspace() {
    static const Workspace workspace = [] {
        Workspace ws;
        initializeWorkspace(ws);
        writeSheetCaptions(ws);
        ws.document = largestDocument();
        ws.document.state.appendBase = -1;
        resetGraphDefaults(ws);
        ws.document.records = largestDocument().records;
        commitSheetValue(ws, kRowTitle, "グラフ");
        return ws;
    }();
    return workspace;
}

void BM_WriteGraphFile(benchmark::State& state) {
    const Workspace& ws = largestWorkspace();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = writeGraphFile(ws);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    const std::size_t csv = buildCsvText(ws.document.table).size();
    state.counters["bytes"] = double(bytes);
    state.counters["csv_bytes"] = double(csv);
    state.counters["size_to_csv"] = double(bytes) / double(csv);
}
BENCHMARK(BM_WriteGraphFile)->Unit(benchmark::kMillisecond);

void BM_ReadGraphFile(benchmark::State& state) {
    const Workspace& ws = largestWorkspace();
    const std::string file = writeGraphFile(ws);
    for (auto _ : state) {
        GraphFileRead read = readGraphFile(file, ws.graph);
        if (!read.ok) state.SkipWithError(read.message.text.c_str());
        benchmark::DoNotOptimize(read.workspace.document.table.cells.data());
    }
}
BENCHMARK(BM_ReadGraphFile)->Unit(benchmark::kMillisecond);

// The same through the file: the atomic writer (with its fsync) and the whole-file read.

void BM_SaveGraphFile(benchmark::State& state) {
    const Workspace& ws = largestWorkspace();
    ScratchFile file("largest.kelvaro");
    for (auto _ : state) {
        if (!saveGraphFile(file.path(), ws).ok) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_SaveGraphFile)->Unit(benchmark::kMillisecond);

void BM_OpenGraphFile(benchmark::State& state) {
    const Workspace& ws = largestWorkspace();
    ScratchFile file("largest.kelvaro");
    if (!saveGraphFile(file.path(), ws).ok) state.SkipWithError("not written");
    for (auto _ : state) {
        GraphFileRead read = openGraphFile(file.path(), ws.graph);
        if (!read.ok) state.SkipWithError(read.message.text.c_str());
        benchmark::DoNotOptimize(read.workspace.document.table.cells.data());
    }
}
BENCHMARK(BM_OpenGraphFile)->Unit(benchmark::kMillisecond);

}  // namespace
