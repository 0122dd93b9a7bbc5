// Dispatch of the spline and fit styles to their routines.
#include "fit/series_fit.h"

#include "fit/exp_log_fit.h"
#include "fit/formula_fit.h"
#include "fit/polynomial_fit.h"
#include "fit/spline.h"

namespace kelvaro {

FitCurve fitSeriesCurve(LineStyle style, const FitPoint* points, int count, bool xLog, bool yLog,
                        const UserFitModel* userFit, bool withBand) {
    // A null buffer or a negative count becomes an input with count 0, so each routine below meets
    // it through its own empty case.
    const CurveInput input{points, points == nullptr || count < 0 ? 0 : count, xLog, yLog, withBand};
    switch (style) {
    case LineStyle::Spline: return splineCurve(input);
    case LineStyle::LinearFit: return polynomialCurve(input, 1);
    case LineStyle::QuadraticFit: return polynomialCurve(input, 2);
    case LineStyle::CubicFit: return polynomialCurve(input, 3);
    case LineStyle::ExponentialFit: return exponentialCurve(input);
    case LineStyle::LogarithmicFit: return logarithmicCurve(input);
    // Without a model the formula fit gets a default one, and its empty formula makes the fit
    // fail.
    case LineStyle::FormulaFit: return formulaCurve(input, userFit != nullptr ? *userFit : UserFitModel{});
    // Other styles get a default curve, which is not complete and has no path or text.
    default: return FitCurve{};
    }
}

}  // namespace kelvaro
