// Polynomial fits: normal equations of the power sums, the curve over the X range of the first
// and last point, and the function text.
#include "fit/polynomial_fit.h"

#include <cmath>

#include "fit/confidence_band.h"
#include "fit/normal_equations.h"

namespace kelvaro {

using namespace fitcurve;

namespace {

// Builds and solves the (order + 1)-square normal equations. The power and moment sums are added
// into `sums`, so the caller can hand them to the statistics without a second pass over the
// points. It returns false when the solver's arithmetic fails or the system is reported singular,
// and `c` is then left as it was.
bool solvePolynomial(const FitPoint* points, int count, int order, std::array<double, 4>& c, PolynomialSums& sums) {
    const int n = order + 1;
    // S(p) = sum x^p for p = 1..2N-2, T(p) = sum x^p * y for p = 0..N-1, each in buffer order.
    double* powerSum = sums.powerSum;
    double* momentSum = sums.momentSum;
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        // Products of at most three roundings; pow() would cost more than the rest of the fit.
        const double x2 = x * x;
        const double x3 = x2 * x;
        const double power[7] = {1, x, x2, x3, x2 * x2, x3 * x2, x3 * x3};
        // For the cubic, n = 4 and p runs to 6, the last entry of `power`; the moment sums need
        // powers only up to x^3.
        for (int p = 1; p <= 2 * n - 2; ++p) powerSum[p] += power[p];
        for (int p = 0; p < n; ++p) momentSum[p] += power[p] * y;
        sums.squareSum += y * y;
    }
    // The zero power of each point is 1, so its sum is the point count, which fills the top-left
    // matrix entry.
    powerSum[0] = count;

    NormalMatrix matrix;
    for (int r = 1; r <= n; ++r) {
        // Entry (r, k) is the sum of x^(r+k-2). For a line, the matrix is [count, Sx; Sx, Sx^2]
        // and the right-hand side is [Sy, Sxy], which gives c0 as the intercept and c1 as the
        // slope.
        for (int k = 1; k <= n; ++k) matrix.entry[r][k] = powerSum[r + k - 2];
        matrix.entry[r][n + 1] = momentSum[r - 1];
    }
    std::int16_t singular = 0;
    if (!solveNormalEquations(matrix, static_cast<std::int16_t>(n), singular) || singular == -1) return false;
    // Coefficients above the order stay zero, so the text and the sampling can read all four.
    c = {0, 0, 0, 0};
    for (int k = 1; k <= n; ++k) c[static_cast<std::size_t>(k - 1)] = matrix.entry[k][n + 1];
    return true;
}

}  // namespace

bool polynomialCoefficients(const FitPoint* points, int count, int order, std::array<double, 4>& c) {
    PolynomialSums sums;
    return solvePolynomial(points, count, order, c, sums);
}

namespace {

// Any order other than 1 or 2 gets the cubic message.
const char* failureText(int order) {
    switch (order) {
    case 1: return "１次関数で、近似中にエラーが発生しました。他の近似で試してください。";
    case 2: return "２次関数で、近似中にエラーが発生しました。他の近似で試してください。";
    default: return "３次関数で、近似中にエラーが発生しました。他の近似で試してください。";
    }
}

std::string functionText(int order, const std::array<double, 4>& c, double xmin, double xmax) {
    std::string text = "Y=(";
    if (order == 3) text += fitNumber(c[3]) + ")*X*X*X + (";
    if (order >= 2) text += fitNumber(c[2]) + ")*X*X + (";
    text += fitNumber(c[1]) + ")*X + (" + fitNumber(c[0]) + ")";
    text += "\r\n\r\n" + fitNumber(xmin) + " ≦ X ≦ " + fitNumber(xmax);
    return text;
}

bool samplePolynomial(const CurveInput& input, int order, FitCurve& curve) {
    std::array<double, 4> c{};
    if (input.count == 0) {
        // Nothing to sum: the empty system divides by zero.
        return false;
    }
    PolynomialSums sums;
    if (!solvePolynomial(input.points, input.count, order, c, sums)) return false;

    double xmin = 0;
    double xmax = 0;
    firstLastRange(input, xmin, xmax);
    const bool sampled = sampleFunction(input, xmin, xmax, curve, [&](double x, double& y) {
        y = c[0] + c[1] * x;
        if (order >= 2) y += c[2] * (x * x);
        if (order >= 3) y += c[3] * (x * x * x);
        return true;
    });
    if (!sampled) return false;
    curve.text = functionText(order, c, xmin, xmax);
    // The statistics reuse the sums gathered while solving, instead of summing the points again.
    curve.statistics = polynomialStatistics(input.points, input.count, order, c.data(), &sums);
    if (input.band) {
        // The band needs the derivative of the value by each coefficient c_k, which is x^k;
        // `power` steps through 1, x, x^2, ... as k rises.
        const auto model = [&](double x, double& value, std::vector<double>& gradient) {
            double power = 1;
            value = 0;
            for (int k = 0; k <= order; ++k) {
                gradient[static_cast<std::size_t>(k)] = power;
                value += c[static_cast<std::size_t>(k)] * power;
                power *= x;
            }
            return true;
        };
        // The last function hands the value back unchanged.
        sampleBand(input, xmin, xmax, *curve.statistics, curve, model, [](double, double v) { return v; });
    }
    return true;
}

}  // namespace

FitCurve polynomialCurve(const CurveInput& input, int order) {
    FitCurve curve;
    curve.complete = samplePolynomial(input, order, curve);
    // The message is set on success as well as on failure.
    curve.failureText = failureText(order);
    return curve;
}

}  // namespace kelvaro
