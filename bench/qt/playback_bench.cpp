// Playing the largest document's page onto an image, as the canvas and PNG export do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/largest_document.h"
#include "render/qt/painter_playback.h"
#include "render/qt/qt_text_measurer.h"

namespace kelvaro {
namespace {

// Renders the largest document once on the A4 portrait target; the shared pointer keeps the
// recording alive after the render result is gone.
std::shared_ptr<const Recording> largestPage(const TextMeasurer& measurer) {
    Document doc = largestDocument();
    GraphSettings settings = largestDocumentSettings();
    return renderGraph(doc, settings, measurer, a4PortraitTarget()).picture->recording;
}

// The benchmarks of this program share one application object.
void ensureApplication() {
    // Returns when an application already exists; argc and argv are static because Qt needs them
    // valid for the application's lifetime, and offscreen is set only when no platform was chosen.
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "kelvaro_qt_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

void BM_PlayLargestPage(benchmark::State& state) {
    ensureApplication();
    QtTextMeasurer measurer;
    auto recording = largestPage(measurer);
    QImage image(794, 1123, QImage::Format_RGB32);
    for (auto _ : state) {
        // Each pass starts from a white page, and the painter ends with the pass; argument 0 plays
        // without antialiasing, 1 with it.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, state.range(0) != 0);
        playRecording(painter, *recording, QRectF(0, 0, 794, 1123));
    }
}
BENCHMARK(BM_PlayLargestPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelvaro
