// The window with the largest document: open and draw, a zoom change, and window resizes (which
// lay out but do not draw).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "app/paper_canvas.h"
#include "window_fixture.h"

using namespace kelvaro;

namespace {

using bench::Fixture;
using bench::fixture;

// Open, read, reset the sheet and styles, render and play the picture onto the canvas.
void BM_OpenAndDrawLargest(benchmark::State& state) {
    Fixture& f = fixture();
    auto* canvas = f.window->findChild<PaperCanvas*>("Zoduz");
    for (auto _ : state) {
        f.window->openFileAtStart(f.largest);
        benchmark::DoNotOptimize(canvas->renderedImage().constBits());
        QApplication::processEvents();
    }
    state.counters["lastColumn"] = f.window->workspace().document.table.lastColumn;
}
BENCHMARK(BM_OpenAndDrawLargest)->Unit(benchmark::kMillisecond)->Iterations(5);

// A zoom change redraws once at the new size.
void BM_ZoomChangeLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    auto* zoom = f.window->findChild<QComboBox*>("cboGbai");
    auto* canvas = f.window->findChild<PaperCanvas*>("Zoduz");
    int index = 0;
    for (auto _ : state) {
        index = index == 0 ? 2 : 0;  // 100 % and 50 % in turn
        zoom->setCurrentIndex(index);
        emit zoom->activated(index);
        benchmark::DoNotOptimize(canvas->renderedImage().constBits());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ZoomChangeLargest)->Unit(benchmark::kMillisecond)->Iterations(6);

// Resizing lays the window out and repaints from the cached picture; it never draws again.
void BM_ResizeLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    auto* canvas = f.window->findChild<PaperCanvas*>("Zoduz");
    const Recording* drawn = canvas->recording();
    int step = 0;
    for (auto _ : state) {
        f.window->resize(1000 + (step % 20) * 10, 760 + (step % 7) * 10);
        ++step;
        QApplication::processEvents();
    }
    if (canvas->recording() != drawn) state.SkipWithError("a resize drew the graph again");
}
BENCHMARK(BM_ResizeLargest)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
