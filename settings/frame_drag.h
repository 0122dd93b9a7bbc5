// Editing the graph frame with the mouse: the outline's eight handles, the resize rules, the
// texts of the live box, the drop, and the coordinate monitor. Positions are canvas twips.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "settings/axis_map.h"
#include "settings/graph_settings.h"

namespace kelvaro {

// A rectangle of the canvas held as the outline widgets hold theirs: floats are allowed.
struct OutlineRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const OutlineRect& other) const {
        return left == other.left && top == other.top && width == other.width && height == other.height;
    }
};

// The frame of the settings as an outline.
OutlineRect frameOutline(const GraphSettings& settings);

// True when (x, y) lies strictly inside the rectangle; a press there selects the frame.
bool strictlyInside(const OutlineRect& rect, double x, double y);

constexpr int kHandleCount = 8;
constexpr double kHandleTwips = 75;
// What a drag of the frame does: resize with the handle of that index, or move the whole frame.
enum class FrameGrip : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Right = 4,
    BottomLeft = 5,
    Bottom = 6,
    BottomRight = 7,
    Move = 8,
};

// The pointer shape over a handle, named after the direction it points.
enum class HandleCursor { DiagonalDown, Vertical, DiagonalUp, Horizontal };

// Handle `index` (0..7) of `frame`: its 75 x 75 twips square, clockwise from the top-left corner
// row by row (0 1 2 / 3 4 / 5 6 7).
OutlineRect handleRect(const OutlineRect& frame, int index);
HandleCursor handleCursor(int index);

// The resize outline while the handle `grip` follows the pointer at (x, y). `frame` is the
// frame outline at the start of the drag. Empty while the pointer is not on the inner side of
// the edges that stay: the outline then keeps its last rectangle.
std::optional<OutlineRect> resizedOutline(FrameGrip grip, const OutlineRect& frame, double x, double y);

// The two lines of the live box: "幅 : ... (mm)" and "高 : ... (mm)" for a resize outline.
std::array<std::string, 2> resizeBoxLines(const OutlineRect& outline, float zoom);
// "左 : ... (mm)" and "上 : ... (mm)" for a move whose pointer, grabbed (grabDx, grabDy) from
// the frame's corner, is at (x, y): the margins that rows 18 and 19 will show after the drop.
std::array<std::string, 2> moveBoxLines(double x, double y, float grabDx, float grabDy, const GraphSettings& settings);

// The drop: the frame becomes the outline, rounded to whole twips of the page (halves to even),
// rows 18..21 show it in millimetres and the canvas frame follows the rows as a typed entry
// does. At zoom 1 that is the outline rounded to whole canvas twips.
void dropFrame(GraphSettings& settings, const OutlineRect& outline);

// The coordinate monitor at (x, y) through the last pass's maps of X, Y1 and Y2: the texts of
// the monitor's X, Y1 and Y2 labels ("X: 100."), each empty where the label keeps its
// text: outside the frame, or on an axis the last pass did not lay out.
std::array<std::string, 3> monitorTexts(const GraphSettings& settings, const std::array<AxisMap, 3>& axes, double x,
                                        double y);

}  // namespace kelvaro
