// Recording of drawing operations.
#include "render/drawing_surface.h"

#include <cmath>

#include "render/text_measurer.h"

namespace kelvaro {

// Maps the frame's corners into logical units. The top-left is device pixel 0, and the right and
// bottom edges are converted from hundredths of a millimetre to reference pixels. Each pixel value
// is then taken back through the viewport to the window. With the default reference (1920 px over
// 508 mm) and no mapping set, a frameRightHmm of 10000 gives 10000 × 1920 / 50800 ≈ 377.95 logical
// units.
LogicalRect frameInLogicalUnits(const Recording& recording) {
    std::int32_t wx, wy, ww, wh, vx, vy, vw, vh;
    recording.windowArea(wx, wy, ww, wh);
    recording.viewportArea(vx, vy, vw, vh);
    // A zero viewport extent would divide by zero in the conversions below, so it is treated as 1.
    if (vw == 0) vw = 1;
    if (vh == 0) vh = 1;
    // Hundredths of a millimetre to reference pixels, then pixels to logical units.
    double pxPerHmmX = recording.referenceWidthMm > 0
                           ? static_cast<double>(recording.referenceWidthPx) / (recording.referenceWidthMm * 100.0)
                           : 0.0;
    // A reference size of 0 mm or less gives 0 pixels per unit, which collapses that edge onto the
    // top-left corner and makes windowRectForFrame fall back to the given rectangle.
    double pxPerHmmY = recording.referenceHeightMm > 0
                           ? static_cast<double>(recording.referenceHeightPx) / (recording.referenceHeightMm * 100.0)
                           : 0.0;
    // These invert the viewport-to-window mapping: logical = (pixel − viewport origin) × window
    // extent / viewport extent + window origin, computed in double.
    auto toLogicalX = [&](double px) { return (px - vx) * ww / vw + wx; };
    auto toLogicalY = [&](double px) { return (px - vy) * wh / vh + wy; };
    LogicalRect r;
    r.left = toLogicalX(0);
    r.top = toLogicalY(0);
    r.right = toLogicalX(recording.frameRightHmm * pxPerHmmX);
    r.bottom = toLogicalY(recording.frameBottomHmm * pxPerHmmY);
    return r;
}

// Scales logical units so that the logical frame fills `frame`, then places the whole window area
// with the same scale. For example, a logical frame 400 wide on a frame 800 wide gives kx = 2, so
// a window at x = −50 with width 1000 starts 100 left of frame.left and is 2000 wide.
PageRect windowRectForFrame(const Recording& recording, const PageRect& frame) {
    const LogicalRect logical = frameInLogicalUnits(recording);
    const double fw = logical.right - logical.left;
    const double fh = logical.bottom - logical.top;
    // A frame thinner than 1e-9 logical units in either direction gives no usable scale, so the
    // target rectangle is returned unchanged.
    if (std::abs(fw) < 1e-9 || std::abs(fh) < 1e-9) return frame;
    std::int32_t wx, wy, ww, wh;
    recording.windowArea(wx, wy, ww, wh);
    const double kx = frame.width / fw;
    const double ky = frame.height / fh;
    return PageRect{frame.left + (wx - logical.left) * kx, frame.top + (wy - logical.top) * ky, ww * kx, wh * ky};
}

// Objects start empty, so these two calls make the white brush handle 1 and the black pen handle
// 2. No font is selected, so currentFont_ stays 0 until selectObject picks one.
DrawingSurface::DrawingSurface(std::int32_t frameRightHmm, std::int32_t frameBottomHmm) {
    recording_.frameRightHmm = frameRightHmm;
    recording_.frameBottomHmm = frameBottomHmm;
    // A fresh device context has these current; players start from the same state.
    currentBrush_ = stockObject(StockObject::WhiteBrush);
    currentPen_ = stockObject(StockObject::BlackPen);
}

// Adds no record; these values only feed the millimetre-to-pixel conversion in
// frameInLogicalUnits.
void DrawingSurface::setReferenceDevice(std::int32_t widthPx, std::int32_t heightPx, std::int32_t widthMm,
                                        std::int32_t heightMm) {
    recording_.referenceWidthPx = widthPx;
    recording_.referenceHeightPx = heightPx;
    recording_.referenceWidthMm = widthMm;
    recording_.referenceHeightMm = heightMm;
}

// Records are replayed in the order they are appended here.
void DrawingSurface::add(OpCode op, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    recording_.records.push_back(DrawRecord{op, a, b, c, d});
}

void DrawingSurface::setMapMode(std::int32_t mode) { add(OpCode::SetMapMode, mode); }

// Corners become an origin and an extent: (100, 200, 1100, 700) records origin (100, 200) and
// extent (1000, 500). An x2 below x1 keeps its negative extent. The cached area is what
// viewportArea returns.
void DrawingSurface::setViewportArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    add(OpCode::SetViewportOrg, x1, y1);
    add(OpCode::SetViewportExt, x2 - x1, y2 - y1);
    recording_.viewport = MappingArea{x1, y1, x2 - x1, y2 - y1, true};
}

void DrawingSurface::setWindowArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    add(OpCode::SetWindowOrg, x1, y1);
    add(OpCode::SetWindowExt, x2 - x1, y2 - y1);
    recording_.window = MappingArea{x1, y1, x2 - x1, y2 - y1, true};
}

// The handle is the new object count, so the first object is 1. deleted_ grows in step, so handle
// − 1 indexes both vectors.
ObjectHandle DrawingSurface::addObject(const GdiObject& object) {
    recording_.objects.push_back(object);
    deleted_.push_back(false);
    return static_cast<ObjectHandle>(recording_.objects.size());
}

