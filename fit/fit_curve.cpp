// Shared pieces of the fit and spline routines.
#include "fit/fit_curve.h"

#include "document/number_text.h"
#include "render/series_draw.h"

namespace kelvaro::fitcurve {

SeriesPen::SeriesPen(SeriesCurveRequest& request) : surface_(request.surface) {
    const SeriesRecord& record = *request.record;
    const PenStyle style = record.pattern >= 0 && record.pattern <= 4 ? static_cast<PenStyle>(record.pattern)
                                                                      : PenStyle::Solid;
    pen_ = surface_->createPen(style, record.lineWidth, paletteColor(record.color + 8));
    previous_ = surface_->selectObject(pen_);
}

SeriesPen::~SeriesPen() {
    surface_->selectObject(previous_);
    surface_->deleteObject(pen_);
}

namespace {

bool roundToDevice(double value, std::int32_t& out) {
    const double rounded = std::nearbyint(value);  // the default mode: halves to even
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
    out = static_cast<std::int32_t>(rounded);
    return true;
}

}  // namespace

bool devicePoint(double x, double y, const SeriesCurveRequest& request, std::int32_t& deviceX,
                 std::int32_t& deviceY) {
    const double dx = x * static_cast<double>(request.xScale) + static_cast<double>(request.xOffset);
    const double dy = static_cast<double>(request.yOffset) - y * static_cast<double>(request.yScale);
    return roundToDevice(dx, deviceX) && roundToDevice(dy, deviceY);
}

int pointCount(const SeriesCurveRequest& request) {
    if (request.fitPoints == nullptr || request.lastIndex < 0) return 0;
    const int held = static_cast<int>(request.fitPoints->size());
    return request.lastIndex + 1 < held ? request.lastIndex + 1 : held;
}

void firstLastRange(const SeriesCurveRequest& request, double& xmin, double& xmax) {
    const std::vector<FitPoint>& points = *request.fitPoints;
    const double first = points.front().x;
    const double last = points[static_cast<std::size_t>(pointCount(request) - 1)].x;
    xmin = first < last ? first : last;
    xmax = first < last ? last : first;
}

void reportFailure(SeriesCurveRequest& request, const std::string& text) {
    if (request.messages == nullptr) return;
    request.messages->push_back(UserMessage{"近似エラー", text, MessageIcon::Warning});
}

std::string fitNumber(double value) { return formatFitNumber(value); }

void storeFitText(SeriesCurveRequest& request, std::string text) {
    request.record->fitText = std::move(text);
    request.fitButton = FitButtonEffect::Shown;
}

}  // namespace kelvaro::fitcurve
