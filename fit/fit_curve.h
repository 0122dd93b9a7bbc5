// What the fits and the spline share: their input, the sampling of a fitted function over the
// X range, and the number format of the function texts.
#pragma once

#include <cmath>
#include <string>

#include "fit/axis_space.h"
#include "fit/series_fit.h"

namespace kelvaro {

// A series' points (raw data values, row order) and the logarithmic flags of its axes.
struct CurveInput {
    const FitPoint* points = nullptr;
    int count = 0;
    bool xLog = false;
    bool yLog = false;
    bool band = false;  // sample the fit's confidence band too
};

namespace fitcurve {

// X range of the first and the last point (not the smallest and largest x).
void firstLastRange(const CurveInput& input, double& xmin, double& xmax);

// Samples y = f(x) at xmin, xmin + h, ... (each by adding h, h = (xmax - xmin) / 100) while
// x <= xmax into curve.path, in axis space; a sample that an axis cannot show is left out without
// breaking the line. The sampling also ends when adding h no longer moves x, so equal ends give
// the one sample at xmin. `evaluate(x, y)` returns false on an arithmetic fault; so does this,
// keeping the samples taken.
template <class Evaluate>
bool sampleFunction(const CurveInput& input, double xmin, double xmax, FitCurve& curve, Evaluate evaluate) {
    const double h = (xmax - xmin) / 100;
    if (!std::isfinite(h)) return false;
    double x = xmin;
    while (x <= xmax) {
        double y = 0;
        if (!evaluate(x, y) || !std::isfinite(y)) return false;
        double axisX = x;
        double axisY = y;
        if (!toAxisSpace(axisX, axisY, input.xLog, input.yLog)) curve.path.push_back(FitPoint{axisX, axisY});
        const double next = x + h;
        if (!(next > x)) break;
        x = next;
    }
    return true;
}

// A coefficient or range bound as the function texts write it ("#.####E+").
std::string fitNumber(double value);

}  // namespace fitcurve
}  // namespace kelvaro
