// EMF writing.
#include "output/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "document/number_text.h"
#include "document/text_encoding.h"
#include "output/byte_buffer.h"
#include "output/metafile_objects.h"
#include "output/metafile_ops.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// Advance of each UTF-16 code unit of the text in logical units, rounded so that the sum stays
// true; the second unit of a pair advances 0.
std::vector<std::int32_t> characterAdvances(const std::u32string& codePoints, const LogFont& font,
                                            const TextMeasurer& measurer) {
    std::vector<std::int32_t> dx;
    dx.reserve(codePoints.size());
    double sum = 0;
    std::int32_t written = 0;
    for (char32_t c : codePoints) {
        sum += measurer.measure(font, encodeUtf8(std::u32string_view(&c, 1))).width;
        std::int32_t total = roundHalfEven(sum);
        dx.push_back(total - written);
        written = total;
        if (c >= 0x10000) dx.push_back(0);
    }
    return dx;
}

struct Bounds {
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    void add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void add(const Bounds& b) {
        if (b.empty()) return;
        add(b.left, b.top);
        add(b.right, b.bottom);
    }
    bool empty() const { return left > right; }
};

class EmfWriter {
public:
    EmfWriter(const Recording& recording, const TextMeasurer& measurer) : recording_(recording), measurer_(measurer) {
        recording.windowArea(wx_, wy_, ww_, wh_);
        recording.viewportArea(vx_, vy_, vw_, vh_);
        if (ww_ == 0) ww_ = 1;
        if (wh_ == 0) wh_ = 1;
    }

    std::vector<std::uint8_t> write() {
        // Room for the largest record of each drawing record (an ellipse, or a selection that
        // deletes an object) and each text, so that the file grows in place; pages never
        // written are never taken.
        std::size_t room = kEmfHeaderSize + 64 + recording_.records.size() * 24;
        for (const std::string& text : recording_.texts) room += 512 + 8 * text.size();
        out_.reserve(room);
        // The description: the program's name and the picture's, each ended by a zero.
        const std::u16string desc(u"Kelvaro\0Graph\0\0", 15);
        out_.zeros(kEmfHeaderSize);
        for (char16_t c : desc) out_.u16(static_cast<std::uint16_t>(c));
        out_.padTo(4);
        records_ = 1;

        createThinPens();
        begin(kEmrSaveDc, 8);
        // The operations as the reduction finds them: no reduced copy of the whole picture.
        forEachReducedOp(recording_, [this](const MetaOps& tables, const MetaOp& op) {
            ops_ = &tables;
            writeOp(op);
            return true;
        });
        ops_ = nullptr;
        restoreDefaults();
        // EMR_EOF: no palette; nSizeLast repeats the record size.
        begin(kEmrEof, 20);
        out_.u32(0);
        out_.u32(16);
        out_.u32(20);

        writeHeader(static_cast<std::uint32_t>(desc.size()));
        return out_.take();
    }

private:
    // Logical to reference-device pixels, through the recording's window and viewport.
    double deviceX(double x) const { return (x - wx_) * vw_ / ww_ + vx_; }
    double deviceY(double y) const { return (y - wy_) * vh_ / wh_ + vy_; }

    void addLogical(double x, double y, double halfPen = 0) {
        bounds_.add(deviceX(x - halfPen), deviceY(y - halfPen));
        bounds_.add(deviceX(x + halfPen), deviceY(y + halfPen));
    }

    double halfPenWidth() const { return pen_.style == PenStyle::Null ? 0.0 : pen_.width / 2.0; }

    void begin(std::uint32_t type, std::uint32_t size) {
        out_.u32(type);
        out_.u32(size);
        ++records_;
    }

    void record2(std::uint32_t type, std::int32_t a, std::int32_t b) {
        begin(type, 16);
        out_.i32(a);
        out_.i32(b);
    }

    void record1(std::uint32_t type, std::uint32_t a) {
        begin(type, 12);
        out_.u32(a);
    }

    void writeRect(const Bounds& b) {
        if (b.empty()) {
            out_.i32(0);
            out_.i32(0);
            out_.i32(-1);
            out_.i32(-1);
            return;
        }
        out_.i32(roundHalfEven(std::floor(b.left)));
        out_.i32(roundHalfEven(std::floor(b.top)));
        out_.i32(roundHalfEven(std::ceil(b.right)));
        out_.i32(roundHalfEven(std::ceil(b.bottom)));
    }

