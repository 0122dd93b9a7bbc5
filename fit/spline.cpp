// The spline's path in single precision, as the curve has always been drawn.
#include "fit/spline.h"

#include <cmath>
#include <vector>

namespace kelvaro {

namespace {

// A double stored into a single-precision variable; false when it does not fit.
bool toSingle(double value, float& out) {
    out = static_cast<float>(value);
    return std::isfinite(out);
}

bool tracePath(const CurveInput& input, FitCurve& curve) {
    if (input.count == 0) return false;

    // Control points in axis space; a point that a logarithmic axis cannot show is left out.
    std::vector<FitPoint> control;
    control.reserve(static_cast<std::size_t>(input.count));
    for (int i = 0; i < input.count; ++i) {
        FitPoint p = input.points[i];
        if (!toAxisSpace(p.x, p.y, input.xLog, input.yLog)) control.push_back(p);
    }
    if (control.empty()) return true;

    curve.path.push_back(control[0]);
    const std::size_t last = control.size() - 1;
    for (std::size_t j = 0; j + 2 <= last; ++j) {
        const FitPoint& p0 = control[j];
        const FitPoint& p1 = control[j + 1];
        const FitPoint& p2 = control[j + 2];
        // Ten steps of 0.1 in single precision overshoot 1, so t = 1 itself is never drawn.
        for (float t = 0; t <= 1.0f; t += 0.1f) {
            const double u = 1.0 - static_cast<double>(t);
            const double td = t;
            const float w0 = static_cast<float>(0.5 * u * u);
            const float w1 = static_cast<float>(u * td + 0.5);
            const float w2 = static_cast<float>(0.5 * td * td);
            float x = 0, y = 0;
            if (!toSingle(w0 * p0.x + w1 * p1.x + w2 * p2.x, x)) return false;
            if (!toSingle(w0 * p0.y + w1 * p1.y + w2 * p2.y, y)) return false;
            curve.path.push_back(FitPoint{x, y});
        }
    }
    curve.path.push_back(control[last]);
    return true;
}

}  // namespace

FitCurve splineCurve(const CurveInput& input) {
    FitCurve curve;
    curve.complete = tracePath(input, curve);
    curve.failureText = "スプライン補完中にエラーが発生しました。他の近似で試してください。";
    return curve;
}

}  // namespace kelvaro
