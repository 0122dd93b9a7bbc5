// The curve of a series drawn in a curve style (the spline and the least-squares fits): the fit works out the
// curve, this draws it with the series' pen and settles the record's function text.
#pragma once

#include <string>
#include <vector>

#include "document/data_table.h"
#include "document/user_message.h"
#include "fit/series_fit.h"
#include "render/drawing_surface.h"
#include "settings/axis_map.h"

namespace kelvaro {

// What a curve does to the style table's fit-display button: a successful fit shows it for its
// series (its tag is column + 1); a spline hides it; a failure leaves it alone.
enum class FitButtonEffect { Untouched, Shown, Hidden };

// What drawing a curve reads and writes. Points are raw data values in row order
// (entries 0..lastIndex).
struct SeriesCurveRequest {
    DrawingSurface* surface = nullptr;
    const std::vector<FitPoint>* fitPoints = nullptr;
    int lastIndex = -1;
    int column = 0;                        // 0-based data column
    const SeriesRecord* record = nullptr;  // pen from pattern, lineWidth, color
    std::string* fitText = nullptr;        // the fit's text, written on success
    // The fit's statistics, written when the fit worked them out (a failed formula fit says why).
    std::optional<FitStatistics>* fitStatistics = nullptr;
    AxisMap x;                        // the X axis
    AxisMap y;                        // the series' Y axis
    MessageList* messages = nullptr;  // failure messages, in the order the pass raises them
    bool band = false;                // a fit that knows its covariance draws its 95 % confidence band too
    FitButtonEffect fitButton = FitButtonEffect::Untouched;  // set by the drawing
};

// Draws the curve of a series in a curve style with the series' pen, selected for the drawing only;
// other styles draw nothing. A fit that fails, or whose curve leaves the device's range, queues
// its message and leaves the text alone. The band, when asked for, goes in two thin dashed lines of
// the series' colour after the curve.
void drawSeriesCurve(LineStyle style, SeriesCurveRequest& request);

}  // namespace kelvaro
