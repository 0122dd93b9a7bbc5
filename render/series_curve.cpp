// Drawing a fitted curve or spline path and settling its text.
#include "render/series_curve.h"

#include <cmath>
#include <cstdint>

#include "render/series_draw.h"

namespace kelvaro {

namespace {

// The series' pen, selected for the lifetime of this object; the previous pen is selected back
// and this one deleted when it goes, on success and failure alike.
class CurvePen {
public:
    CurvePen(DrawingSurface& surface, const SeriesRecord& record) : surface_(surface) {
        pen_ = surface_.createPen(seriesPenStyle(record.pattern), record.lineWidth, paletteColor(record.color + 8));
        previous_ = surface_.selectObject(pen_);
    }
    ~CurvePen() {
        surface_.selectObject(previous_);
        surface_.deleteObject(pen_);
    }
    CurvePen(const CurvePen&) = delete;
    CurvePen& operator=(const CurvePen&) = delete;

private:
    DrawingSurface& surface_;
    ObjectHandle pen_ = 0;
    ObjectHandle previous_ = 0;
};

bool roundToDevice(double value, std::int32_t& out) {
    const double rounded = std::nearbyint(value);  // the default mode: halves to even
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
    out = static_cast<std::int32_t>(rounded);
    return true;
}

// Device point of an axis-space point, rounded half to even. False when a coordinate is not a
// number or leaves the 32-bit range.
bool devicePoint(const FitPoint& p, const SeriesCurveRequest& request, std::int32_t& deviceX, std::int32_t& deviceY) {
    return roundToDevice(request.x.deviceX(p.x), deviceX) && roundToDevice(request.y.deviceY(p.y), deviceY);
}

// The path as one line; false when a point has no device place (what came before stays drawn).
bool drawPath(const std::vector<FitPoint>& path, const SeriesCurveRequest& request) {
    bool started = false;
    for (const FitPoint& p : path) {
        std::int32_t x = 0, y = 0;
        if (!devicePoint(p, request, x, y)) return false;
        if (started) request.surface->lineTo(x, y);
        else request.surface->moveTo(x, y);
        started = true;
    }
    return true;
}

// The confidence band's two lines with a thin dashed pen of the series' colour, selected for them only.
void drawBand(const FitCurve& curve, const SeriesCurveRequest& request) {
    if (curve.bandLower.empty() && curve.bandUpper.empty()) return;
    DrawingSurface& surface = *request.surface;
    const ObjectHandle pen = surface.createPen(PenStyle::Dash, 0, paletteColor(request.record->color + 8));
    const ObjectHandle previous = surface.selectObject(pen);
    if (drawPath(curve.bandLower, request)) drawPath(curve.bandUpper, request);
    surface.selectObject(previous);
    surface.deleteObject(pen);
}

// Number of buffered points that the request really holds.
int pointCount(const SeriesCurveRequest& request) {
    if (request.fitPoints == nullptr || request.lastIndex < 0) return 0;
    const int held = static_cast<int>(request.fitPoints->size());
    return request.lastIndex + 1 < held ? request.lastIndex + 1 : held;
}

}  // namespace

void drawSeriesCurve(LineStyle style, SeriesCurveRequest& request) {
    if (request.surface == nullptr || request.record == nullptr || !isCurveStyle(style)) return;
    const int count = pointCount(request);
    const FitCurve curve = fitSeriesCurve(style, count > 0 ? request.fitPoints->data() : nullptr, count,
                                          request.x.isLog, request.y.isLog, &request.record->userFit, request.band);
    if (request.fitStatistics != nullptr) *request.fitStatistics = curve.statistics;
    CurvePen pen(*request.surface, *request.record);
    const bool drawn = drawPath(curve.path, request);
    if (!drawn || !curve.complete) {
        if (request.messages != nullptr)
            request.messages->push_back(UserMessage{kFitErrorTitle, curve.failureText, MessageIcon::Warning});
        return;
    }
    if (request.fitText != nullptr) *request.fitText = curve.text;
    if (request.band) drawBand(curve, request);
    request.fitButton = curve.text.empty() ? FitButtonEffect::Hidden : FitButtonEffect::Shown;
}

}  // namespace kelvaro
