// Dispatch of spline and fit styles. Until the routines land, such series draw markers only.
#include "fit/series_fit.h"

namespace kelvaro {

void drawSeriesCurve(int /*style*/, SeriesCurveRequest& /*request*/) {}

}  // namespace kelvaro
