// The 95 % confidence band of a fitted curve: t(0.975, dof) times the standard error of the fitted
// value, worked out where the fit was solved (ln|Y| for the exponential fit) and carried back.
#pragma once

#include <cmath>
#include <vector>

#include "fit/fit_curve.h"
#include "fit/fit_statistics.h"

namespace kelvaro {

// The band's two-sided level: t(0.975, dof) gives 95 %.
inline constexpr double kBandQuantile = 0.975;

namespace fitcurve {

// Samples the band's lines at the X's of sampleFunction into curve.bandLower and curve.bandUpper
// (axis space). `model(x, value, gradient)` gives the fitted value and its parameter gradient in
// the fitted space (false: no value there); `back(x, v)` the Y of fitted value v. A point an axis
// cannot show is left out; a band whose width is unknown is not drawn at all.
template <class Model, class Back>
void sampleBand(const CurveInput& input, double xmin, double xmax, const FitStatistics& stats, FitCurve& curve,
                Model model, Back back) {
    curve.bandLower.clear();
    curve.bandUpper.clear();
    const double h = (xmax - xmin) / 100;
    const double t = studentQuantile(kBandQuantile, stats.dof);
    if (!std::isfinite(t) || !std::isfinite(h)) return;
    std::vector<double> gradient(stats.parameters.size());
    double x = xmin;
    while (x <= xmax) {
        double value = 0;
        if (model(x, value, gradient)) {
            const double halfWidth = t * fittedValueStdError(stats, gradient);
            if (!std::isfinite(halfWidth)) {
                curve.bandLower.clear();
                curve.bandUpper.clear();
                return;
            }
            const double ends[2] = {back(x, value - halfWidth), back(x, value + halfWidth)};
            std::vector<FitPoint>* lines[2] = {&curve.bandLower, &curve.bandUpper};
            for (int k = 0; k < 2; ++k) {
                double axisX = x;
                double axisY = ends[k];
                if (!toAxisSpace(axisX, axisY, input.xLog, input.yLog)) lines[k]->push_back(FitPoint{axisX, axisY});
            }
        }
        const double next = x + h;
        if (!(next > x)) break;
        x = next;
    }
}

}  // namespace fitcurve
}  // namespace kelvaro