    // Selects an object; a created object beyond what the table keeps alive is then deleted.
    void select(std::uint32_t& current, std::uint32_t next, MetaObjectKind kind) {
        record1(kEmrSelectObject, next);
        current = next;
        std::int64_t evicted = objects_.release(kind, (next & 0x80000000u) ? -1 : static_cast<std::int64_t>(next));
        if (evicted >= 0) record1(kEmrDeleteObject, static_cast<std::uint32_t>(evicted));
    }

    static bool isStockPen(const PenDef& def) {
        return def.style == PenStyle::Null ||
               (def.style == PenStyle::Solid && def.width == 0 &&
                (def.color == rgbColor(0, 0, 0) || def.color == rgbColor(255, 255, 255)));
    }

    // The thinnest pens, one device pixel whatever the mapping, are all created before the
    // picture's mapping is set, in the player's own, and stay alive to the end: a reader that
    // scales a pen of width 0 by the mapping of its creation then draws it one reference pixel
    // wide instead of one twip. Widths 0 and 1 draw alike below 1440 dpi; 0 is written.
    // A first pass over the operations finds them in the order of their first use.
    void createThinPens() {
        forEachReducedOp(recording_, [this](const MetaOps& tables, const MetaOp& op) {
            if (op.kind == MetaOpKind::UsePen) createThinPen(tables.pens[static_cast<std::size_t>(op.a)]);
            return true;
        });
    }

    void createThinPen(const PenDef& def) {
        if (def.width > 1 || isStockPen(def) || findThinPen(def) >= 0) return;
        std::uint32_t slot = objects_.keepSlot();
        thinPens_.emplace_back(def, slot);
        begin(kEmrCreatePen, 28);
        out_.u32(slot);
        out_.u32(static_cast<std::uint32_t>(def.style));
        out_.i32(0);  // the width is a POINTL whose y is not used
        out_.i32(0);
        out_.u32(def.color);
    }

    std::int64_t findThinPen(const PenDef& def) const {
        for (const auto& [thin, slot] : thinPens_)
            if (samePen(thin, def)) return slot;
        return -1;
    }

    void usePen(const PenDef& def) {
        pen_ = def;
        std::uint32_t next;
        if (def.style == PenStyle::Null) {
            next = kEmfStockNullPen;
        } else if (isStockPen(def)) {
            next = def.color == rgbColor(0, 0, 0) ? kEmfStockBlackPen : kEmfStockWhitePen;
        } else if (std::int64_t thin = findThinPen(def); thin >= 0) {
            next = static_cast<std::uint32_t>(thin);
        } else {
            ObjectSlot taken = objects_.take(def);
            next = taken.slot;
            if (taken.create) createPen(def, next);
        }
        select(selectedPen_, next, MetaObjectKind::Pen);
    }

    void createPen(const PenDef& def, std::uint32_t slot) {
        // Readers take a plain pen for a one-pixel line; the geometric pen keeps its width.
        begin(kEmrExtCreatePen, 52);
        out_.u32(slot);
        out_.zeros(16);  // no bitmap
        out_.u32(kEmfGeometricPenStyle);
        out_.i32(def.width);
        out_.u32(0);  // BS_SOLID
        out_.u32(def.color);
        out_.u32(0);
        out_.u32(0);  // no style entries
    }

    void useBrush(const BrushDef& def) {
        std::uint32_t next;
        if (def.style == BrushStyle::Null) {
            next = kEmfStockNullBrush;
        } else if (def.color == rgbColor(255, 255, 255)) {
            next = kEmfStockWhiteBrush;
        } else if (def.color == rgbColor(0, 0, 0)) {
            next = kEmfStockBlackBrush;
        } else {
            ObjectSlot taken = objects_.take(def);
            next = taken.slot;
            if (taken.create) {
                begin(kEmrCreateBrushIndirect, 24);
                out_.u32(next);
                out_.u32(0);  // BS_SOLID
                out_.u32(def.color);
                out_.u32(0);
            }
        }
        select(selectedBrush_, next, MetaObjectKind::Brush);
    }

    void useFont(std::int32_t index) {
        if (index < 0) {
            font_ = LogFont();
            select(selectedFont_, kEmfStockSystemFont, MetaObjectKind::Font);
            return;
        }
        const LogFont& f = ops_->fonts[static_cast<std::size_t>(index)];
        font_ = f;
        ObjectSlot taken = objects_.take(f);
        if (taken.create) createFont(f, taken.slot);
        select(selectedFont_, taken.slot, MetaObjectKind::Font);
    }

