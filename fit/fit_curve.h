// What the fits and the spline share: the series pen, device points, the
// sampling of a fitted function over the X range, and the failure message.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "fit/series_fit.h"
#include "render/series_draw.h"

namespace kelvaro::fitcurve {

// The series' pen, selected for the lifetime of this object; the previous pen is selected back
// and this one deleted when it goes, on success and failure alike.
class SeriesPen {
public:
    explicit SeriesPen(SeriesCurveRequest& request);
    ~SeriesPen();
    SeriesPen(const SeriesPen&) = delete;
    SeriesPen& operator=(const SeriesPen&) = delete;

private:
    DrawingSurface* surface_;
    ObjectHandle pen_ = 0;
    ObjectHandle previous_ = 0;
};

// Device point of an axis-space point, rounded half to even. False when a coordinate is not a
// number or leaves the 32-bit range.
bool devicePoint(double x, double y, const SeriesCurveRequest& request, std::int32_t& deviceX,
                 std::int32_t& deviceY);

// Number of buffered points that the request really holds.
int pointCount(const SeriesCurveRequest& request);

// X range of the first and the last buffered point (not the smallest and largest x).
void firstLastRange(const SeriesCurveRequest& request, double& xmin, double& xmax);

// Draws y = f(x) at xmin, xmin + h, ... (each by adding h, h = (xmax - xmin) / 100) while
// x <= xmax, joining the drawable samples with the current pen. The sampling also ends when
// adding h no longer moves x, so equal ends give the one sample at xmin. `evaluate(x, y)`
// returns false on an arithmetic fault; so does this, keeping what was drawn.
template <class Evaluate>
bool drawSampledCurve(SeriesCurveRequest& request, double xmin, double xmax, Evaluate evaluate) {
    const double h = (xmax - xmin) / 100;
    if (!std::isfinite(h)) return false;
    bool started = false;
    double x = xmin;
    while (x <= xmax) {
        double y = 0;
        if (!evaluate(x, y) || !std::isfinite(y)) return false;
        double axisX = x;
        double axisY = y;
        if (!toAxisSpace(axisX, axisY, request.xLog, request.yLog)) {
            std::int32_t deviceX = 0;
            std::int32_t deviceY = 0;
            if (!devicePoint(axisX, axisY, request, deviceX, deviceY)) return false;
            if (started)
                request.surface->lineTo(deviceX, deviceY);
            else
                request.surface->moveTo(deviceX, deviceY);
            started = true;
        }
        const double next = x + h;
        if (!(next > x)) break;
        x = next;
    }
    return true;
}

// Queues the fit's failure message under the title of every fit error.
void reportFailure(SeriesCurveRequest& request, const std::string& text);

// A success: the function text is stored and the fit-function button shows this series.
void storeFitText(SeriesCurveRequest& request, std::string text);

// A coefficient or range bound as the function texts write it ("#.####E+").
std::string fitNumber(double value);

}  // namespace kelvaro::fitcurve
