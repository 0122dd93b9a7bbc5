// Exponential and logarithmic fits: linearised normal equations, the shared sampling and texts.
#include "fit/exp_log_fit.h"

#include <cmath>

#include "fit/confidence_band.h"
#include "fit/normal_equations.h"

namespace kelvaro {

using namespace fitcurve;

// Fits ln(sign * y) = c0 + c1 x with the 2 x 2 normal equations of solveNormalEquations. Its
// matrix is indexed from 1, and the right-hand side sits in column 3, which holds c0 and c1 once
// solved. Empty input fails before points[0] is read.
bool exponentialCoefficients(const FitPoint* points, int count, double& c0, double& c1, double& sign) {
    if (count == 0) return false;
    double largest = points[0].y;
    for (int i = 1; i < count; ++i)
        if (points[i].y > largest) largest = points[i].y;
    // All y must share one sign, so the largest y decides it. y = {-2, -5} gives largest -2 and
    // sign -1, turning them into 2 and 5. y = {-1, 3} gives sign +1, and -1 then fails the check
    // below.
    sign = largest < 0 ? -1.0 : 1.0;

    double sumX = 0, sumX2 = 0, sumLy = 0, sumXLy = 0;
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x;
        const double y = sign * points[i].y;
        if (!(y > 0)) return false;  // no logarithm: a zero or a y of the other sign
        const double ly = std::log(y);
        sumX += x;
        sumX2 += x * x;
        sumLy += ly;
        sumXLy += x * ly;
    }

    // Rows [n, Σx | Σln y] and [Σx, Σx² | Σx ln y]: the least-squares conditions for a line
    // through the points (x, ln(sign y)).
    NormalMatrix matrix;
    matrix.entry[1][1] = count;
    matrix.entry[1][2] = sumX;
    matrix.entry[2][1] = sumX;
    matrix.entry[2][2] = sumX2;
    matrix.entry[1][3] = sumLy;
    matrix.entry[2][3] = sumXLy;
    std::int16_t singular = 0;
    // A failing solver and a singular flag of -1 both leave c0 and c1 unset and give false.
    if (!solveNormalEquations(matrix, 2, singular) || singular == -1) return false;
    c0 = matrix.entry[1][3];
    c1 = matrix.entry[2][3];
    return true;
}

// Same scheme with three unknowns. Entry (r, k) of the matrix is Σ(ln x)^(r+k-2), so its corners
// are n and Σ(ln x)^4. Column 4 carries Σ(ln x)^(r-1) y and holds c0, c1 and c2 after solving.
bool logarithmicCoefficients(const FitPoint* points, int count, std::array<double, 3>& c) {
    if (count == 0) return false;
    double sumL[5] = {};   // sum (ln x)^p, p = 1..4
    double sumLy[3] = {};  // sum (ln x)^p * y, p = 0..2
    for (int i = 0; i < count; ++i) {
        if (!(points[i].x > 0)) return false;
        const double lx = std::log(points[i].x);
        const double y = points[i].y;
        sumL[1] += lx;
        for (int p = 2; p <= 4; ++p) sumL[p] += std::pow(lx, p);
        sumLy[0] += y;
        sumLy[1] += lx * y;
        sumLy[2] += lx * lx * y;
    }
    // Index 0 is the zeroth power, Σ1 = n, set once after the loop instead of being summed in it.
    sumL[0] = count;

    NormalMatrix matrix;
    for (int r = 1; r <= 3; ++r) {
        for (int k = 1; k <= 3; ++k) matrix.entry[r][k] = sumL[r + k - 2];
        matrix.entry[r][4] = sumLy[r - 1];
    }
    std::int16_t singular = 0;
    if (!solveNormalEquations(matrix, 3, singular) || singular == -1) return false;
    for (int k = 1; k <= 3; ++k) c[static_cast<std::size_t>(k - 1)] = matrix.entry[k][4];
    return true;
}