    void createFont(const LogFont& f, std::uint32_t slot) {
        // EMR_EXTCREATEFONTINDIRECTW with a LogFontPanose (320 bytes), as Windows writes it.
        begin(kEmrExtCreateFontIndirectW, 12 + 320);
        out_.u32(slot);
        out_.i32(f.height);
        out_.i32(f.width);
        out_.i32(f.escapement);
        out_.i32(f.orientation);
        out_.i32(f.weight);
        out_.u8(f.italic ? 1 : 0);
        out_.u8(f.underline ? 1 : 0);
        out_.u8(f.strikeOut ? 1 : 0);
        out_.u8(f.charSet);
        out_.zeros(4);  // precisions, quality, pitch and family: defaults
        const std::u16string face = truncateUtf16(utf8ToUtf16(f.faceName), 31);
        for (char16_t c : face) out_.u16(static_cast<std::uint16_t>(c));
        out_.zeros(2 * (32 - face.size()));
        out_.zeros(320 - 92);  // full name, style, version, vendor, culture, PANOSE: none
    }

    // The player's state of before the mapping restored, and every created object deleted.
    void restoreDefaults() {
        record1(kEmrRestoreDc, static_cast<std::uint32_t>(-1));  // its objects selected again too
        for (const auto& thin : thinPens_) record1(kEmrDeleteObject, thin.second);
        for (std::uint32_t slot : objects_.liveSlots()) record1(kEmrDeleteObject, slot);
    }

    static bool fitsInt16(std::int32_t v) { return v >= -32768 && v <= 32767; }

    void linesTo(std::int32_t first, std::int32_t count) {
        const MetaPoint* p = ops_->points.data() + first;
        double half = halfPenWidth();
        addLogical(posX_, posY_, half);
        Bounds segment;
        segment.add(deviceX(posX_), deviceY(posY_));
        bool small = true;
        for (std::int32_t i = 0; i < count; ++i) {
            addLogical(p[i].x, p[i].y, half);
            segment.add(deviceX(p[i].x), deviceY(p[i].y));
            small = small && fitsInt16(p[i].x) && fitsInt16(p[i].y);
        }
        posX_ = p[count - 1].x;
        posY_ = p[count - 1].y;
        if (count == 1) {
            record2(kEmrLineTo, p[0].x, p[0].y);
            return;
        }
        // EMR_POLYLINETO draws from the current position and leaves it at the last point, as the
        // LineTo calls it replaces do.
        std::uint32_t pointSize = small ? 4 : 8;
        begin(small ? kEmrPolylineTo16 : kEmrPolylineTo, 28 + pointSize * static_cast<std::uint32_t>(count));
        writeRect(segment);
        out_.u32(static_cast<std::uint32_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            if (small) {
                out_.i16(static_cast<std::int16_t>(p[i].x));
                out_.i16(static_cast<std::int16_t>(p[i].y));
            } else {
                out_.i32(p[i].x);
                out_.i32(p[i].y);
            }
        }
    }

    void shape(std::uint32_t type, const MetaOp& op) {
        double half = halfPenWidth();
        addLogical(op.a, op.b, half);
        addLogical(op.c, op.d, half);
        begin(type, 24);
        out_.i32(op.a);
        out_.i32(op.b);
        out_.i32(op.c);
        out_.i32(op.d);
    }

