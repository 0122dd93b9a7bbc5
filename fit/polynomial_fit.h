// Least-squares polynomials of order 1 to 3 (line styles 3, 4, 5).
#pragma once

#include <array>

#include "fit/series_fit.h"

namespace kelvaro {

// Coefficients c0..c(order) of the least-squares polynomial through points[0..count - 1], in
// buffer order. False when the system is singular or its arithmetic fails.
bool polynomialCoefficients(const FitPoint* points, int count, int order, std::array<double, 4>& c);

void fitLinear(SeriesCurveRequest& request);
void fitQuadratic(SeriesCurveRequest& request);
void fitCubic(SeriesCurveRequest& request);

}  // namespace kelvaro
