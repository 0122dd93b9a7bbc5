// Reading and writing the largest document: 3000 rows of 100 columns, about 3 MB of text.
#include "document/data_file_reader.h"
#include "document/data_file_writer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "scratch_file.h"

namespace {

using namespace kelvaro;

// Numbers of mixed sizes and signs, about ten characters each.
std::string largestFileText() {
    // The fixed seed gives the same text on every run, so timings stay comparable.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> value(-5000.0, 5000.0);
    Document d;
    // Both are last indices, so the table has 100 columns and 3000 rows.
    d.table.lastColumn = 99;
    d.table.lastRow = 2999;
    for (int column = 0; column <= 99; ++column)
        for (int row = 0; row <= 2999; ++row)
            d.table.at(column, row) =
                Cell{CellState::Number, static_cast<double>(static_cast<long long>(value(random) * 1e5)) / 1e5};
    return buildCsvText(d.table);
}

const std::string& fileText() {
    // Built once on first use and shared by all the benchmarks; the first call comes before any
    // timed loop.
    static const std::string text = largestFileText();
    return text;
}

void BM_ReadDataBytes(benchmark::State& state) {
    const std::string& text = fileText();
    Document d;
    for (auto _ : state) {
        ReadResult r = readDataBytes(d, text);
        benchmark::DoNotOptimize(r.outcome);
    }
    // Reports throughput as bytes of text read per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    // The counters show the table left by the last read, to check that the whole text was taken
    // in.
    state.counters["lastRow"] = d.table.lastRow;
    state.counters["lastColumn"] = d.table.lastColumn;
}
BENCHMARK(BM_ReadDataBytes)->Unit(benchmark::kMillisecond);

void BM_ReadDataFile(benchmark::State& state) {
    ScratchFile file("largest.csv");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // timed loop.
    std::ofstream(file.path(), std::ios::binary) << fileText();
    Document d;
    for (auto _ : state) {
        ReadResult r = readDataFile(d, file.path());
        benchmark::DoNotOptimize(r.outcome);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fileText().size()));
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

void BM_BuildCsvText(benchmark::State& state) {
    Document d;
    // The table is read once outside the loop, so only building the text is timed.
    readDataBytes(d, fileText());
    for (auto _ : state) {
        std::string text = buildCsvText(d.table);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_BuildCsvText)->Unit(benchmark::kMillisecond);

void BM_WriteDataFile(benchmark::State& state) {
    ScratchFile file("largest.csv");
    Document d;
    readDataBytes(d, fileText());
    for (auto _ : state) {
        // Every iteration writes the same path again.
        bool ok = writeDataFile(d, file.path()).ok;
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_WriteDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
