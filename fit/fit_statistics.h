// How good a least-squares fit is: standard errors of its coefficients, R², the residuals, and
// the covariance that the confidence band of the fitted curve needs. Worked out in the space in
// which the fit was solved (ln|Y| for the exponential fit, ln X for the logarithmic one).
#pragma once

#include <string>
#include <vector>

namespace kelvaro {

struct FitPoint;

struct FitParameter {
    std::string name;
    double value = 0;
    double stdError = 0;  // NaN when there are no degrees of freedom or the system is singular
};

struct FitStatistics {
    std::string space;  // the fitted model as solved, "Y = c0 + c1*X", "ln|Y| = c0 + c1*X", ...
    int n = 0;          // points used
    int dof = 0;        // n minus the number of parameters
    std::vector<FitParameter> parameters;
    double rSquared = 0;
    double adjustedRSquared = 0;
    double rss = 0;             // residual sum of squares
    double residualStdDev = 0;  // sqrt(rss / dof)
    // Parameter covariance s² (JᵀJ)⁻¹, row-major, parameters.size() squared; empty when unknown.
    std::vector<double> covariance;
    bool converged = true;
    std::string message;  // why an iterative fit did not converge
};

// The sums of the polynomial fit's normal equations, and the sum of y².
struct PolynomialSums {
    double powerSum[7] = {};   // sum x^p
    double momentSum[4] = {};  // sum x^p y
    double squareSum = 0;      // sum y²
};

// Statistics of y = c0 + c1 x + ... + c(order) x^order at the given coefficients. With the fit's
// sums they come from those, without a further pass over the points, unless the residuals are too
// small beside the data for that to keep its digits.
FitStatistics polynomialStatistics(const FitPoint* points, int count, int order, const double* c,
                                   const PolynomialSums* sums = nullptr);
// Statistics of ln(sign y) = c0 + c1 x.
FitStatistics exponentialStatistics(const FitPoint* points, int count, double c0, double c1, double sign);
// Statistics of y = c0 + c1 ln x + c2 (ln x)^2.
FitStatistics logarithmicStatistics(const FitPoint* points, int count, const double* c);

// Fills in dof, R², adjusted R², rss, the residual standard deviation, the covariance and the
// standard errors from the residuals, the targets (the values in the fitted space), the Jacobian
// (count rows of parameters.size() columns, row-major, derivatives at the fitted values) and the
// parameters already set in `stats`.
void completeStatistics(FitStatistics& stats, const std::vector<double>& residuals, const std::vector<double>& targets,
                        const std::vector<double>& jacobian);

// The standard error of the fitted value whose parameter gradient is `gradient`; NaN when the
// covariance is unknown.
double fittedValueStdError(const FitStatistics& stats, const std::vector<double>& gradient);

// Student's t quantile t(p, dof) for 0.5 < p < 1; NaN for dof < 1.
double studentQuantile(double p, int dof);

// The statistics as the fit's message box shows them in its details part (Japanese, CR LF lines).
std::string statisticsText(const FitStatistics& stats);

}  // namespace kelvaro
