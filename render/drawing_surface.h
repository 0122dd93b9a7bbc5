// The drawing surface: a recording of GDI-like drawing operations in logical units (twips of the
// page), replayed later by the canvas, the printer, the raster images and the metafile writers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvaro {

class TextMeasurer;

// 0x00BBGGRR, as a GDI COLORREF.
using ColorRef = std::uint32_t;
constexpr ColorRef rgbColor(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

enum class PenStyle : std::int32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

struct PenDef {
    PenStyle style = PenStyle::Solid;
    std::int32_t width = 0;  // logical units; 0 and 1 are the thinnest line, wider pens are solid
    ColorRef color = 0;
};

enum class BrushStyle : std::int32_t { Solid = 0, Null = 1 };

struct BrushDef {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = 0;
};

// The fields of a LOGFONT that the system sets. The face is UTF-8; writers convert it.
struct LogFont {
    std::int32_t height = 0;  // negative: character height in logical units
    std::int32_t width = 0;
    std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 1;  // DEFAULT_CHARSET
    std::string faceName;

    bool operator==(const LogFont& o) const {
        return height == o.height && width == o.width && escapement == o.escapement && orientation == o.orientation &&
               weight == o.weight && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
               charSet == o.charSet && faceName == o.faceName;
    }
};

enum class ObjectKind : std::uint8_t { Pen, Brush, Font };

enum class StockObject : std::uint8_t { WhiteBrush, NullBrush, BlackBrush, WhitePen, BlackPen, NullPen };

// One pen, brush or font of a recording. Stock objects are never deleted.
struct GdiObject {
    ObjectKind kind = ObjectKind::Pen;
    bool stock = false;
    StockObject stockId = StockObject::WhiteBrush;
    PenDef pen;
    BrushDef brush;
    LogFont font;
};

// Handle of an object of one recording: its index in Recording::objects plus 1; 0 is none.
using ObjectHandle = std::int32_t;

enum class OpCode : std::uint8_t {
    SetMapMode,      // a: mode (8 = MM_ANISOTROPIC)
    SetViewportOrg,  // a, b
    SetViewportExt,  // a, b
    SetWindowOrg,    // a, b
    SetWindowExt,    // a, b
    CreateObject,    // a: handle (the object is defined in Recording::objects)
    SelectObject,    // a: handle
    DeleteObject,    // a: handle
    MoveTo,          // a, b
    LineTo,          // a, b
    Rectangle,       // a, b, c, d: left, top, right, bottom
    Ellipse,         // a, b, c, d
    TextOut,         // a, b: top-left of the text cell; c: index into Recording::texts
};

struct DrawRecord {
    OpCode op;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
};

// Origin and extent of the window or the viewport, as the last records that set them.
struct MappingArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 1;
    std::int32_t height = 1;
    bool extentSet = false;
};

// A finished drawing. Logical coordinates are twips of the page; the frame is in hundredths of a
// millimetre, as the pass set it.
struct Recording {
    std::int32_t frameRightHmm = 0;
    std::int32_t frameBottomHmm = 0;
    // The reference device: the screen at 15 twips per pixel unless the pass drew for a printer.
    std::int32_t referenceWidthPx = 1920;
    std::int32_t referenceHeightPx = 1080;
    std::int32_t referenceWidthMm = 508;
    std::int32_t referenceHeightMm = 286;
    std::vector<GdiObject> objects;
    std::vector<std::string> texts;  // UTF-8
    std::vector<DrawRecord> records;
    // Kept as the surface records the mapping, so that players need not search the records.
    MappingArea window;
    MappingArea viewport;

    const GdiObject& object(ObjectHandle h) const { return objects[static_cast<std::size_t>(h - 1)]; }
    // Window origin and extent as the last SetWindowOrg/Ext records set them (0, 0, 1, 1 without).
    void windowArea(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const {
        x = window.x, y = window.y, width = window.width, height = window.height;
    }
    // Viewport origin and extent as the last SetViewportOrg/Ext records set them (0, 0, 1, 1 without).
    void viewportArea(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const {
        x = viewport.x, y = viewport.y, width = viewport.width, height = viewport.height;
    }
};

// A rectangle in logical units of a recording.
struct LogicalRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The recording's frame (hundredths of a millimetre) in its logical units, through the reference
// device and the window/viewport mapping: the part of the drawing that a player maps onto the
// rectangle it is given, as PlayEnhMetaFile does.
LogicalRect frameInLogicalUnits(const Recording& recording);

// A rectangle on an output page, in the page's units.
struct PageRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Where a player maps the window area so that the frame lands on `frame`, as PlayEnhMetaFile
// places it; `frame` itself for a recording without a frame.
PageRect windowRectForFrame(const Recording& recording, const PageRect& frame);

// The recording context of one pass. Selecting returns the previous object of that kind; the
// surface starts with the stock white brush, black pen and a default font current.
class DrawingSurface {
public:
    DrawingSurface(std::int32_t frameRightHmm, std::int32_t frameBottomHmm);

    void setReferenceDevice(std::int32_t widthPx, std::int32_t heightPx, std::int32_t widthMm, std::int32_t heightMm);
    void setTextMeasurer(const TextMeasurer* measurer) { measurer_ = measurer; }
    // Room for this many records, so that a large pass grows its recording once.
    void reserveRecords(std::size_t count) { recording_.records.reserve(count); }

    void setMapMode(std::int32_t mode);
    // Origin (x1, y1) and extent (x2 - x1, y2 - y1).
    void setViewportArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void setWindowArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    ObjectHandle createPen(PenStyle style, std::int32_t width, ColorRef color);
    ObjectHandle createSolidBrush(ColorRef color);
    ObjectHandle createFont(const LogFont& font);
    ObjectHandle stockObject(StockObject id);
    // Returns the previously selected object of the same kind (0 for an invalid handle).
    ObjectHandle selectObject(ObjectHandle handle);
    // Deletes a created object; selected and stock objects are kept, as GDI does.
    bool deleteObject(ObjectHandle handle);

    void moveTo(std::int32_t x, std::int32_t y);
    void lineTo(std::int32_t x, std::int32_t y);
    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8Text);

    // Average character width of the current font, in logical units (0 without a measurer).
    std::int32_t averageCharWidth() const;

    ObjectHandle currentPen() const { return currentPen_; }
    ObjectHandle currentBrush() const { return currentBrush_; }
    ObjectHandle currentFont() const { return currentFont_; }
    std::int32_t currentX() const { return posX_; }
    std::int32_t currentY() const { return posY_; }
    const Recording& recording() const { return recording_; }

    // Closes the surface and hands over the recording.
    std::shared_ptr<const Recording> close();

private:
    ObjectHandle addObject(const GdiObject& object);
    void add(OpCode op, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0, std::int32_t d = 0);

    Recording recording_;
    const TextMeasurer* measurer_ = nullptr;
    ObjectHandle stockHandles_[6] = {0, 0, 0, 0, 0, 0};
    std::vector<bool> deleted_;
    ObjectHandle currentPen_ = 0;
    ObjectHandle currentBrush_ = 0;
    ObjectHandle currentFont_ = 0;
    std::int32_t posX_ = 0;
    std::int32_t posY_ = 0;
};

}  // namespace kelvaro
