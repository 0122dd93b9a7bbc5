// Fit statistics: residuals in the fitted space, the covariance from the normal matrix of the
// Jacobian (equilibrated, then inverted by Cholesky), and their text.
#include "fit/fit_statistics.h"

#include "fit/series_fit.h"

#include <gsl/gsl_cdf.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace kelvaro {

namespace {

// Marks values that cannot be worked out: standard errors without a covariance, R² without spread,
// adjusted R² without degrees of freedom.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Inverse of the symmetric positive definite p x p matrix `a` (row-major) in place. The matrix is
// scaled to a unit diagonal first, so that columns of very different size (1 and x³) do not
// decide the pivots. False when it is not positive definite.
bool invertSymmetric(std::vector<double>& a, std::size_t p) {
    // Each scale is 1 / sqrt(diagonal), so a diagonal of 4 gives 0.5 and the scaled entry 1. A
    // diagonal that is not positive and finite rejects the matrix before anything is changed.
    std::vector<double> scale(p);
    for (std::size_t i = 0; i < p; ++i) {
        if (!(a[i * p + i] > 0) || !std::isfinite(a[i * p + i])) return false;
        scale[i] = 1 / std::sqrt(a[i * p + i]);
    }
    // The matrix becomes S = D A D with a unit diagonal; the inverse is scaled back at the end.
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) a[i * p + j] *= scale[i] * scale[j];
    // Cholesky factor L (lower) in place.
    for (std::size_t j = 0; j < p; ++j) {
        double d = a[j * p + j];
        for (std::size_t k = 0; k < j; ++k) d -= a[j * p + k] * a[j * p + k];
        // On the unit-diagonal matrix, a pivot at or below 1e-14 counts as singular rather than
        // letting tiny roundoff pivots blow the inverse up.
        if (!(d > 1e-14)) return false;
        const double l = std::sqrt(d);
        a[j * p + j] = l;
        for (std::size_t i = j + 1; i < p; ++i) {
            double s = a[i * p + j];
            for (std::size_t k = 0; k < j; ++k) s -= a[i * p + k] * a[j * p + k];
            a[i * p + j] = s / l;
        }
    }
    // Inverse of L, then (L⁻¹)ᵀ L⁻¹.
    std::vector<double> inv(p * p, 0.0);
    // Inverts the lower triangle L column by column through forward substitution. The result stays
    // lower triangular, and the upper part of inv remains 0.
    for (std::size_t j = 0; j < p; ++j) {
        inv[j * p + j] = 1 / a[j * p + j];
        for (std::size_t i = j + 1; i < p; ++i) {
            double s = 0;
            for (std::size_t k = j; k < i; ++k) s -= a[i * p + k] * inv[k * p + j];
            inv[i * p + j] = s / a[i * p + i];
        }
    }
    // A⁻¹ = D S⁻¹ D with S⁻¹ = (L⁻¹)ᵀ L⁻¹. Because L⁻¹ is lower triangular, entry (i, j) only sums
    // k from max(i, j) up.
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) {
            double s = 0;
            for (std::size_t k = (i > j ? i : j); k < p; ++k) s += inv[k * p + i] * inv[k * p + j];
            a[i * p + j] = s * scale[i] * scale[j];
        }
    return true;
}

// The statistics of a model linear in its coefficients: basis(x, row) fills the row of the
// design matrix, target(point) the value in the fitted space.
template <class Basis, class Target>
FitStatistics linearStatistics(const FitPoint* points, int count, std::vector<FitParameter> parameters,
                               std::string space, Basis basis, Target target) {
    FitStatistics stats;
    stats.space = std::move(space);
    stats.parameters = std::move(parameters);
    const std::size_t p = stats.parameters.size();
    // A negative count is treated as no points.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<double> residuals(n), targets(n), jacobian(n * p);
    for (std::size_t i = 0; i < n; ++i) {
        // For a model linear in its coefficients, the design row is also the Jacobian row, so it
        // goes straight into jacobian. The residual is the target minus the row's dot product with
        // the coefficients.
        double* row = &jacobian[i * p];
        basis(points[i].x, row);
        double fitted = 0;
        for (std::size_t k = 0; k < p; ++k) fitted += stats.parameters[k].value * row[k];
        targets[i] = target(points[i]);
        residuals[i] = targets[i] - fitted;
    }
    completeStatistics(stats, residuals, targets, jacobian);
    return stats;
}

// Names the coefficients c0, c1, and so on. Their standard errors start as NaN until a covariance
// gives them.
std::vector<FitParameter> coefficients(const double* c, int count) {
    std::vector<FitParameter> parameters;
    for (int k = 0; k < count; ++k) parameters.push_back(FitParameter{"c" + std::to_string(k), c[k], kNaN});
    return parameters;
}

