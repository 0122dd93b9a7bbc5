// The calibration test print.
#include "app/calibration_print.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <memory>
#include <vector>

#include "config/printer_calibration.h"
#include "output/pdf_writer.h"
#include "output/qt/graph_printing.h"
#include "output/qt/pdf_font_files.h"
#include "render/render_graph.h"
#include "settings/units.h"

namespace kelvaro {

namespace {

void drawSheet(QPainter& painter, const QPagedPaintDevice& device, const CalibrationSheet& sheet) {
    const double dotsPerMmX = device.logicalDpiX() / 25.4;
    const double dotsPerMmY = device.logicalDpiY() / 25.4;
    // The arrows belong at the printable area's exact corner, where the graph's print starts too.
    const QPointF shift = printableCornerShift(device);
    const auto at = [&](double xMm, double yMm) { return QPointF(xMm * dotsPerMmX, yMm * dotsPerMmY) + shift; };

    painter.setPen(QPen(Qt::black, 0));  // the printer's thinnest line
    for (const SheetLine& line : sheet.lines) painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));

    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    for (const SheetText& text : sheet.texts) {
        const QPointF topLeft = at(text.x, text.y);
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), QString::fromStdString(text.text));
    }
}

}  // namespace

bool printCalibrationSheets(QPagedPaintDevice& device) {
    const std::array<CalibrationSheet, 2> sheets = calibrationSheets();
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    drawSheet(painter, device, sheets[0]);
    device.setPageOrientation(QPageLayout::Landscape);
    if (!device.newPage()) return false;
    drawSheet(painter, device, sheets[1]);
    return painter.end();
}

bool printCalibrationSheets(QPrinter& printer) {
    printer.setFullPage(false);
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        // From the printable area's corner, which the smallest margins the printer takes give,
        // and never fitted to the sheet: the arrows must touch the area's borders.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        askNoScaling(printer);
    }
    return printCalibrationSheets(static_cast<QPagedPaintDevice&>(printer));
}

std::string calibrationSheetsForQueue(const QMarginsF& a4MarginsMm) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(QStringLiteral("Kelvaro"));
        writer.setCreator(QStringLiteral("Kelvaro"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, a4MarginsMm, QPageLayout::Millimeter));
        if (!printCalibrationSheets(static_cast<QPagedPaintDevice&>(writer))) return std::string();
    }
    return buffer.data().toStdString();
}

namespace {

std::int32_t twips(double mm) { return static_cast<std::int32_t>(std::lround(mm * kTwipsPerMm)); }

// A sheet recorded on its paper in twips: lines in the thinnest pen, texts at 10 points in the
// labels' face, each from its top-left corner.
std::shared_ptr<const Recording> recordSheet(const CalibrationSheet& sheet, double widthMm, double heightMm) {
    const std::int32_t width = twips(widthMm), height = twips(heightMm);
    DrawingSurface surface(static_cast<std::int32_t>(std::lround(width / kTwipsPerHmm)),
                           static_cast<std::int32_t>(std::lround(height / kTwipsPerHmm)));
    surface.setMapMode(kMapModeAnisotropic);
    surface.setViewportArea(0, 0, width / kScreenTwipsPerPixel, height / kScreenTwipsPerPixel);
    surface.setWindowArea(0, 0, width, height);
    surface.selectObject(surface.createPen(PenStyle::Solid, 0, rgbColor(0, 0, 0)));
    for (const SheetLine& line : sheet.lines) {
        surface.moveTo(twips(line.x1), twips(line.y1));
        surface.lineTo(twips(line.x2), twips(line.y2));
    }
    LogFont font;
    font.height = -10 * kTwipsPerPoint;
    font.charSet = 128;  // SHIFTJIS_CHARSET
    font.faceName = kLabelFace;
    surface.selectObject(surface.createFont(font));
    for (const SheetText& text : sheet.texts) surface.textOut(twips(text.x), twips(text.y), text.text);
    return surface.close();
}

}  // namespace

std::string calibrationSheetsPdf(const TextMeasurer& measurer) {
    std::vector<std::shared_ptr<const Recording>> recordings;
    std::vector<PdfPageDrawing> pages;
    for (const CalibrationSheet& sheet : calibrationSheets()) {
        const double widthMm = sheet.landscape ? kCalibrationPaperHeightMm : kCalibrationPaperWidthMm;
        const double heightMm = sheet.landscape ? kCalibrationPaperWidthMm : kCalibrationPaperHeightMm;
        recordings.push_back(recordSheet(sheet, widthMm, heightMm));
        pages.push_back(
            PdfPageDrawing{recordings.back().get(), PdfPage(twips(widthMm), twips(heightMm), kPdfTwipsPerDot)});
    }
    return writePdf(pages, measurer, QtPdfFontSource());
}

}  // namespace kelvaro
