// Spline drawing in single precision, as the curve has always been drawn.
#include "fit/spline.h"

#include <cmath>
#include <vector>

#include "fit/fit_curve.h"

namespace kelvaro {

using namespace fitcurve;

namespace {

// A double stored into a single-precision variable; false when it does not fit.
bool toSingle(double value, float& out) {
    out = static_cast<float>(value);
    return std::isfinite(out);
}

bool lineToPoint(SeriesCurveRequest& request, double x, double y) {
    std::int32_t deviceX = 0, deviceY = 0;
    if (!devicePoint(x, y, request, deviceX, deviceY)) return false;
    request.surface->lineTo(deviceX, deviceY);
    return true;
}

bool drawSplineCurve(SeriesCurveRequest& request) {
    const int count = pointCount(request);
    if (count == 0) return false;

    // Control points in axis space; a point that a logarithmic axis cannot show is left out.
    std::vector<FitPoint> control;
    control.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        FitPoint p = (*request.fitPoints)[static_cast<std::size_t>(i)];
        if (!toAxisSpace(p.x, p.y, request.xLog, request.yLog)) control.push_back(p);
    }
    if (control.empty()) return true;

    std::int32_t deviceX = 0, deviceY = 0;
    if (!devicePoint(control[0].x, control[0].y, request, deviceX, deviceY)) return false;
    request.surface->moveTo(deviceX, deviceY);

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
            if (!lineToPoint(request, x, y)) return false;
        }
    }
    return lineToPoint(request, control[last].x, control[last].y);
}

}  // namespace

void drawSpline(SeriesCurveRequest& request) {
    SeriesPen pen(request);
    if (!drawSplineCurve(request)) {
        reportFailure(request, "スプライン補完中にエラーが発生しました。他の近似で試してください。");
        return;
    }
    request.record->fitText.clear();
    request.fitButton = FitButtonEffect::Hidden;
}

}  // namespace kelvaro