// Eight significant digits, and a dash for any NaN or infinite value.
std::string number(double value) {
    if (!std::isfinite(value)) return "―";
    char text[40];
    std::snprintf(text, sizeof text, "%.8G", value);
    return text;
}

}  // namespace

void completeStatistics(FitStatistics& stats, const std::vector<double>& residuals, const std::vector<double>& targets,
                        const std::vector<double>& jacobian) {
    const std::size_t p = stats.parameters.size();
    const std::size_t n = residuals.size();
    stats.n = static_cast<int>(n);
    // dof can be 0 or negative; every quantity that divides by it then stays NaN.
    stats.dof = static_cast<int>(n) - static_cast<int>(p);

    double mean = 0;
    for (double t : targets) mean += t;
    // The guard keeps an empty series from dividing by zero.
    mean = n > 0 ? mean / static_cast<double>(n) : 0;
    double rss = 0, tss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        rss += residuals[i] * residuals[i];
        tss += (targets[i] - mean) * (targets[i] - mean);
    }
    stats.rss = rss;
    // Targets without spread, such as all y equal, leave tss at 0 and R² NaN.
    stats.rSquared = tss > 0 ? 1 - rss / tss : kNaN;
    stats.adjustedRSquared =
        stats.dof > 0 && n > 1 ? 1 - (1 - stats.rSquared) * static_cast<double>(n - 1) / stats.dof : kNaN;
    stats.residualStdDev = stats.dof > 0 ? std::sqrt(rss / stats.dof) : kNaN;

    for (FitParameter& parameter : stats.parameters) parameter.stdError = kNaN;
    stats.covariance.clear();
    // Without degrees of freedom, or with a Jacobian of the wrong size, the covariance stays empty
    // and every standard error stays NaN.
    if (stats.dof <= 0 || jacobian.size() != n * p) return;
    // JᵀJ is built from its lower triangle only and then mirrored into the upper one.
    std::vector<double> normal(p * p, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = &jacobian[i * p];
        for (std::size_t r = 0; r < p; ++r)
            for (std::size_t k = 0; k <= r; ++k) normal[r * p + k] += row[r] * row[k];
    }
    for (std::size_t r = 0; r < p; ++r)
        for (std::size_t k = r + 1; k < p; ++k) normal[r * p + k] = normal[k * p + r];
    // A JᵀJ that is not positive definite leaves the statistics without a covariance; the caller
    // reads that as a singular Jacobian.
    if (!invertSymmetric(normal, p)) return;
    const double variance = rss / stats.dof;
    for (double& v : normal) v *= variance;
    // Each standard error is the square root of the covariance's diagonal entry, s² (JᵀJ)⁻¹.
    for (std::size_t k = 0; k < p; ++k) stats.parameters[k].stdError = std::sqrt(normal[k * p + k]);
    stats.covariance = std::move(normal);
}

double fittedValueStdError(const FitStatistics& stats, const std::vector<double>& gradient) {
    const std::size_t p = stats.parameters.size();
    if (stats.covariance.size() != p * p || gradient.size() != p) return kNaN;
    double v = 0;
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) v += gradient[i] * stats.covariance[i * p + j] * gradient[j];
    // gᵀ C g. The check keeps a slightly negative sum from rounding out of the square root.
    return v >= 0 ? std::sqrt(v) : kNaN;
}

double studentQuantile(double p, int dof) {
    if (dof < 1 || !(p > 0 && p < 1)) return kNaN;
    // This is the lower-tail inverse, so p = 0.975 with 3 degrees of freedom gives about 3.182.
    return gsl_cdf_tdist_Pinv(p, static_cast<double>(dof));
}