    // An outlined ellipse as four Bezier curves in a path, stroked and filled as EMR_ELLIPSE would
    // be. A widely used reader turns EMR_ELLIPSE into a polygon of whole hundredths of a millimetre
    // whose one-pixel outline its bitmap export draws as a faint broken trace at marker size; curves
    // come out as solid as the same picture's WMF ellipses, and every other reader draws the same
    // ring. A fill alone keeps the shorter record, which that reader fills well.
    void ellipse(const MetaOp& op) {
        if (selectedPen_ == kEmfStockNullPen) {
            shape(kEmrEllipse, op);
            return;
        }
        double half = halfPenWidth();
        addLogical(op.a, op.b, half);
        addLogical(op.c, op.d, half);
        Bounds box;
        box.add(deviceX(op.a - half), deviceY(op.b - half));
        box.add(deviceX(op.c + half), deviceY(op.d + half));

        const double cx = (op.a + op.c) / 2.0, cy = (op.b + op.d) / 2.0;
        const double rx = (op.c - op.a) / 2.0, ry = (op.d - op.b) / 2.0;
        const double k = 0.5522847498307936;  // 4/3 (sqrt 2 - 1): the quarter circle's handle
        const double unit[13][2] = {{1, 0},   {1, k},   {k, 1},  {0, 1},  {-k, 1}, {-1, k}, {-1, 0},
                                    {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}, {1, 0}};
        std::int32_t points[13][2];
        bool small = true;
        for (std::size_t i = 0; i < 13; ++i) {
            points[i][0] = static_cast<std::int32_t>(std::lround(cx + rx * unit[i][0]));
            points[i][1] = static_cast<std::int32_t>(std::lround(cy + ry * unit[i][1]));
            small = small && fitsInt16(points[i][0]) && fitsInt16(points[i][1]);
        }

        begin(kEmrBeginPath, 8);
        const std::uint32_t pointSize = small ? 4 : 8;
        begin(small ? kEmrPolyBezier16 : kEmrPolyBezier, 28 + pointSize * 13);
        writeRect(box);
        out_.u32(13);
        for (const auto& point : points) {
            if (small) {
                out_.i16(static_cast<std::int16_t>(point[0]));
                out_.i16(static_cast<std::int16_t>(point[1]));
            } else {
                out_.i32(point[0]);
                out_.i32(point[1]);
            }
        }
        begin(kEmrCloseFigure, 8);
        begin(kEmrEndPath, 8);
        begin(kEmrStrokeAndFillPath, 24);
        writeRect(box);
    }

    void text(const MetaOp& op) {
        const std::string& utf8 = recording_.texts[static_cast<std::size_t>(op.c)];
        if (!textStateWritten_) {
            // Black text on an opaque white cell, whatever the player's device context holds.
            record1(kEmrSetBkMode, 2);
            record1(kEmrSetBkColor, rgbColor(255, 255, 255));
            record1(kEmrSetTextColor, rgbColor(0, 0, 0));
            textStateWritten_ = true;
        }
        const std::u32string codePoints = decodeUtf8(utf8);
        const std::u16string text = encodeUtf16(codePoints);
        std::vector<std::int32_t> dx = characterAdvances(codePoints, font_, measurer_);
        double width = 0;
        for (std::int32_t d : dx) width += d;
        double height = measurer_.measure(font_, utf8).height;
        double angle = font_.escapement / 10.0 * 3.14159265358979323846 / 180.0;
        double c = std::cos(angle), s = std::sin(angle);
        Bounds box;
        for (double u : {0.0, width})
            for (double v : {0.0, height}) {
                double x = op.a + u * c + v * s;
                double y = op.b - u * s + v * c;
                box.add(deviceX(x), deviceY(y));
            }
        bounds_.add(box);

        std::uint32_t n = static_cast<std::uint32_t>(text.size());
        std::uint32_t stringBytes = (2 * n + 3) / 4 * 4;
        std::uint32_t offString = 76;
        std::uint32_t offDx = offString + stringBytes;
        begin(kEmrExtTextOutW, offDx + 4 * n);
        writeRect(box);
        out_.u32(1);  // GM_COMPATIBLE
        // Hundredths of a millimetre per logical unit.
        double px = recording_.referenceWidthPx > 0 ? recording_.referenceWidthPx : 1;
        double py = recording_.referenceHeightPx > 0 ? recording_.referenceHeightPx : 1;
        out_.f32(
            static_cast<float>(std::abs(static_cast<double>(vw_) / ww_) * recording_.referenceWidthMm * 100.0 / px));
        out_.f32(
            static_cast<float>(std::abs(static_cast<double>(vh_) / wh_) * recording_.referenceHeightMm * 100.0 / py));
        out_.i32(op.a);
        out_.i32(op.b);
        out_.u32(n);
        out_.u32(offString);
        out_.u32(0);  // no options: the background follows the background mode
        writeRect(Bounds());
        out_.u32(offDx);
        for (char16_t ch : text) out_.u16(static_cast<std::uint16_t>(ch));
        out_.padTo(4);
        for (std::int32_t d : dx) out_.i32(d);
    }

    void writeOp(const MetaOp& op) {
        switch (op.kind) {
        case MetaOpKind::MapMode: record1(kEmrSetMapMode, static_cast<std::uint32_t>(op.a)); break;
        case MetaOpKind::ViewportOrg: record2(kEmrSetViewportOrgEx, op.a, op.b); break;
        case MetaOpKind::ViewportExt: record2(kEmrSetViewportExtEx, op.a, op.b); break;
        case MetaOpKind::WindowOrg: record2(kEmrSetWindowOrgEx, op.a, op.b); break;
        case MetaOpKind::WindowExt: record2(kEmrSetWindowExtEx, op.a, op.b); break;
        case MetaOpKind::UsePen: usePen(ops_->pens[static_cast<std::size_t>(op.a)]); break;
        case MetaOpKind::UseBrush: useBrush(ops_->brushes[static_cast<std::size_t>(op.a)]); break;
        case MetaOpKind::UseFont: useFont(op.a); break;
        case MetaOpKind::MoveTo:
            record2(kEmrMoveToEx, op.a, op.b);
            posX_ = op.a;
            posY_ = op.b;
            break;
        case MetaOpKind::LinesTo: linesTo(op.a, op.b); break;
        case MetaOpKind::Rectangle: shape(kEmrRectangle, op); break;
        case MetaOpKind::Ellipse: ellipse(op); break;
        case MetaOpKind::Text: text(op); break;
        }
    }

    void writeHeader(std::uint32_t descriptionChars) {
        std::vector<std::uint8_t>& b = out_.bytes();
        ByteBuffer h;
        h.u32(kEmrHeader);
        h.u32(static_cast<std::uint32_t>(kEmfHeaderSize + (descriptionChars * 2 + 3) / 4 * 4));
        // Bounds: inclusive, in reference-device pixels.
        Bounds inclusive = bounds_;
        if (!inclusive.empty()) {
            inclusive.right = std::ceil(inclusive.right) - 1;
            inclusive.bottom = std::ceil(inclusive.bottom) - 1;
            inclusive.left = std::floor(inclusive.left);
            inclusive.top = std::floor(inclusive.top);
            if (inclusive.right < inclusive.left) inclusive.right = inclusive.left;
            if (inclusive.bottom < inclusive.top) inclusive.bottom = inclusive.top;
        }
        auto rect = [&h](const Bounds& r) {
            if (r.empty()) {
                h.i32(0);
                h.i32(0);
                h.i32(-1);
                h.i32(-1);
            } else {
                h.i32(roundHalfEven(r.left));
                h.i32(roundHalfEven(r.top));
                h.i32(roundHalfEven(r.right));
                h.i32(roundHalfEven(r.bottom));
            }
        };
        rect(inclusive);
        h.i32(0);
        h.i32(0);
        h.i32(recording_.frameRightHmm);
        h.i32(recording_.frameBottomHmm);
        h.u32(0x464D4520u);  // " EMF"
        h.u32(0x00010000u);
        h.u32(static_cast<std::uint32_t>(b.size()));
        h.u32(records_);
        h.u16(static_cast<std::uint16_t>(std::min<std::size_t>(objects_.size(), 0xFFFF)));
        h.u16(0);
        h.u32(descriptionChars);
        h.u32(static_cast<std::uint32_t>(kEmfHeaderSize));
        h.u32(0);  // no palette
        h.i32(recording_.referenceWidthPx);
        h.i32(recording_.referenceHeightPx);
        h.i32(recording_.referenceWidthMm);
        h.i32(recording_.referenceHeightMm);
        h.u32(0);  // no pixel format
        h.u32(0);
        h.u32(0);  // not OpenGL
        h.i32(recording_.referenceWidthMm * 1000);
        h.i32(recording_.referenceHeightMm * 1000);
        std::copy(h.bytes().begin(), h.bytes().end(), b.begin());
    }

    const Recording& recording_;
    const TextMeasurer& measurer_;
    const MetaOps* ops_ = nullptr;  // the reduction's tables during the operation being written
    ByteBuffer out_;
    std::uint32_t records_ = 0;
    MetaObjectTable objects_{1};                              // index 0 of the object table is the metafile itself
    std::vector<std::pair<PenDef, std::uint32_t>> thinPens_;  // value and slot
    std::uint32_t selectedPen_ = kEmfStockBlackPen;
    std::uint32_t selectedBrush_ = kEmfStockWhiteBrush;
    std::uint32_t selectedFont_ = kEmfStockSystemFont;
    PenDef pen_{PenStyle::Solid, 0, 0};
    LogFont font_;
    bool textStateWritten_ = false;
    std::int32_t posX_ = 0, posY_ = 0;
    std::int32_t wx_ = 0, wy_ = 0, ww_ = 1, wh_ = 1, vx_ = 0, vy_ = 0, vw_ = 1, vh_ = 1;
    Bounds bounds_;
};

}  // namespace

std::vector<std::uint8_t> writeEmf(const Recording& recording, const TextMeasurer& measurer) {
    return EmfWriter(recording, measurer).write();
}

}  // namespace kelvaro
