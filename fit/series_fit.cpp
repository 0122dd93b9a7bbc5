// Dispatch of the spline and fit styles to their routines.
#include "fit/series_fit.h"

#include "fit/exp_log_fit.h"
#include "fit/polynomial_fit.h"
#include "fit/spline.h"

namespace kelvaro {

void drawSeriesCurve(int style, SeriesCurveRequest& request) {
    if (request.surface == nullptr || request.record == nullptr) return;
    switch (style) {
    case 2: drawSpline(request); break;
    case 3: fitLinear(request); break;
    case 4: fitQuadratic(request); break;
    case 5: fitCubic(request); break;
    case 6: fitExponential(request); break;
    case 7: fitLogarithmic(request); break;
    default: break;
    }
}

}  // namespace kelvaro
