// Playing the largest document's page onto an image, as the canvas and PNG export do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "render/qt/painter_playback.h"
#include "render/qt/qt_text_measurer.h"
#include "render/render_graph.h"

namespace kelvaro {
namespace {

// 99 series of 3000 rows as polylines with markers, in the style table's thin lines.
std::shared_ptr<const Recording> largestPage(const TextMeasurer& measurer) {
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
        record.lineWidth = 1;
    }
    GraphSettings settings;
    for (int r = kRowXMin; r <= kRowY2Max; ++r) settings.sheetText[r] = "Auto";
    settings.sheetText[kRowMainTicks] = "ｸﾞﾘｯﾄﾞ表示(両軸)";
    settings.sheetText[kRowMinorTicks] = "小さく表示(両軸)";
    settings.titleText = {"グラフ", "X", "Y1", "Y2"};
    RenderTarget target;
    target.pageWidthTwips = 11907;
    target.pageHeightTwips = 16840;
    return renderGraph(doc, settings, measurer, target).picture->recording;
}

// The benchmarks of this program share one application object.
void ensureApplication() {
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
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, state.range(0) != 0);
        playRecording(painter, *recording, QRectF(0, 0, 794, 1123));
    }
}
BENCHMARK(BM_PlayLargestPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelvaro
