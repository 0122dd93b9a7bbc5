// The calibration test print.
#include "app/calibration_print.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <array>

#include "config/printer_calibration.h"
#include "output/qt/graph_printing.h"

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

// Draws both sheets onto `device`, whose painter origin is the top-left corner of the printable
// area, and ends the job; the device is left set to A4 landscape. False when the device could not
// be painted on.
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

}  // namespace

std::string calibrationSheetsForQueue(const QMarginsF& a4MarginsMm) {
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, a4MarginsMm, QPageLayout::Millimeter);
    return queuePdf(a4, [](QPdfWriter& writer) { return printCalibrationSheets(writer); });
}

}  // namespace kelvaro
