// Editing with the largest document: showing the data list, one step of a frame drag, and the
// read-back of the whole list with the draw that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "app/frame_editor.h"
#include "app/paper_canvas.h"
#include "window_fixture.h"

using namespace kelvaro;

namespace {

using bench::Fixture;
using bench::fixture;

void sendMouse(QWidget* canvas, QEvent::Type type, QPointF twips, Qt::MouseButtons held) {
    const QPointF local = twips / kScreenTwipsPerPixel;
    QMouseEvent event(type, local, canvas->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// The list command filling 3000 x 100 texts from the table and showing them.
void BM_ShowDataListLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    for (auto _ : state) {
        f.window->workspace().document.state.listFilled = false;
        f.window->showDataList();
        QApplication::processEvents();
    }
    f.window->showGraphView();
}
BENCHMARK(BM_ShowDataListLargest)->Unit(benchmark::kMillisecond)->Iterations(10);

// One mouse move while the frame is dragged: the outline and the live box follow, the canvas
// repaints from its cached picture.
void BM_FrameDragStepLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    QWidget* canvas = f.window->canvasPane()->canvas();
    const GraphSettings& g = f.window->workspace().graph;
    const QPointF grab(g.frameLeft + 300, g.frameTop + 300);
    sendMouse(canvas, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    const Recording* drawn = f.window->canvasPane()->canvas()->recording();
    int step = 0;
    for (auto _ : state) {
        sendMouse(canvas, QEvent::MouseMove, grab + QPointF((step % 40) * 30, (step % 25) * 30), Qt::LeftButton);
        ++step;
        QApplication::processEvents();
    }
    if (canvas->findChild<QWidget*>("MainFrame") && f.window->canvasPane()->canvas()->recording() != drawn)
        state.SkipWithError("a drag step drew the graph again");
    sendMouse(canvas, QEvent::MouseButtonRelease, grab, Qt::NoButton);
}
BENCHMARK(BM_FrameDragStepLargest)->Unit(benchmark::kMillisecond)->Iterations(200);

// The draw after an edit: the whole list read back as a new document, defaults, the pass.
void BM_ReadBackAndDrawLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    f.window->showDataList();
    auto* canvas = f.window->canvasPane()->canvas();
    for (auto _ : state) {
        f.window->workspace().document.state.listEdited = true;
        f.window->drawGraph();
        benchmark::DoNotOptimize(canvas->renderedImage().constBits());
        QApplication::processEvents();
    }
    state.counters["lastColumn"] = f.window->workspace().document.table.lastColumn;
}
BENCHMARK(BM_ReadBackAndDrawLargest)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
