// The series loop, axis-space conversion, polyline segments and markers.
#include "render/series_draw.h"

#include <cmath>

#include "document/number_text.h"
#include "render/series_curve.h"

namespace kelvaro {

namespace {

// Device coordinates beyond this box are cut before rounding: the mask hides everything outside
// the frame anyway, and the cut keeps the visible part of a line exact.
constexpr double kDeviceLimit = 16777216.0;

// A NaN fails both comparisons, so a point with a NaN coordinate counts as outside the box.
bool insideLimit(double x, double y) { return std::fabs(x) <= kDeviceLimit && std::fabs(y) <= kDeviceLimit; }

// Liang-Barsky clipping of a segment to the device box; false when nothing of it is left.
bool clipToLimit(double& x1, double& y1, double& x2, double& y2) {
    // A segment lying wholly in the box passes unchanged and skips the clipping arithmetic.
    if (insideLimit(x1, y1) && insideLimit(x2, y2)) return true;
    // An infinite or NaN end gives no direction to clip along, so the whole segment is dropped.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    double dx = x2 - x1;
    double dy = y2 - y1;
    double t0 = 0, t1 = 1;
    // There is one p, q pair per edge: left, right, top and bottom. The point x1 + t·dx, y1 + t·dy
    // is inside that edge exactly when t·p[i] <= q[i].
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + kDeviceLimit, kDeviceLimit - x1, y1 + kDeviceLimit, kDeviceLimit - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge is either wholly inside it or wholly outside it (q < 0).
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double r = q[i] / p[i];
        // Entering edges (p < 0) raise t0 and leaving edges (p > 0) lower t1; once they cross,
        // nothing is left. For example, x1 = -2·limit, x2 = 0, y = 0 gives r = (-limit)/(-2·limit)
        // = 0.5 on the left edge, so the start moves to x = -limit.
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    // Both new ends are computed from the original x1 and y1 before either is overwritten.
    double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

}  // namespace

// Series pass color + 8, so series colours 0..7 map to entries 8..15.
ColorRef paletteColor(int entry) {
    static const ColorRef kPalette[16] = {
        rgbColor(0, 0, 0),       rgbColor(0, 0, 128),   rgbColor(0, 128, 0),   rgbColor(0, 128, 128),
        rgbColor(128, 0, 0),     rgbColor(128, 0, 128), rgbColor(128, 128, 0), rgbColor(192, 192, 192),
        rgbColor(128, 128, 128), rgbColor(0, 0, 255),   rgbColor(0, 255, 0),   rgbColor(0, 255, 255),
        rgbColor(255, 0, 0),     rgbColor(255, 0, 255), rgbColor(255, 255, 0), rgbColor(255, 255, 255),
    };
    // Any entry outside 0..15 falls back to entry 0.
    return entry >= 0 && entry <= 15 ? kPalette[entry] : kPalette[0];
}

PenStyle seriesPenStyle(LinePattern pattern) {
    switch (pattern) {
    case LinePattern::Solid: return PenStyle::Solid;
    case LinePattern::Dash: return PenStyle::Dash;
    case LinePattern::Dot: return PenStyle::Dot;
    case LinePattern::DashDot: return PenStyle::DashDot;
    case LinePattern::DashDotDot: return PenStyle::DashDotDot;
    }
    // Reached only for a value outside the listed enumerators, which then draws solid.
    return PenStyle::Solid;
}

// The width is taken in double, so right - left cannot overflow 32 bits.
std::int32_t markerHalfSize(const FrameRect& frame, float markerSizePercent) {
    double width = static_cast<double>(frame.right) - frame.left;
    // For example, a 9000-twip-wide frame at 2 % gives 9000 × 2 / 100 / 2 = 90.
    return roundHalfEven(width * static_cast<double>(markerSizePercent) / 100 / 2);
}

// The pen and brush selected at construction are remembered so that finish() can restore them. No
// object is created here.
SeriesInk::SeriesInk(DrawingSurface& surface, const SeriesRecord& record)
    : surface_(surface),
      lineStyle_(seriesPenStyle(record.pattern)),
      lineWidth_(record.lineWidth),
      color_(paletteColor(record.color + 8)),
      basePen_(surface.currentPen()),
      baseBrush_(surface.currentBrush()) {}

// Running finish() from the destructor restores and deletes even on an early return. The finished_
// flag keeps a second call from doing anything.
SeriesInk::~SeriesInk() { finish(); }

// Selecting only on a change avoids a select call between consecutive points that use the same
// pen.
void SeriesInk::selectPen(ObjectHandle pen) {
    if (surface_.currentPen() != pen) surface_.selectObject(pen);
}

void SeriesInk::selectBrush(ObjectHandle brush) {
    if (surface_.currentBrush() != brush) surface_.selectObject(brush);
}

void SeriesInk::useLinePen() {
    // A thin solid line is drawn as the markers' outline is: with that one pen, a series of
    // markers and lines selects no pen between its points.
    if (lineStyle_ == PenStyle::Solid && lineWidth_ <= 1) {
        selectPen(outlinePen());
        return;
    }
    // The patterned or wide pen is created on first use and kept until finish().
    if (linePen_ == 0) linePen_ = surface_.createPen(lineStyle_, lineWidth_, color_);
    selectPen(linePen_);
}

// Created on first use and shared by outline markers and by thin solid lines.
ObjectHandle SeriesInk::outlinePen() {
    if (outlinePen_ == 0) outlinePen_ = surface_.createPen(PenStyle::Solid, 1, color_);
    return outlinePen_;
}

// The brush the pass had is selected again, undoing a fill brush that an earlier filled marker
// left selected.
void SeriesInk::useOutlinePen() {
    selectPen(outlinePen());
    selectBrush(baseBrush_);
}

// Filled markers are drawn with the pass's pen rather than the series' outline pen.
void SeriesInk::useFill() {
    if (fillBrush_ == 0) fillBrush_ = surface_.createSolidBrush(color_);
    selectPen(basePen_);
    selectBrush(fillBrush_);
}

void SeriesInk::finish() {
    if (finished_) return;
    finished_ = true;
    // The pass's pen and brush go back in before the series' handles are deleted, so none of those
    // handles is still selected when it is deleted.
    selectPen(basePen_);
    selectBrush(baseBrush_);
    if (linePen_) surface_.deleteObject(linePen_);
    if (outlinePen_) surface_.deleteObject(outlinePen_);
    if (fillBrush_) surface_.deleteObject(fillBrush_);
}

void drawSegment(SeriesInk& ink, double x, double y, double previousX, double previousY, bool hasPrevious,
                 const SeriesTransform& transform) {
    // With no previous point there is nothing to join, so the first drawable point of a series
    // draws no segment.
    if (hasPrevious) {
        // Both ends are mapped unrounded and clipped to the device box, then rounded half to even.
        double x1 = transform.x.deviceX(x), y1 = transform.y.deviceY(y);
        double x2 = transform.x.deviceX(previousX), y2 = transform.y.deviceY(previousY);
        // When clipping leaves nothing, the line pen is not even selected.
        if (clipToLimit(x1, y1, x2, y2)) {
            ink.useLinePen();
            DrawingSurface& s = ink.surface();
            s.moveTo(roundHalfEven(x1), roundHalfEven(y1));
            s.lineTo(roundHalfEven(x2), roundHalfEven(y2));
        }
    }
}

void drawMarker(SeriesInk& ink, double px, double py, MarkerKind mark, std::int32_t halfSize) {
    // Only the centre is tested against the box; the marker itself is never clipped.
    if (!insideLimit(px, py)) return;
    DrawingSurface& s = ink.surface();
    const double r = halfSize;
    auto at = [](double v) { return roundHalfEven(v); };
    // The triangle and diamond close by returning to their first vertex. For example, half size 90
    // at (1000, 500) gives a triangle with apex (1000, 410) and base corners (1090, 590) and (910,
    // 590).
    switch (mark) {
    case MarkerKind::Circle:
        ink.useOutlinePen();
        s.ellipse(at(px - r), at(py - r), at(px + r), at(py + r));
        break;
    case MarkerKind::Square:
        ink.useOutlinePen();
        s.rectangle(at(px - r), at(py - r), at(px + r), at(py + r));
        break;
    case MarkerKind::Triangle:
        ink.useOutlinePen();
        s.moveTo(at(px), at(py - r));
        s.lineTo(at(px + r), at(py + r));
        s.lineTo(at(px - r), at(py + r));
        s.lineTo(at(px), at(py - r));
        break;
    case MarkerKind::InvertedTriangle:
        ink.useOutlinePen();
        s.moveTo(at(px), at(py + r));
        s.lineTo(at(px - r), at(py - r));
        s.lineTo(at(px + r), at(py - r));
        s.lineTo(at(px), at(py + r));
        break;
    case MarkerKind::Diamond:
        ink.useOutlinePen();
        s.moveTo(at(px - r), at(py));
        s.lineTo(at(px), at(py - r));
        s.lineTo(at(px + r), at(py));
        s.lineTo(at(px), at(py + r));
        s.lineTo(at(px - r), at(py));
        break;
    // Filled markers are 0.8 of the half size, so a half size of 90 gives 72.
    case MarkerKind::FilledCircle: {
        const double f = 0.8 * r;
        ink.useFill();
        s.ellipse(at(px - f), at(py - f), at(px + f), at(py + f));
        break;
    }
    case MarkerKind::FilledSquare: {
        const double f = 0.8 * r;
        ink.useFill();
        s.rectangle(at(px - f), at(py - f), at(px + f), at(py + f));
        break;
    }
    case MarkerKind::None: break;
    }
}

namespace {

// One series' markers and polyline; the points a curve style fits go into `fitPoints`. Returns
// how many points went there.
int drawSeriesPoints(DrawingSurface& surface, const DataTable& table, int xColumn, int column, int lastRow,
                     const SeriesRecord& record, const SeriesTransform& transform, std::int32_t halfSize,
                     std::vector<FitPoint>& fitPoints) {
    const bool xLog = transform.x.isLog;
    const bool yLog = transform.y.isLog;
    const MarkerKind mark = record.mark;
    const LineStyle style = record.style;
    const bool curve = isCurveStyle(style);
    // One ink per series; its pens and brush live only for this call.
    SeriesInk ink(surface, record);
    int count = 0;
    bool hasPrevious = false;
    double previousX = 0, previousY = 0;
    // A row whose X or Y cell is not a finite number is skipped without resetting hasPrevious. The
    // polyline therefore joins the next drawable point to the last one across the gap.
    for (int row = 0; row <= lastRow; ++row) {
        const Cell& xCell = table.at(xColumn, row);
        const Cell& yCell = table.at(column, row);
        if (!xCell.isNumber() || !yCell.isNumber()) continue;
        if (!std::isfinite(xCell.value) || !std::isfinite(yCell.value)) continue;
        double x = xCell.value, y = yCell.value;
        // Curve styles, and non-polyline series without markers, hand their points to the fit
        // instead of drawing lines. Their markers, if any, are still drawn.
        if (curve || (mark == MarkerKind::None && style != LineStyle::Polyline)) {
            // The raw value goes in before any axis-space conversion, so the fit receives data
            // values.
            fitPoints.push_back(FitPoint{x, y});
            ++count;
            if (mark != MarkerKind::None) {
                // toAxisSpace converts x and y in place; a true result skips the marker here and
                // skips the whole point below.
                if (!toAxisSpace(x, y, xLog, yLog)) {
                    drawMarker(ink, transform.x.deviceX(x), transform.y.deviceY(y), mark, halfSize);
                    hasPrevious = true;
                }
            } else {
                hasPrevious = true;
            }
            continue;
        }
        if (toAxisSpace(x, y, xLog, yLog)) continue;
        // The marker is drawn before the segment, so the segment is drawn on top of it.
        if (mark != MarkerKind::None) drawMarker(ink, transform.x.deviceX(x), transform.y.deviceY(y), mark, halfSize);
        if (style == LineStyle::Polyline) {
            drawSegment(ink, x, y, previousX, previousY, hasPrevious, transform);
            // The previous point moves only for drawn points, so a skipped point never becomes a
            // segment's end.
            previousX = x;
            previousY = y;
            hasPrevious = true;
        }
    }
    // The pass's pen and brush are back before the curve selects its own pen; the destructor's
    // later call to finish() then does nothing.
    ink.finish();
    return count;
}

// The fitted curve or spline of a column through its first `count` fit points.
void drawColumnCurve(DrawingSurface& surface, const SeriesPassContext& context, int column, const SeriesRecord& record,
                     const std::vector<FitPoint>& fitPoints, int count, const SeriesTransform& transform) {
    SeriesCurveRequest request;
    request.surface = &surface;
    request.fitPoints = &fitPoints;
    // A count of 0 gives -1, which the curve code treats as no points.
    request.lastIndex = count - 1;
    request.column = column;
    request.record = &record;
    // Texts and statistics are indexed by record, at column + 1, in the same way as
    // document.records.
    if (context.fitTexts != nullptr) request.fitText = &(*context.fitTexts)[static_cast<std::size_t>(column + 1)];
    if (context.fitStatistics != nullptr)
        request.fitStatistics = &(*context.fitStatistics)[static_cast<std::size_t>(column + 1)];
    // A column that is no series takes the Y axis of the last series before it.
    request.x = transform.x;
    request.y = transform.y;
    request.messages = context.messages;
    // Bands are drawn only when the pass asks for them, and for every curve column alike.
    request.band = context.confidenceBands;
    drawSeriesCurve(record.style, request);
}

}  // namespace

void drawAllSeries(DrawingSurface& surface, const Document& document, const SeriesPassContext& context) {
    const DataTable& table = document.table;
    const int xColumn = xColumnOf(document);
    // The cap keeps column + 1 within the record arrays, and the row cap keeps rows within the
    // table.
    int lastColumn = table.lastColumn;
    if (lastColumn > kSeriesRecords - 2) lastColumn = kSeriesRecords - 2;
    int lastRow = table.lastRow < kTableRows - 1 ? table.lastRow : kTableRows - 1;
    // All series share one marker size, derived from the frame width.
    const std::int32_t halfSize = markerHalfSize(context.frame, context.markerSizePercent);

    // The buffer is reused for every column: it is cleared each time and reserved for every row,
    // so push_back never reallocates.
    std::vector<FitPoint> fitPoints;
    fitPoints.reserve(static_cast<std::size_t>(kTableRows));
    // The X map is shared by all series; the Y map is filled in per series.
    SeriesTransform transform{context.axes[kAxisX], AxisMap{}};

    for (int column = 0; column <= lastColumn; ++column) {
        const SeriesRecord& record = document.records[static_cast<std::size_t>(column + 1)];
        fitPoints.clear();
        int count = 0;
        // With no X column (xColumn < 0), no column draws points.
        const bool isSeries = column != xColumn && (record.axis == SeriesAxis::Y1 || record.axis == SeriesAxis::Y2);
        if (isSeries && xColumn >= 0) {
            transform.y = context.axes[record.axis == SeriesAxis::Y1 ? kAxisY1 : kAxisY2];
            count = drawSeriesPoints(surface, table, xColumn, column, lastRow, record, transform, halfSize, fitPoints);
        }
        // A curve style is passed on even when the column drew nothing. This happens for the X
        // column or a non-series column, which arrive with count 0 and an empty buffer.
        if (isCurveStyle(record.style)) drawColumnCurve(surface, context, column, record, fitPoints, count, transform);
    }
}

}  // namespace kelvaro
