// The calibration test print.
#include "app/calibration_print.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "config/printer_calibration.h"
#include "output/qt/graph_printing.h"

namespace kelvaro {

namespace {

void drawSheet(QPainter& painter, const QPagedPaintDevice& device, const CalibrationSheet& sheet) {
    const double dotsPerMmX = device.logicalDpiX() / 25.4;
    const double dotsPerMmY = device.logicalDpiY() / 25.4;
    // Qt places the painter's origin at the printable area's corner rounded to whole points; the
    // arrows belong at the corner itself, up to a sixth of a millimetre away.
    const QPageLayout layout = device.pageLayout();
    const QMarginsF marginsMm = layout.margins(QPageLayout::Millimeter);
    const QPoint roundedCorner = layout.paintRectPixels(device.logicalDpiX()).topLeft();
    const QPointF shift(marginsMm.left() * dotsPerMmX - roundedCorner.x(), marginsMm.top() * dotsPerMmY - roundedCorner.y());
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

}  // namespace kelvaro
