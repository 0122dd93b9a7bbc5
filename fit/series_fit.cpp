// Dispatch of the spline and fit styles to their routines.
#include "fit/series_fit.h"

#include "fit/exp_log_fit.h"
#include "fit/polynomial_fit.h"
#include "fit/spline.h"

namespace kelvaro {

FitCurve fitSeriesCurve(int style, const FitPoint* points, int count, bool xLog, bool yLog) {
    const CurveInput input{points, points == nullptr || count < 0 ? 0 : count, xLog, yLog};
    switch (style) {
    case 2: return splineCurve(input);
    case 3: return polynomialCurve(input, 1);
    case 4: return polynomialCurve(input, 2);
    case 5: return polynomialCurve(input, 3);
    case 6: return exponentialCurve(input);
    case 7: return logarithmicCurve(input);
    default: return FitCurve{};
    }
}

}  // namespace kelvaro
