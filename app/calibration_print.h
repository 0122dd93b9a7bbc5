// The calibration wizard's test print: two A4 sheets, portrait then landscape, each with arrows
// whose tips touch the top and the left border of the printable area.
#pragma once

#include <string>

class QMarginsF;

namespace kelvaro {

// Both sheets as the PDF sent to a print queue whose printable area on A4 lies inside
// `a4MarginsMm`, at 1200 dpi, drawn from the area's exact corner. Empty when it cannot be made.
std::string calibrationSheetsForQueue(const QMarginsF& a4MarginsMm);

}  // namespace kelvaro
