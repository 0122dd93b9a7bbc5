// The PDF and SVG writers on the largest document's page, every series a polyline with a hollow
// circle at each point (kelvaro-render maxdoc.csv --all mark=1).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench/largest_document.h"
#include "output/pdf_writer.h"
#include "output/qt/pdf_font_files.h"
#include "output/svg_writer.h"
#include "render/qt/qt_text_measurer.h"

namespace kelvaro {
namespace {

// The same start as the playback benchmark's, but with a GUI application and no widgets: it
// returns when one exists, keeps argc and argv static for Qt, and picks offscreen only when no
// platform is set.
void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "kelvaro_qt_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

// Same document and settings as the largest page, but all 99 series' records (indices 2 to 100, as
// in largestDocument) get circle markers instead of the cycling kinds.
std::shared_ptr<const Recording> circlesPage(const TextMeasurer& measurer, bool printer) {
    Document doc = largestDocument();
    for (int c = 1; c <= 99; ++c) doc.records[static_cast<std::size_t>(c + 1)].mark = MarkerKind::Circle;
    GraphSettings settings = largestDocumentSettings();
    RenderTarget target = a4PortraitTarget();
    // The PDF page is drawn for a printer target at 1.2 twips per pixel on both axes, the same
    // factor given to the PDF page below; SVG keeps the screen target.
    if (printer) {
        target.printer = true;
        target.twipsPerPixelX = target.twipsPerPixelY = 1.2;
    }
    return renderGraph(doc, settings, measurer, target).picture->recording;
}

void BM_WritePdfLargestPage(benchmark::State& state) {
    ensureGuiApplication();
    QtTextMeasurer measurer;
    QtPdfFontSource fonts;
    auto recording = circlesPage(measurer, true);
    std::size_t bytes = 0;
    // Only the last output's size survives, reported in decimal megabytes.
    for (auto _ : state) bytes = writePdf(*recording, PdfPage{11907, 16840, 1.2}, measurer, fonts).size();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WritePdfLargestPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteSvgLargestPage(benchmark::State& state) {
    ensureGuiApplication();
    QtTextMeasurer measurer;
    auto recording = circlesPage(measurer, false);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = writeSvg(*recording, 794, 1123, measurer).size();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteSvgLargestPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kelvaro
