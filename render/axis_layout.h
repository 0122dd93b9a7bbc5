// Axis ranges and the layout of one axis: typed or automatic limits, the main ticks of a linear
// axis or the decades of a logarithmic one, and the map from data values to canvas twips.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/data_table.h"
#include "settings/axis_map.h"
#include "settings/frame_rect.h"
#include "settings/sheet_values.h"

namespace kelvaro {

// The effective range of one axis. `error` is the range error that stops a pass.
struct AxisRange {
    double min = 0;
    double max = 0;
    bool error = false;
};

enum class ColumnEnd { Largest, Smallest };

// The smallest or largest number of `column`, rows 0..lastRow, starting from `start`. Empty, Null and non-finite cells take no part. On a logarithmic axis only values above
// 0 take part; a start not above 0 is replaced by the column's first value above 0, and nothing
// is returned when the column has none.
std::optional<double> columnExtreme(const DataTable& table, int lastRow, int column, ColumnEnd end, double start,
                                    bool isLog);

// First row in 0..lastRow whose cell is not Null (an Empty cell counts as not Null); 0 when none.
int firstNonNullRow(const DataTable& table, int column);

// The range of one axis from its typed limits or, for an automatic one, from the data of the
// axis's columns: the X column for X, every series with that axis for Y1 and Y2. The minimum is
// settled before the maximum.
AxisRange computeAxisRange(const Document& document, const AxisLimits& limits, bool isLog, AxisId axis);

// Tick layout and transform of one axis. A device coordinate is value * scale + offset on X and
// offset - value * scale on Y; on a logarithmic axis the value is the decimal exponent.
struct AxisLayout {
    bool laidOut = false;  // false when min equals max, or after an error
    bool error = false;    // min above max, or a range that no transform can hold
    bool isLog = false;
    // Linear: ticks t(0)..t(N), step m x 10^p.
    std::vector<double> ticks;
    double stepFactor = 0;  // m
    int stepExponent = 0;   // p
    double step = 0;
    // Logarithmic: decades lowDecade..highDecade.
    int lowDecade = 0;
    int highDecade = 0;
    AxisMap map;  // scale and offset from axis space to device twips

    int intervals() const { return isLog ? highDecade - lowDecade : static_cast<int>(ticks.size()) - 1; }
};

// Lays out an axis from min to max on the frame.
AxisLayout layoutAxis(AxisId axis, double min, double max, bool isLog, const FrameRect& frame);

// The one-digit scientific form of a positive span, half rounding up: 15 gives (2, 1), 0.96 (1, 0).
void spanMantissa(double span, int& digit, int& exponent);

}  // namespace kelvaro
