// The spline of line style 2: a uniform quadratic B-spline with the series' points as control
// points, from the first point through the midpoints to the last.
#pragma once

#include "fit/series_fit.h"

namespace kelvaro {

void drawSpline(SeriesCurveRequest& request);

}  // namespace kelvaro