namespace {

bool sampleExponential(const CurveInput& input, FitCurve& curve) {
    double c0 = 0, c1 = 0, sign = 1;
    if (input.count == 0 || !exponentialCoefficients(input.points, input.count, c0, c1, sign)) return false;

    double xmin = 0, xmax = 0;
    firstLastRange(input, xmin, xmax);
    // The lambda returns false when a power overflows, which ends sampling and fails the whole
    // fit. Y gets back the sign that was removed for fitting.
    const bool sampled = sampleFunction(input, xmin, xmax, curve, [&](double x, double& y) {
        const double powerC0 = std::pow(kFitBaseE, c0);
        const double powerC1 = std::pow(kFitBaseE, c1);
        y = sign * (powerC0 * std::pow(powerC1, x));
        return std::isfinite(powerC0) && std::isfinite(powerC1);
    });
    if (!sampled) return false;

    // These are the A and B of the text: A = sign e^c0 and B = e^c1, so Y = A B^X matches the
    // sampled curve.
    const double a = sign * std::pow(kFitBaseE, c0);
    const double b = std::pow(kFitBaseE, c1);
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    curve.text =
        "Y=(" + fitNumber(a) + ") * (" + fitNumber(b) + ") ^ X\r\n\r\n" + fitNumber(xmin) + " ≦ X ≦ " + fitNumber(xmax);
    // The statistics stay in the ln(sign Y) space the line was solved in, not in Y.
    curve.statistics = exponentialStatistics(input.points, input.count, c0, c1, sign);
    if (input.band) {
        // The band of ln(sign Y), carried back through the power the curve is drawn with.
        const auto model = [&](double x, double& value, std::vector<double>& gradient) {
            // This is the gradient of c0 + c1 x with respect to (c0, c1). With sign -1 the back
            // transform decreases, so bandLower then lies above bandUpper.
            gradient[0] = 1;
            gradient[1] = x;
            value = c0 + c1 * x;
            return true;
        };
        sampleBand(input, xmin, xmax, *curve.statistics, curve, model,
                   [sign](double, double v) { return sign * std::pow(kFitBaseE, v); });
    }
    return true;
}

bool sampleLogarithmic(const CurveInput& input, FitCurve& curve) {
    std::array<double, 3> c{};
    if (input.count == 0 || !logarithmicCoefficients(input.points, input.count, c)) return false;

    double xmin = 0, xmax = 0;
    firstLastRange(input, xmin, xmax);
    const bool sampled = sampleFunction(input, xmin, xmax, curve, [&](double x, double& y) {
        if (!(x > 0)) return false;
        const double lx = std::log(x);
        y = c[0] + c[1] * lx + c[2] * (lx * lx);
        return true;
    });
    if (!sampled) return false;
    // The coefficients are written from the square term down. The second line notes that the
    // logarithm's base is e.
    curve.text = "Y=(" + fitNumber(c[2]) + ") * (LogX) ^ 2 + (" + fitNumber(c[1]) + ") * (LogX) + (" + fitNumber(c[0]) +
                 ")\r\n（対数の底はe=2.7182818..です。）\r\n" + fitNumber(xmin) + " ≦ X ≦ " + fitNumber(xmax);
    curve.statistics = logarithmicStatistics(input.points, input.count, c.data());
    if (input.band) {
        const auto model = [&](double x, double& value, std::vector<double>& gradient) {
            if (!(x > 0)) return false;
            const double lx = std::log(x);
            gradient[0] = 1;
            gradient[1] = lx;
            gradient[2] = lx * lx;
            value = c[0] + c[1] * lx + c[2] * (lx * lx);
            return true;
        };
        // The logarithmic fit is solved in Y itself, so its band needs no back transform.
        sampleBand(input, xmin, xmax, *curve.statistics, curve, model, [](double, double v) { return v; });
    }
    return true;
}

}  // namespace

// complete records only whether fitting and sampling finished. failureText is set whether or not
// they did.
FitCurve exponentialCurve(const CurveInput& input) {
    FitCurve curve;
    curve.complete = sampleExponential(input, curve);
    curve.failureText =
        "これらのデータは指数関数で近似できません。\r\n"
        "（ｙ の値が正と負のデータを持つと指数関数で近似できません。）";
    return curve;
}

FitCurve logarithmicCurve(const CurveInput& input) {
    FitCurve curve;
    curve.complete = sampleLogarithmic(input, curve);
    curve.failureText =
        "これらのデータは対数関数で近似できません。\r\n"
        "（ｘ の値に、負のデータが存在すると対数関数で近似できません。）";
    return curve;
}

}  // namespace kelvaro
