// The exponential fit Y = A * B^X (line style 6) and the logarithmic fit
// Y = c0 + c1 ln X + c2 (ln X)^2 (line style 7).
#pragma once

#include <array>

#include "fit/fit_curve.h"

namespace kelvaro {

// The base of the exponential fit's powers: 2.7182818 held in single precision.
constexpr double kFitBaseE = static_cast<double>(2.7182818f);

// ln|y| = c0 + c1 x by least squares, with the sign s (+1, or -1 when the largest y is below 0).
// False when a y is 0 or of the other sign, or the system is singular or fails.
bool exponentialCoefficients(const FitPoint* points, int count, double& c0, double& c1, double& sign);

// y = c0 + c1 ln x + c2 (ln x)^2 by least squares. False when an x is not above 0, or the system
// is singular or fails.
bool logarithmicCoefficients(const FitPoint* points, int count, std::array<double, 3>& c);

// The fitted curves sampled over the X range of the first and last point, with their texts; or
// the failure message of the fit.
FitCurve exponentialCurve(const CurveInput& input);
FitCurve logarithmicCurve(const CurveInput& input);

}  // namespace kelvaro
