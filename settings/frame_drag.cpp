// Frame handles, resize rules, live box texts, the drop and the coordinate monitor.
#include "settings/frame_drag.h"

#include <cmath>

#include "document/number_text.h"

namespace kelvaro {

// Width and height are computed in double, so the subtraction cannot overflow.
OutlineRect frameOutline(const GraphSettings& settings) {
    return OutlineRect{double(settings.frameLeft), double(settings.frameTop),
                       double(settings.frameRight) - settings.frameLeft,
                       double(settings.frameBottom) - settings.frameTop};
}

// Points on an edge count as outside.
bool strictlyInside(const OutlineRect& rect, double x, double y) {
    return rect.left < x && x < rect.right() && rect.top < y && y < rect.bottom();
}

// Index 0..7 picks a cell of a 3 × 3 grid in reading order, skipping the centre. The last column
// and row start at the right and bottom edges. For example, left 1000 and width 2000 give x
// positions 920, 1960 and 3000.
OutlineRect handleRect(const OutlineRect& frame, int index) {
    const double l = frame.left, t = frame.top, w = frame.width, h = frame.height;
    // Outside corners sit 80 twips out; mid-edge ones are centred with 40.
    static constexpr struct {
        int column;
        int row;
    } kPlaces[kHandleCount] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    // The index is not range-checked; it must be 0..kHandleCount - 1.
    const auto& place = kPlaces[index];
    const double xs[3] = {l - 80, l + w / 2 - 40, l + w};
    const double ys[3] = {t - 80, t + h / 2 - 40, t + h};
    return OutlineRect{xs[place.column], ys[place.row], kHandleTwips, kHandleTwips};
}

HandleCursor handleCursor(int index) {
    static constexpr HandleCursor kCursors[kHandleCount] = {
        HandleCursor::DiagonalDown, HandleCursor::Vertical,   HandleCursor::DiagonalUp, HandleCursor::Horizontal,
        HandleCursor::Horizontal,   HandleCursor::DiagonalUp, HandleCursor::Vertical,   HandleCursor::DiagonalDown};
    // Follows the same order as kPlaces: diagonal cursors on the corners, vertical on the top and
    // bottom middles, horizontal on the left and right middles.
    return kCursors[index];
}

// The fixed edges are rounded to whole twips while the dragged edge follows the pointer unrounded.
// For example, left 1000 and width 2000 with the Right grip at x = 3500.4 give width 2500.4.
std::optional<OutlineRect> resizedOutline(FrameGrip grip, const OutlineRect& frame, double x, double y) {
    const double left = roundHalfEven(frame.left);
    const double top = roundHalfEven(frame.top);
    const double width = roundHalfEven(frame.width);
    const double height = roundHalfEven(frame.height);
    const double right = left + width;
    const double bottom = top + height;
    switch (grip) {
    case FrameGrip::TopLeft:
        if (x < right && y < bottom) return OutlineRect{x, y, right - x, bottom - y};
        break;
    case FrameGrip::Top:
        if (y < bottom) return OutlineRect{left, y, width, bottom - y};
        break;
    case FrameGrip::TopRight:
        if (x > left && y < bottom) return OutlineRect{left, y, x - left, bottom - y};
        break;
    case FrameGrip::Left:
        if (x < right) return OutlineRect{x, top, right - x, height};
        break;
    case FrameGrip::Right:
        if (x > left) return OutlineRect{left, top, x - left, height};
        break;
    case FrameGrip::BottomLeft:
        if (y > top && x < right) return OutlineRect{x, top, right - x, y - top};
        break;
    case FrameGrip::Bottom:
        if (y > top) return OutlineRect{left, top, width, y - top};
        break;
    case FrameGrip::BottomRight:
        if (x > left && y > top) return OutlineRect{left, top, x - left, y - top};
        break;
    case FrameGrip::Move: break;
    }
    // Reached for Move, or when the pointer reaches or crosses the opposite edge, which would give
    // a zero or negative size.
    return std::nullopt;
}

namespace {

std::string boxLine(const char* caption, double millimetres) {
    return std::string(caption) + formatMillimetres(millimetres) + " (mm)";
}

}  // namespace

// Canvas twips are divided by the zoom to get page twips, then converted to millimetres.
std::array<std::string, 2> resizeBoxLines(const OutlineRect& outline, float zoom) {
    return {boxLine("幅 : ", outline.width / zoom / kTwipsPerMm),
            boxLine("高 : ", outline.height / zoom / kTwipsPerMm)};
}

std::array<std::string, 2> moveBoxLines(double x, double y, float grabDx, float grabDy, const GraphSettings& settings) {
    const double zoom = settings.zoom;
    // The grab offset is subtracted from the pointer, and the printer offsets are added just as
    // dropFrame adds them.
    return {boxLine("左 : ", (x - grabDx) / zoom / kTwipsPerMm + settings.printerOffsetLeftMm),
            boxLine("上 : ", (y - grabDy) / zoom / kTwipsPerMm + settings.printerOffsetTopMm)};
}

void dropFrame(GraphSettings& settings, const OutlineRect& outline) {
    // Rounding on the page rather than on the canvas keeps a drop at a zoom below 1 from moving
    // the millimetres by a canvas twip's worth.
    const double zoom = settings.zoom;
    // Each edge is rounded on its own, so width and height are differences of rounded edges. For
    // example, at zoom 0.5 a canvas edge at 1001 becomes 2002.
    const double left = roundHalfEven(outline.left / zoom);
    const double top = roundHalfEven(outline.top / zoom);
    const double right = roundHalfEven(outline.right() / zoom);
    const double bottom = roundHalfEven(outline.bottom() / zoom);
    settings.sheetText[kRowMarginLeft] = formatMillimetres(left / kTwipsPerMm + settings.printerOffsetLeftMm);
    settings.sheetText[kRowMarginTop] = formatMillimetres(top / kTwipsPerMm + settings.printerOffsetTopMm);
    settings.sheetText[kRowGraphWidth] = formatMillimetres((right - left) / kTwipsPerMm);
    settings.sheetText[kRowGraphHeight] = formatMillimetres((bottom - top) / kTwipsPerMm);
    // The sheet texts are written first and then applied, so the frame comes from the same text
    // the sheet shows.
    applyFrameFromSheet(settings);
}

std::array<std::string, 3> monitorTexts(const GraphSettings& settings, const std::array<AxisMap, 3>& axes, double x,
                                        double y) {
    std::array<std::string, 3> texts;
    // Outside the frame's interior all three texts stay empty.
    if (!(settings.frameLeft < x && x < settings.frameRight && settings.frameTop < y && y < settings.frameBottom))
        return texts;
    const AxisMap& ax = axes[0];
    const AxisMap& ay1 = axes[1];
    const AxisMap& ay2 = axes[2];
    // The laidOut() check also keeps valueAtX and valueAtY from dividing by a zero scale.
    if (ax.laidOut()) texts[0] = "X: " + formatMonitorValue(ax.valueAtX(x), ax.isLog);
    if (ay1.laidOut()) texts[1] = "Y1: " + formatMonitorValue(ay1.valueAtY(y), ay1.isLog);
    if (ay2.laidOut()) texts[2] = "Y2: " + formatMonitorValue(ay2.valueAtY(y), ay2.isLog);
    return texts;
}

}  // namespace kelvaro
