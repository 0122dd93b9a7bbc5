// The spline of line style 2: a uniform quadratic B-spline with the series' points as control
// points, from the first point through the midpoints to the last.
#pragma once

#include "fit/fit_curve.h"

namespace kelvaro {

// The spline's path in axis space; a control point that an axis cannot show is left out. Fails
// for a series without points or when a path point leaves the single-precision range.
FitCurve splineCurve(const CurveInput& input);

}  // namespace kelvaro
