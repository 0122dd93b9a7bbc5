// The rendering pass over the largest document: 99 series of 3000 rows, polylines with markers.
#include <benchmark/benchmark.h>

#include "bench/largest_document.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// Estimates the recording's memory from the capacities of its three vectors plus each text's
// capacity, so reserved but unused space counts too.
std::size_t recordingBytes(const Recording& r) {
    std::size_t bytes = sizeof(Recording) + r.records.capacity() * sizeof(DrawRecord) +
                        r.objects.capacity() * sizeof(GdiObject) + r.texts.capacity() * sizeof(std::string);
    for (const std::string& t : r.texts) bytes += t.capacity();
    return bytes;
}

void BM_RenderLargestDocument(benchmark::State& state) {
    Document doc = largestDocument();
    FixedPitchMeasurer measurer;
    RenderTarget target = a4PortraitTarget();
    std::size_t bytes = 0, records = 0;
    for (auto _ : state) {
        // Settings are built inside the timed loop, so their construction is part of each measured
        // pass and every pass starts from freshly built settings.
        GraphSettings settings = largestDocumentSettings();
        RenderResult result = renderGraph(doc, settings, measurer, target);
        benchmark::DoNotOptimize(result);
        bytes = recordingBytes(*result.picture->recording);
        records = result.picture->recording->records.size();
    }
    // Both counters come from the last pass; the megabytes here are binary.
    state.counters["recordingMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_RenderLargestDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
