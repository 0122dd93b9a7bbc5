// Least-squares polynomials of order 1 to 3 (line styles 3, 4, 5).
#pragma once

#include <array>

#include "fit/fit_curve.h"

namespace kelvaro {

// Coefficients c0..c(order) of the least-squares polynomial through points[0..count - 1], in
// buffer order. False when the system is singular or its arithmetic fails.
bool polynomialCoefficients(const FitPoint* points, int count, int order, std::array<double, 4>& c);

// The least-squares polynomial of order 1 to 3 sampled over the X range of the first and last
// point, with its text; or the failure message of its order.
FitCurve polynomialCurve(const CurveInput& input, int order);

}  // namespace kelvaro
