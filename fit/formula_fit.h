// The least-squares fit of the user's formula y = f(x; parameters) (line style 8): GSL's
// trust-region Levenberg-Marquardt over the formula engine, bounds by a change of variables.
#pragma once

#include <string>
#include <vector>

#include "document/user_fit_model.h"
#include "fit/fit_curve.h"
#include "fit/fit_statistics.h"

namespace kelvaro {

struct FormulaFitOptions {
    int maxIterations = 500;
};

// The fitted parameters (in the formula's alphabetical order of names) with their statistics;
// `statistics.converged` false and `statistics.message` saying why when the fit failed (a
// formula that does not parse, no convergence in N iterations, a singular Jacobian, a value that
// is not finite). The statistics' space is "Y = <formula>".
FitStatistics fitFormula(const UserFitModel& model, const FitPoint* points, int count,
                         const FormulaFitOptions& options = {});

// The fitted formula sampled over the X range of the first and last point, with its text
// ("Y=formula", the fitted values, the range) and statistics; or the failure message with why.
FitCurve formulaCurve(const CurveInput& input, const UserFitModel& model);

// The failure message of the formula fit with its reason.
std::string formulaFitFailureText(const std::string& reason);

}  // namespace kelvaro
