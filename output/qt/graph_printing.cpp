// The print command.
#include "output/qt/graph_printing.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <optional>

#include "document/number_text.h"
#include "output/pdf_writer.h"
#include "output/qt/pdf_font_files.h"
#include "output/print_geometry.h"
#include "render/qt/painter_playback.h"
#include "render/render_graph.h"
#include "settings/page_geometry.h"

namespace kelvaro {

namespace {

constexpr const char* kPrintTitle = "印刷";

// Each side is converted from twips to whole millimetres, rounded to the nearest, and written as
// width x height.
std::string paperText(std::int32_t widthTwips, std::int32_t heightTwips) {
    auto mm = [](std::int32_t twips) { return std::to_string(static_cast<long>(std::lround(twips / kTwipsPerMm))); };
    return mm(widthTwips) + " x " + mm(heightTwips) + " mm";
}

std::string paperRefusedText(const PrintPaper& paper) {
    return "ﾌﾟﾘﾝﾀがこの用紙 (" + paperText(paper.paperWidthTwips, paper.paperHeightTwips) + ") を受け付けません。";
}

// The pass's request, its frame noted in the result.
RenderRequest beginPass(const GraphSettings& settings, PrintResult& result) {
    // The frame is stored in the result before the pass runs, so the result shows the frame the
    // pass started from.
    RenderRequest request = printRequest(settings, RenderTarget{});
    result.passFrameLeft = request.frame.left;
    result.passFrameTop = request.frame.top;
    result.passFrameRight = request.frame.right;
    result.passFrameBottom = request.frame.bottom;
    return request;
}

void refusePaper(const std::string& refused, PrintResult& result) {
    result.outcome = PrintOutcome::PaperRefused;
    result.messages.push_back({kPrintTitle, refused, MessageIcon::Warning});
}

// Runs the pass against a printer page of the given size (twips) and resolution; the picture, or
// none with the outcome and messages in `result`.
std::optional<Picture> runPrintPass(Document& document, GraphSettings& settings, RenderRequest& request,
                                    const TextMeasurer& measurer, const QSizeF& pageTwips, double twipsPerPixel,
                                    PrintResult& result, RenderResult* passResult = nullptr) {
    RenderTarget& page = request.target;
    // The page size is rounded half-even to whole twips, and both axes share one resolution.
    page.pageWidthTwips = roundHalfEven(pageTwips.width());
    page.pageHeightTwips = roundHalfEven(pageTwips.height());
    page.printer = true;
    page.twipsPerPixelX = twipsPerPixel;
    page.twipsPerPixelY = twipsPerPixel;
    RenderResult pass = renderGraph(document, settings, measurer, request);
    keepPassResults(document, settings, pass);
    // The pass's messages replace any already in the result.
    result.messages = pass.messages;
    std::optional<Picture> picture;
    // Only an enhanced metafile with a recording can be printed; anything else is reported as
    // NoPicture.
    if (pass.picture && pass.picture->kind == PictureKind::EnhMetafile && pass.picture->recording)
        picture = *pass.picture;
    else result.outcome = PrintOutcome::NoPicture;
    if (passResult) *passResult = std::move(pass);
    return picture;
}

// Plays the picture at 100 % from the printable area's exact corner of the painter's device.
void playAtCorner(QPainter& painter, const QPagedPaintDevice& device, const Picture& picture, double twipsPerPixel) {
    // printTargetRect gives the picture's size at 100 %. Its right and bottom are passed to QRectF
    // as width and height, from the shifted corner.
    const DeviceRect rect = printTargetRect(picture.widthHmm, picture.heightHmm, twipsPerPixel, twipsPerPixel, 100);
    const QPointF corner = printableCornerShift(device);
    playRecordingInFrame(painter, *picture.recording,
                         QRectF(rect.left + corner.x(), rect.top + corner.y(), rect.right, rect.bottom));
}

void cannotPrint(PrintResult& result, const char* text) {
    result.outcome = PrintOutcome::CannotStart;
    result.messages.push_back({kPrintTitle, text, MessageIcon::Warning});
}

}  // namespace

QPageSize printPageSize(const PrintPaper& paper) {
    // The test `!(x > 0)` rejects NaN as well as zero and negative sizes. An invalid QPageSize
    // then makes the layout invalid. FuzzyMatch lets a size close to a standard one take that
    // standard's identity.
    const QSizeF paperMm(paper.paperWidthTwips / kTwipsPerMm, paper.paperHeightTwips / kTwipsPerMm);
    if (!(paperMm.width() > 0) || !(paperMm.height() > 0)) return QPageSize();
    return QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

std::string queuePdf(const QPageLayout& layout, const std::function<bool(QPdfWriter&)>& draw) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope, so its destructor finishes the PDF into the buffer
        // before the bytes are read. If `draw` returns false, the result is an empty string.
        QPdfWriter writer(&buffer);
        writer.setResolution(kQueueDpi);
        writer.setTitle(QStringLiteral("Kelvaro"));
        writer.setCreator(QStringLiteral("Kelvaro"));
        writer.setPageLayout(layout);
        if (!draw(writer)) return std::string();
    }
    return buffer.data().toStdString();
}

