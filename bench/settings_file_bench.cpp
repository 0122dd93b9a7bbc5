// The settings file at 16 MB of short lines: the first lookup reads and indexes the file, later
// lookups of an unchanged file go through the index.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/settings_file.h"
#include "document/atomic_file.h"

using namespace kelvaro;

namespace {

// 16 MB: a thousand sections of short keys, the program's own sections at the end.
std::string largeSettingsFile() {
    static std::string path;
    if (!path.empty()) return path;
    char folder[] = "/tmp/kelvaro_bench_XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    path = std::string(folder) + "/kelvaro.ini";
    std::string bytes;
    for (int section = 0; bytes.size() < (std::size_t{16} << 20) - 4096; ++section) {
        bytes += "[S" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 2000 && bytes.size() < (std::size_t{16} << 20) - 4096; ++key)
            bytes += "k" + std::to_string(key) + "=" + std::to_string(key % 10) + "\r\n";
    }
    bytes += "[Main]\r\nAutoFill=1\r\n[File]\r\nOpenDir=/home/\r\n";
    if (!writeWholeFile(path, bytes).ok) std::abort();
    return path;
}

void BM_SettingsFirstLookup16MB(benchmark::State& state) {
    const std::string path = largeSettingsFile();
    for (auto _ : state) {
        // A new write drops the index, as a change by another program would.
        state.PauseTiming();
        SettingsFile(path).writeSetting("Bench", "Round", "1");
        state.ResumeTiming();
        benchmark::DoNotOptimize(SettingsFile(path).readSettingInt("Main", "AutoFill", 0));
    }
}
BENCHMARK(BM_SettingsFirstLookup16MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SettingsLaterLookup16MB(benchmark::State& state) {
    const SettingsFile file(largeSettingsFile());
    file.readSettingInt("Main", "AutoFill", 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.readSettingText("File", "OpenDir", ""));
        benchmark::DoNotOptimize(file.readSettingInt("S500", "k1999", 0));
    }
}
BENCHMARK(BM_SettingsLaterLookup16MB)->Unit(benchmark::kMicrosecond);

}  // namespace
