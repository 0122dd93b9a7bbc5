// Opening the largest workbook the reader takes: 3000 rows of 100 numbers, written by LibreOffice
// Calc as .xlsx and as .ods (Calc runs once, with a scratch home, before the first benchmark).
#include "document/data_file_reader.h"
#include "document/data_file_writer.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace kelvaro;

// The workbooks in a scratch folder that goes with the process; empty when Calc is missing.
class LargestWorkbooks {
public:
    LargestWorkbooks() {
        char pattern[] = "/tmp/kelvaro_bench_XXXXXX";
        if (!mkdtemp(pattern)) return;
        folder_ = pattern;
        // The fixed seed gives the same values each run; each is cut toward zero to five decimals,
        // e.g. 1234.567891 times 1e5 is cut to 123456789, giving 1234.56789.
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> value(-5000.0, 5000.0);
        auto d = std::make_unique<Document>();
        d->table.lastColumn = 99;
        d->table.lastRow = 2999;
        for (int column = 0; column <= 99; ++column)
            for (int row = 0; row <= 2999; ++row)
                d->table.at(column, row) =
                    Cell{CellState::Number, static_cast<double>(static_cast<long long>(value(random) * 1e5)) / 1e5};
        // Calc converts this CSV to each format.
        std::ofstream(folder_ + "/largest.csv", std::ios::binary) << buildCsvText(d->table);
        for (const char* kind : {"xlsx", "ods"}) {
            // HOME and the user profile point into the scratch folder, so Calc's state stays there
            // and goes with it; its output is discarded, and a failed conversion is only reported,
            // leaving that kind's benchmark to skip.
            const std::string command = "HOME='" + folder_ + "/home' soffice -env:UserInstallation=file://" + folder_ +
                                        "/profile --headless --norestore --convert-to " + kind + " --outdir '" +
                                        folder_ + "' '" + folder_ + "/largest.csv' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) std::fprintf(stderr, "soffice could not write the .%s\n", kind);
        }
    }
    // Removes the folder with the CSV, workbooks, home and profile; the error code keeps a failed
    // removal from throwing.
    ~LargestWorkbooks() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    std::string path(const char* kind) const { return folder_ + "/largest." + kind; }

private:
    std::string folder_;
};

// Built on first use, so Calc runs once for both benchmarks and the folder stays until the process
// ends.
const LargestWorkbooks& workbooks() {
    static const LargestWorkbooks books;
    return books;
}

void openWorkbook(benchmark::State& state, const char* kind) {
    const std::string path = workbooks().path(kind);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("LibreOffice Calc is missing");
        return;
    }
    // One document is reused across passes; any outcome but TooManyRows marks the run as an error.
    auto d = std::make_unique<Document>();
    for (auto _ : state) {
        ReadResult r = readDataFile(*d, path);
        if (r.outcome != ReadOutcome::TooManyRows) state.SkipWithError("the workbook was not read whole");
        benchmark::DoNotOptimize(d->table.lastRow);
    }
}

void BM_OpenXlsx3000x100(benchmark::State& state) { openWorkbook(state, "xlsx"); }
void BM_OpenOds3000x100(benchmark::State& state) { openWorkbook(state, "ods"); }

BENCHMARK(BM_OpenXlsx3000x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOds3000x100)->Unit(benchmark::kMillisecond);

}  // namespace