QPointF printableCornerShift(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    // Full-page mode has no margin, so there is nothing to correct.
    if (layout.mode() == QPageLayout::FullPageMode) return QPointF();
    const QMarginsF marginsMm = layout.margins(QPageLayout::Millimeter);
    const QPoint roundedCorner = layout.paintRectPixels(device.logicalDpiX()).topLeft();
    // The shift is the exact margin in device pixels minus Qt's rounded corner of the paint rect.
    // For example, a 4.2 mm margin at 1200 dpi is 198.425 pixels; with a rounded corner of 198,
    // the shift is 0.425.
    return QPointF(marginsMm.left() * device.logicalDpiX() / 25.4 - roundedCorner.x(),
                   marginsMm.top() * device.logicalDpiY() / 25.4 - roundedCorner.y());
}

PrintResult printGraphForQueue(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                               const TextMeasurer& measurer, const QMarginsF& marginsMm, std::string& pdf) {
    // `pdf` is cleared first, so it stays empty on every early return.
    pdf.clear();
    PrintResult result;
    const PrintPaper paper = printPaper(settings, canvas.widthTwips, canvas.heightTwips);
    RenderRequest request = beginPass(settings, result);
    const auto orientation =
        paper.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A paper of no size gives no valid layout either.
    const QPageLayout layout(printPageSize(paper), orientation, marginsMm, QPageLayout::Millimeter);
    if (!layout.isValid() || layout.paintRect().isEmpty()) {
        refusePaper(paperRefusedText(paper), result);
        return result;
    }
    // At the queue's resolution, one device pixel is kTwipsPerInch / kQueueDpi twips.
    const double twipsPerPixel = double(kTwipsPerInch) / kQueueDpi;
    const std::optional<Picture> picture =
        runPrintPass(document, settings, request, measurer,
                     layout.fullRect(QPageLayout::Millimeter).size() * kTwipsPerMm, twipsPerPixel, result);
    if (!picture) return result;

    pdf = queuePdf(layout, [&](QPdfWriter& writer) {
        QPainter painter;
        if (!painter.begin(&writer)) {
            cannotPrint(result, "印刷を開始できませんでした。");
            return false;
        }
        playAtCorner(painter, writer, *picture, twipsPerPixel);
        // If end() fails, the PDF could not be finished, and the result says so.
        if (painter.end()) return true;
        cannotPrint(result, "印刷できませんでした。");
        return false;
    });
    return result;
}

PrintResult printGraphToPdf(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                            const TextMeasurer& measurer, std::string& pdf, RenderResult* pass) {
    pdf.clear();
    PrintResult result;
    const PrintPaper paper = printPaper(settings, canvas.widthTwips, canvas.heightTwips);
    RenderRequest request = beginPass(settings, result);
    const bool landscape = paper.orientation == PaperOrientation::Landscape;
    // Landscape swaps the paper's width and height to give the page as it is drawn.
    const QSizeF page(landscape ? paper.paperHeightTwips : paper.paperWidthTwips,
                      landscape ? paper.paperWidthTwips : paper.paperHeightTwips);
    if (!(page.width() > 0) || !(page.height() > 0)) {
        refusePaper(paperRefusedText(paper), result);
        return result;
    }
    const std::optional<Picture> picture =
        runPrintPass(document, settings, request, measurer, page, kPdfTwipsPerDot, result, pass);
    if (!picture) return result;

    PdfPage pdfPage(page.width(), page.height(), kPdfTwipsPerDot);
    const DeviceRect rect =
        printTargetRect(picture->widthHmm, picture->heightHmm, kPdfTwipsPerDot, kPdfTwipsPerDot, 100);
    // The frame starts at the printer offsets, converted from millimetres to twips, and spans the
    // picture's size at 100 % in twips. The recording's window is fitted to it.
    const PageRect frame{settings.printerOffsetLeftMm * kTwipsPerMm, settings.printerOffsetTopMm * kTwipsPerMm,
                         rect.right * kPdfTwipsPerDot, rect.bottom * kPdfTwipsPerDot};
    pdfPage.window = windowRectForFrame(*picture->recording, frame);
    pdf = writePdf(*picture->recording, pdfPage, measurer, QtPdfFontSource());
    // writePdf signals failure with an empty string.
    if (pdf.empty()) {
        result.outcome = PrintOutcome::CannotStart;
        result.messages.push_back({kPrintTitle, "印刷できませんでした。", MessageIcon::Warning});
    }
    return result;
}

}  // namespace kelvaro