ObjectHandle DrawingSurface::createPen(PenStyle style, std::int32_t width, ColorRef color) {
    GdiObject o;
    o.kind = ObjectKind::Pen;
    // A negative width is stored as 0, the thinnest line.
    o.pen = PenDef{style, width < 0 ? 0 : width, color};
    ObjectHandle h = addObject(o);
    add(OpCode::CreateObject, h);
    return h;
}

ObjectHandle DrawingSurface::createSolidBrush(ColorRef color) {
    GdiObject o;
    o.kind = ObjectKind::Brush;
    o.brush = BrushDef{BrushStyle::Solid, color};
    ObjectHandle h = addObject(o);
    add(OpCode::CreateObject, h);
    return h;
}

ObjectHandle DrawingSurface::createFont(const LogFont& font) {
    GdiObject o;
    o.kind = ObjectKind::Font;
    o.font = font;
    ObjectHandle h = addObject(o);
    add(OpCode::CreateObject, h);
    return h;
}

// Each stock id's handle is cached in stockHandles_, indexed by the enum value. Repeated requests
// return the same handle and add the object only once.
ObjectHandle DrawingSurface::stockObject(StockObject id) {
    ObjectHandle& h = stockHandles_[static_cast<int>(id)];
    if (h != 0) return h;
    GdiObject o;
    o.stock = true;
    o.stockId = id;
    switch (id) {
    case StockObject::WhiteBrush:
        o.kind = ObjectKind::Brush;
        o.brush = {BrushStyle::Solid, rgbColor(255, 255, 255)};
        break;
    case StockObject::NullBrush:
        o.kind = ObjectKind::Brush;
        o.brush = {BrushStyle::Null, 0};
        break;
    case StockObject::BlackBrush:
        o.kind = ObjectKind::Brush;
        o.brush = {BrushStyle::Solid, 0};
        break;
    case StockObject::WhitePen:
        o.kind = ObjectKind::Pen;
        o.pen = {PenStyle::Solid, 0, rgbColor(255, 255, 255)};
        break;
    case StockObject::BlackPen:
        o.kind = ObjectKind::Pen;
        o.pen = {PenStyle::Solid, 0, 0};
        break;
    case StockObject::NullPen:
        o.kind = ObjectKind::Pen;
        o.pen = {PenStyle::Null, 0, 0};
        break;
    }
    // Stock objects need no create record: players know them by their id.
    h = addObject(o);
    return h;
}

// A zero, out-of-range or deleted handle returns 0 and adds no record. Otherwise the handle goes
// into the slot of its kind, and the slot's old value is returned (0 for a font before the first
// font is selected).
ObjectHandle DrawingSurface::selectObject(ObjectHandle handle) {
    if (handle <= 0 || handle > static_cast<ObjectHandle>(recording_.objects.size()) || deleted_[handle - 1]) return 0;
    ObjectHandle* slot = nullptr;
    switch (recording_.object(handle).kind) {
    case ObjectKind::Pen: slot = &currentPen_; break;
    case ObjectKind::Brush: slot = &currentBrush_; break;
    case ObjectKind::Font: slot = &currentFont_; break;
    }
    ObjectHandle previous = *slot;
    *slot = handle;
    add(OpCode::SelectObject, handle);
    return previous;
}

bool DrawingSurface::deleteObject(ObjectHandle handle) {
    // A stock object reports true but is never marked deleted. A created object that is already
    // deleted, or still selected, reports false and adds no record.
    if (handle <= 0 || handle > static_cast<ObjectHandle>(recording_.objects.size())) return false;
    const GdiObject& o = recording_.object(handle);
    if (o.stock || deleted_[handle - 1]) return o.stock;
    if (handle == currentPen_ || handle == currentBrush_ || handle == currentFont_) return false;
    deleted_[handle - 1] = true;
    add(OpCode::DeleteObject, handle);
    return true;
}

// The position is kept so that currentX and currentY report the last point moved or drawn to.
void DrawingSurface::moveTo(std::int32_t x, std::int32_t y) {
    posX_ = x;
    posY_ = y;
    add(OpCode::MoveTo, x, y);
}

void DrawingSurface::lineTo(std::int32_t x, std::int32_t y) {
    posX_ = x;
    posY_ = y;
    add(OpCode::LineTo, x, y);
}

void DrawingSurface::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    add(OpCode::Rectangle, left, top, right, bottom);
}

void DrawingSurface::ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    add(OpCode::Ellipse, left, top, right, bottom);
}

// Each call stores its own copy of the text, even for repeated strings. The record's c field
// indexes it.
void DrawingSurface::textOut(std::int32_t x, std::int32_t y, const std::string& utf8Text) {
    recording_.texts.push_back(utf8Text);
    add(OpCode::TextOut, x, y, static_cast<std::int32_t>(recording_.texts.size() - 1));
}

// Rounds the measurer's width by adding 0.5 and truncating. It is 0 without a measurer or a
// selected font.
std::int32_t DrawingSurface::averageCharWidth() const {
    if (!measurer_ || currentFont_ == 0) return 0;
    double w = measurer_->averageCharWidth(recording_.object(currentFont_).font);
    return static_cast<std::int32_t>(w + 0.5);
}

// The recording is moved out, so records added afterwards do not reach the returned object.
std::shared_ptr<const Recording> DrawingSurface::close() {
    return std::make_shared<const Recording>(std::move(recording_));
}

}  // namespace kelvaro
