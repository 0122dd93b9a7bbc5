// The one interface through which the series loop hands a series of style 2..7 (spline and the
// least-squares fits) to the routine that draws its curve.
#pragma once

#include <string>
#include <vector>

#include "document/data_table.h"
#include "document/user_message.h"
#include "render/drawing_surface.h"

namespace kelvaro {

struct FitPoint {
    double x = 0;
    double y = 0;
};

// What a routine does to the fit-function button `cmdSameFunc`: a successful fit shows it for
// its series (Tag = column + 1); a spline hides it; a failure leaves it alone.
enum class FitButtonEffect { Untouched, Shown, Hidden };

// What a fit or spline routine reads and writes. Points are raw data values in row order
// (entries 0..lastIndex); the routine converts them to axis space itself.
struct SeriesCurveRequest {
    DrawingSurface* surface = nullptr;
    const std::vector<FitPoint>* fitPoints = nullptr;
    int lastIndex = -1;
    int column = 0;             // 0-based data column
    SeriesRecord* record = nullptr;  // pen from pattern, lineWidth, color; fitText written on success
    float xScale = 0, xOffset = 0;
    float yScale = 0, yOffset = 0;
    bool xLog = false;
    bool yLog = false;          // the log flag of the series' Y axis
    MessageList* messages = nullptr;  // failure messages, in the order the pass raises them
    FitButtonEffect fitButton = FitButtonEffect::Untouched;  // set by the routine
};

// Draws the curve of a series of style 2..7; other styles draw nothing.
void drawSeriesCurve(int style, SeriesCurveRequest& request);

}  // namespace kelvaro
