// The print command.
#include "output/qt/graph_printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>

#include <cmath>

#include "document/number_text.h"
#include "output/print_geometry.h"
#include "render/qt/painter_playback.h"
#include "render/render_graph.h"
#include "settings/page_geometry.h"

namespace kelvaro {
namespace {

// The CUPS print engine's property that carries job options as name, value pairs.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

constexpr const char* kPrintTitle = "印刷";

}  // namespace

void askNoScaling(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.printEngine()) return;
    QStringList options = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
    const int at = static_cast<int>(options.indexOf(QString::fromLatin1(kNoScalingOption)));
    if (at >= 0 && at % 2 == 0 && at + 1 < options.size()) {
        options[at + 1] = QString::fromLatin1(kNoScalingValue);
    } else {
        options << QString::fromLatin1(kNoScalingOption) << QString::fromLatin1(kNoScalingValue);
    }
    printer.printEngine()->setProperty(kCupsOptionsProperty, options);
}

namespace {

std::string paperText(std::int32_t widthTwips, std::int32_t heightTwips) {
    auto mm = [](std::int32_t twips) { return std::to_string(static_cast<long>(std::lround(twips / kTwipsPerMm))); };
    return mm(widthTwips) + " x " + mm(heightTwips) + " mm";
}

// Paper and orientation as the sheet asks; a text saying what the printer refused, or "".
std::string setPaper(QPrinter& printer, const PrintPaper& paper, const GraphSettings& settings) {
    const QSizeF paperMm(paper.paperWidthTwips / kTwipsPerMm, paper.paperHeightTwips / kTwipsPerMm);
    const QPageSize size(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    if (!(paperMm.width() > 0) || !(paperMm.height() > 0) || !size.isValid() || !printer.setPageSize(size))
        return "ﾌﾟﾘﾝﾀがこの用紙 (" + paperText(paper.paperWidthTwips, paper.paperHeightTwips) + ") を受け付けません。";
    const auto orientation = paper.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!printer.setPageOrientation(orientation))
        return std::string("ﾌﾟﾘﾝﾀがこの用紙の向き (") + (paper.orientation == 2 ? "横" : "縦") + ") を受け付けません。";
    // The page origin: the printable area's corner on a printer (its smallest margins), the
    // printer offsets on a PDF file, which has no unprintable border.
    printer.setFullPage(false);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setPageMargins(QMarginsF(settings.printerOffsetLeftMm, settings.printerOffsetTopMm, 0, 0),
                               QPageLayout::Millimeter);
    } else {
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    return std::string();
}

}  // namespace

PrintResult printGraph(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                       const TextMeasurer& measurer, QPrinter& printer) {
    PrintResult result;
    const PrintPaper paper = printPaper(settings, canvas.widthTwips, canvas.heightTwips);
    RenderRequest request = printRequest(settings, RenderTarget{});
    result.passFrameLeft = request.frame.left;
    result.passFrameTop = request.frame.top;
    result.passFrameRight = request.frame.right;
    result.passFrameBottom = request.frame.bottom;
    const std::string refused = setPaper(printer, paper, settings);
    if (!refused.empty()) {
        result.outcome = PrintOutcome::PaperRefused;
        result.messages.push_back({kPrintTitle, refused, MessageIcon::Warning});
        return result;
    }

    // The page as the printer has it now, in the current orientation.
    const QRectF paperMm = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const double twipsPerPixel = double(kTwipsPerInch) / std::max(1, printer.resolution());
    RenderTarget& page = request.target;
    page.pageWidthTwips = roundHalfEven(paperMm.width() * kTwipsPerMm);
    page.pageHeightTwips = roundHalfEven(paperMm.height() * kTwipsPerMm);
    page.printer = true;
    page.twipsPerPixelX = twipsPerPixel;
    page.twipsPerPixelY = twipsPerPixel;
    RenderResult pass = renderGraph(document, settings, measurer, request);
    result.messages = pass.messages;
    if (!pass.picture || pass.picture->kind != PictureKind::EnhMetafile || !pass.picture->recording) {
        result.outcome = PrintOutcome::NoPicture;
        return result;
    }

    askNoScaling(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.outcome = PrintOutcome::CannotStart;
        result.messages.push_back({kPrintTitle, "印刷を開始できませんでした。", MessageIcon::Warning});
        return result;
    }
    const DeviceRect rect =
        printTargetRect(pass.picture->widthHmm, pass.picture->heightHmm, twipsPerPixel, twipsPerPixel, 100);
    playRecordingInFrame(painter, *pass.picture->recording, QRectF(rect.left, rect.top, rect.right, rect.bottom));
    if (!painter.end()) {
        result.outcome = PrintOutcome::CannotStart;
        result.messages.push_back({kPrintTitle, "印刷できませんでした。", MessageIcon::Warning});
    }
    return result;
}

}  // namespace kelvaro