namespace {

// Statistics from the normal equations' sums: rss = Σy² - 2 cᵀXᵀy + cᵀXᵀXc. False when that
// cancels too much (the residuals or the spread below a millionth of Σy²).
bool statisticsFromSums(FitStatistics& stats, int count, const PolynomialSums& sums) {
    // Expands Σ(y - Σ c_k x^k)² from the sums. powerSum[j + k] is Σx^(j+k), which reaches index 6
    // for a cubic. momentSum[j] is Σx^j y.
    const std::size_t p = stats.parameters.size();
    double rss = sums.squareSum;
    for (std::size_t j = 0; j < p; ++j) {
        const double cj = stats.parameters[j].value;
        rss -= 2 * cj * sums.momentSum[j];
        for (std::size_t k = 0; k < p; ++k) rss += cj * stats.parameters[k].value * sums.powerSum[j + k];
    }
    const double n = count;
    // Σy² - (Σy)²/n, with momentSum[0] = Σy.
    const double tss = sums.squareSum - sums.momentSum[0] * sums.momentSum[0] / n;
    const double floor = 1e-6 * sums.squareSum;
    // Example: with Σy² = 1e6 the floor is 1, so rss = 0.5 returns false. The caller then
    // recomputes everything from the points, and so does a nearly exact fit.
    if (!(rss > floor) || !(tss > floor) || !std::isfinite(rss)) return false;
    stats.n = count;
    stats.dof = count - static_cast<int>(p);
    stats.rss = rss;
    stats.rSquared = 1 - rss / tss;
    stats.adjustedRSquared = stats.dof > 0 && count > 1 ? 1 - (1 - stats.rSquared) * (n - 1) / stats.dof : kNaN;
    stats.residualStdDev = stats.dof > 0 ? std::sqrt(rss / stats.dof) : kNaN;
    for (FitParameter& parameter : stats.parameters) parameter.stdError = kNaN;
    stats.covariance.clear();
    if (stats.dof <= 0) return true;
    // For the polynomial, the power sums arranged as a Hankel matrix are exactly XᵀX.
    std::vector<double> normal(p * p);
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t k = 0; k < p; ++k) normal[j * p + k] = sums.powerSum[j + k];
    // A matrix that cannot be inverted still returns true: R² and rss are kept, and standard
    // errors and covariance stay unknown.
    if (!invertSymmetric(normal, p)) return true;
    const double variance = rss / stats.dof;
    for (double& v : normal) v *= variance;
    for (std::size_t k = 0; k < p; ++k) stats.parameters[k].stdError = std::sqrt(normal[k * p + k]);
    stats.covariance = std::move(normal);
    return true;
}

}  // namespace

FitStatistics polynomialStatistics(const FitPoint* points, int count, int order, const double* c,
                                   const PolynomialSums* sums) {
    // The sums path runs first. Only when it fails does the direct pass rebuild the space text and
    // parameters from scratch.
    if (sums != nullptr && count > 0) {
        FitStatistics stats;
        stats.space = "Y = c0 + c1*X";
        if (order >= 2) stats.space += " + c2*X^2";
        if (order >= 3) stats.space += " + c3*X^3";
        stats.parameters = coefficients(c, order + 1);
        if (statisticsFromSums(stats, count, *sums)) return stats;
    }
    std::string space = "Y = c0 + c1*X";
    if (order >= 2) space += " + c2*X^2";
    if (order >= 3) space += " + c3*X^3";
    const auto size = static_cast<std::size_t>(order + 1);
    return linearStatistics(
        points, count, coefficients(c, order + 1), space,
        [size](double x, double* row) {
            // Builds the row 1, x, x², … by repeated multiplication up to the fit's order.
            row[0] = 1;
            for (std::size_t k = 1; k < size; ++k) row[k] = row[k - 1] * x;
        },
        [](const FitPoint& point) { return point.y; });
}

FitStatistics exponentialStatistics(const FitPoint* points, int count, double c0, double c1, double sign) {
    const double c[2] = {c0, c1};
    return linearStatistics(
        points, count, coefficients(c, 2), sign < 0 ? "ln(-Y) = c0 + c1*X" : "ln(Y) = c0 + c1*X",
        [](double x, double* row) {
            row[0] = 1;
            row[1] = x;
        },
        [sign](const FitPoint& point) { return std::log(sign * point.y); });
}

FitStatistics logarithmicStatistics(const FitPoint* points, int count, const double* c) {
    return linearStatistics(
        points, count, coefficients(c, 3), "Y = c0 + c1*ln(X) + c2*ln(X)^2",
        [](double x, double* row) {
            const double lx = std::log(x);
            row[0] = 1;
            row[1] = lx;
            row[2] = lx * lx;
        },
        [](const FitPoint& point) { return point.y; });
}

// The text gives a header with the fitted space, the non-convergence message when there is one,
// then n and dof, each parameter with its standard error, both R² values, and rss with the
// residual standard deviation.
std::string statisticsText(const FitStatistics& stats) {
    std::string text = "近似の統計（" + stats.space + " の空間で）\r\n";
    if (!stats.converged && !stats.message.empty()) text += stats.message + "\r\n";
    text += "データ数 n = " + std::to_string(stats.n) + "、自由度 = " + std::to_string(stats.dof) + "\r\n";
    for (const FitParameter& parameter : stats.parameters)
        text += parameter.name + " = " + number(parameter.value) + "  標準誤差 " + number(parameter.stdError) + "\r\n";
    text += "R² = " + number(stats.rSquared) + "、自由度調整済み R² = " + number(stats.adjustedRSquared) + "\r\n";
    text += "残差平方和 = " + number(stats.rss) + "、残差標準偏差 = " + number(stats.residualStdDev);
    return text;
}

}  // namespace kelvaro
