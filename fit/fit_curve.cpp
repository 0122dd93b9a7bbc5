// Shared pieces of the fit and spline routines.
#include "fit/fit_curve.h"

#include "document/number_text.h"

namespace kelvaro::fitcurve {

void firstLastRange(const CurveInput& input, double& xmin, double& xmax) {
    const double first = input.points[0].x;
    const double last = input.points[input.count - 1].x;
    xmin = first < last ? first : last;
    xmax = first < last ? last : first;
}

std::string fitNumber(double value) { return formatFitNumber(value); }

}  // namespace kelvaro::fitcurve
