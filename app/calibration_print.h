// The calibration wizard's test print: two A4 sheets, portrait then landscape, each with arrows
// whose tips touch the top and the left border of the printable area.
#pragma once

#include <string>

class QMarginsF;
class QPagedPaintDevice;
class QPrinter;

namespace kelvaro {

class TextMeasurer;

// Draws both sheets onto `device`, whose painter origin is the top-left corner of the printable
// area, and ends the job; the device is left set to A4 landscape. False when the device could not
// be painted on.
bool printCalibrationSheets(QPagedPaintDevice& device);

// The same on a printer, drawing from its printable area's corner, unscaled.
bool printCalibrationSheets(QPrinter& printer);

// Both sheets as the PDF sent to a print queue whose printable area on A4 lies inside
// `a4MarginsMm`, at 1200 dpi, drawn from the area's exact corner. Empty when it cannot be made.
std::string calibrationSheetsForQueue(const QMarginsF& a4MarginsMm);

// Both sheets as the pages of a PDF file, where no printer is installed: a PDF page has no
// unprintable border, so the sheets are drawn from the paper's corner. Empty when the file
// cannot be made.
std::string calibrationSheetsPdf(const TextMeasurer& measurer);

}  // namespace kelvaro
