// WMF writing.
#include "output/wmf_writer.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"
#include "document/text_encoding.h"
#include "output/byte_buffer.h"
#include "output/font_face_names.h"
#include "output/metafile_objects.h"
#include "output/metafile_ops.h"

namespace kelvaro {
namespace {

class WmfWriter {
public:
    WmfWriter(const Recording& recording, std::int32_t xExt, std::int32_t yExt)
        : recording_(recording), xExt_(xExt), yExt_(yExt) {
        LogicalRect frame = frameInLogicalUnits(recording);
        double fw = frame.right - frame.left;
        double fh = frame.bottom - frame.top;
        kx_ = std::abs(fw) > 1e-9 ? xExt / fw : 1.0;
        ky_ = std::abs(fh) > 1e-9 ? yExt / fh : 1.0;
        // A recording drawn in page twips keeps its coordinates: the small difference between the
        // frame and the extents only comes from the reference device's whole millimetres.
        if (std::abs(kx_ - 1) < 2e-3) kx_ = 1;
        if (std::abs(ky_ - 1) < 2e-3) ky_ = 1;
        originX_ = frame.left;
        originY_ = frame.top;
        markJapaneseFonts();
    }

    WmfResult write() {
        // Room for the largest record of each drawing record (a shape, or a selection that
        // deletes an object) and each text, so that the file grows in place; pages never
        // written are never taken.
        std::size_t room = kWmfPlaceableSize + kWmfHeaderSize + 64 + recording_.records.size() * 16;
        for (const std::string& text : recording_.texts) room += 128 + 2 * text.size();
        out_.reserve(room);
        out_.zeros(kWmfPlaceableSize + kWmfHeaderSize);
        begin(kWmfSetMapMode, 1);
        out_.u16(8);  // MM_ANISOTROPIC
        begin(kWmfSetWindowOrg, 2);
        out_.i16(0);
        out_.i16(0);
        begin(kWmfSetWindowExt, 2);
        out_.i16(clamp(yExt_));
        out_.i16(clamp(xExt_));
        // The operations as the reduction finds them: no reduced copy of the whole picture.
        forEachReducedOp(recording_, [this](const MetaOps& tables, const MetaOp& op) {
            ops_ = &tables;
            writeOp(op);
            return true;
        });
        ops_ = nullptr;
        begin(kWmfEof, 0);
        writeHeaders();
        WmfResult result;
        result.bytes = out_.take();
        result.clamped = clamped_;
        if (clamped_)
            result.warning =
                "The drawing does not fit the 16-bit coordinates of a Windows metafile; "
                "coordinates beyond them were clamped.";
        return result;
    }

private:
    std::int16_t clamp(double v) {
        if (!(v >= -32768.0 && v <= 32767.0)) {
            clamped_ = true;
            if (!(v >= -32768.0)) return -32768;  // also NaN
            return 32767;
        }
        return roundHalfEven16(v);
    }
    std::int16_t mapX(double x) { return clamp((x - originX_) * kx_); }
    std::int16_t mapY(double y) { return clamp((y - originY_) * ky_); }

    // Starts a record of paramWords parameter words.
    void begin(std::uint16_t function, std::uint32_t paramWords) {
        std::uint32_t words = 3 + paramWords;
        out_.u32(words);
        out_.u16(function);
        maxRecordWords_ = std::max(maxRecordWords_, words);
    }

    // Selects an object; a created object beyond what the table keeps alive is then deleted, and
    // the next object created takes its slot.
    void select(std::uint32_t slot, MetaObjectKind kind) {
        begin(kWmfSelectObject, 1);
        out_.u16(static_cast<std::uint16_t>(slot));
        std::int64_t evicted = objects_.release(kind, slot);
        if (evicted >= 0) {
            begin(kWmfDeleteObject, 1);
            out_.u16(static_cast<std::uint16_t>(evicted));
        }
    }

    void usePen(const PenDef& def) {
        ObjectSlot taken = objects_.take(def);
        if (taken.create) {
            begin(kWmfCreatePenIndirect, 5);
            out_.u16(static_cast<std::uint16_t>(def.style));
            out_.i16(def.style == PenStyle::Null ? 0 : clamp(def.width * kx_));
            out_.i16(0);
            out_.u32(def.color);
        }
        select(taken.slot, MetaObjectKind::Pen);
    }

    void useBrush(const BrushDef& def) {
        ObjectSlot taken = objects_.take(def);
        if (taken.create) {
            begin(kWmfCreateBrushIndirect, 4);
            out_.u16(def.style == BrushStyle::Null ? 1 : 0);  // BS_NULL or BS_SOLID
            out_.u32(def.color);
            out_.u16(0);
        }
        select(taken.slot, MetaObjectKind::Brush);
    }

    static bool hasNonAscii(const std::string& text) {
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) return true;
        return false;
    }

    // The texts and face names are CP932 bytes. A font left at DEFAULT_CHARSET would read them in
    // the player's own code page (only a Japanese system gets them right), so a font whose face
    // or texts need more than ASCII says SHIFTJIS_CHARSET, which a Japanese system chooses for
    // DEFAULT_CHARSET anyway.
    // A first pass over the operations notes each font use (by its index in the reduction's
    // fonts) that a text needs Japanese for.
    void markJapaneseFonts() {
        constexpr std::uint8_t kDefaultCharset = 1;
        std::int32_t current = -1;
        forEachReducedOp(recording_, [&](const MetaOps& tables, const MetaOp& op) {
            if (op.kind == MetaOpKind::UseFont) current = op.a;
            if (op.kind != MetaOpKind::Text || current < 0) return true;
            const LogFont& f = tables.fonts[static_cast<std::size_t>(current)];
            if (f.charSet == kDefaultCharset &&
                (hasNonAscii(f.faceName) || hasNonAscii(recording_.texts[static_cast<std::size_t>(op.c)]))) {
                if (japaneseFonts_.size() <= static_cast<std::size_t>(current))
                    japaneseFonts_.resize(static_cast<std::size_t>(current) + 1, false);
                japaneseFonts_[static_cast<std::size_t>(current)] = true;
            }
            return true;
        });
    }

    void useFont(std::int32_t index) {
        constexpr std::uint8_t kShiftJisCharset = 128;
        LogFont f;  // without a font of its own the text takes the player's default
        if (index >= 0) {
            f = ops_->fonts[static_cast<std::size_t>(index)];
            if (static_cast<std::size_t>(index) < japaneseFonts_.size() &&
                japaneseFonts_[static_cast<std::size_t>(index)])
                f.charSet = kShiftJisCharset;
        }
        ObjectSlot taken = objects_.take(f);
        if (taken.create) {
            begin(kWmfCreateFontIndirect, 9 + 16);
            out_.i16(clamp(f.height * ky_));
            out_.i16(clamp(f.width * kx_));
            out_.i16(clamp(f.escapement));
            out_.i16(clamp(f.orientation));
            out_.i16(clamp(f.weight));
            out_.u8(f.italic ? 1 : 0);
            out_.u8(f.underline ? 1 : 0);
            out_.u8(f.strikeOut ? 1 : 0);
            out_.u8(f.charSet);
            out_.zeros(4);
            // A Japanese family by its English name, which the font mapper matches as well:
            // readers that copy the name's bytes into UTF-8 text choke on CP932.
            std::string face = truncateCp932(utf8ToCp932(englishFaceName(f.faceName)), 31);
            out_.append(reinterpret_cast<const std::uint8_t*>(face.data()), face.size());
            out_.zeros(32 - face.size());
        }
        select(taken.slot, MetaObjectKind::Font);
    }

    void moveIfNeeded() {
        if (wmfX_ == posX_ && wmfY_ == posY_) return;
        begin(kWmfMoveTo, 2);
        out_.i16(mapY(posY_));
        out_.i16(mapX(posX_));
        wmfX_ = posX_;
        wmfY_ = posY_;
    }

    // Each point is its own META_LINETO: readers draw a META_POLYLINE as an SVG polyline, which
    // they fill black by default.
    void linesTo(std::int32_t first, std::int32_t count) {
        const MetaPoint* p = ops_->points.data() + first;
        moveIfNeeded();
        for (std::int32_t i = 0; i < count; ++i) {
            begin(kWmfLineTo, 2);
            out_.i16(mapY(p[i].y));
            out_.i16(mapX(p[i].x));
        }
        posX_ = wmfX_ = p[count - 1].x;
        posY_ = wmfY_ = p[count - 1].y;
    }

    void shape(std::uint16_t function, const MetaOp& op) {
        begin(function, 4);
        out_.i16(mapY(op.d));
        out_.i16(mapX(op.c));
        out_.i16(mapY(op.b));
        out_.i16(mapX(op.a));
    }

    void text(const MetaOp& op) {
        if (!textStateWritten_) {
            begin(kWmfSetBkMode, 1);
            out_.u16(2);  // OPAQUE
            begin(kWmfSetBkColor, 2);
            out_.u32(rgbColor(255, 255, 255));
            begin(kWmfSetTextColor, 2);
            out_.u32(rgbColor(0, 0, 0));
            textStateWritten_ = true;
        }
        std::string bytes = truncateCp932(utf8ToCp932(recording_.texts[static_cast<std::size_t>(op.c)]), 32766);
        std::uint32_t stringWords = static_cast<std::uint32_t>((bytes.size() + 1) / 2);
        begin(kWmfTextOut, 1 + stringWords + 2);
        out_.u16(static_cast<std::uint16_t>(bytes.size()));
        out_.append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (bytes.size() % 2) out_.u8(0);
        out_.i16(mapY(op.b));
        out_.i16(mapX(op.a));
    }

    void writeOp(const MetaOp& op) {
        switch (op.kind) {
        case MetaOpKind::UsePen: usePen(ops_->pens[static_cast<std::size_t>(op.a)]); break;
        case MetaOpKind::UseBrush: useBrush(ops_->brushes[static_cast<std::size_t>(op.a)]); break;
        case MetaOpKind::UseFont: useFont(op.a); break;
        case MetaOpKind::MoveTo:
            posX_ = op.a;
            posY_ = op.b;
            break;
        case MetaOpKind::LinesTo: linesTo(op.a, op.b); break;
        case MetaOpKind::Rectangle: shape(kWmfRectangle, op); break;
        case MetaOpKind::Ellipse: shape(kWmfEllipse, op); break;
        case MetaOpKind::Text: text(op); break;
        default: break;  // the window of the metafile replaces the recording's mapping
        }
    }

    void writeHeaders() {
        ByteBuffer h;
        h.u32(kWmfPlaceableKey);
        h.u16(0);
        h.i16(0);
        h.i16(0);
        h.i16(clamp(xExt_));
        h.i16(clamp(yExt_));
        h.u16(1440);  // twips
        h.u32(0);
        std::uint16_t checksum = 0;
        for (std::size_t i = 0; i < 20; i += 2) checksum ^= h.readU16(i);
        h.u16(checksum);
        std::size_t metafileWords = (out_.size() - kWmfPlaceableSize) / 2;
        h.u16(1);  // a metafile in memory, as files carry it
        h.u16(9);
        h.u16(0x0300);
        h.u32(static_cast<std::uint32_t>(metafileWords));
        h.u16(static_cast<std::uint16_t>(objects_.size()));
        h.u32(maxRecordWords_);
        h.u16(0);
        std::copy(h.bytes().begin(), h.bytes().end(), out_.bytes().begin());
    }

    const Recording& recording_;
    const MetaOps* ops_ = nullptr;     // the reduction's tables during the operation being written
    std::vector<bool> japaneseFonts_;  // by font index of the reduction
    std::int32_t xExt_, yExt_;
    double kx_ = 1, ky_ = 1, originX_ = 0, originY_ = 0;
    ByteBuffer out_;
    std::uint32_t maxRecordWords_ = 0;
    MetaObjectTable objects_{0};
    std::int32_t posX_ = 0, posY_ = 0;
    std::int32_t wmfX_ = 0, wmfY_ = 0;
    bool textStateWritten_ = false;
    bool clamped_ = false;
};

}  // namespace

WmfResult writeWmf(const Recording& recording, std::int32_t xExtTwips, std::int32_t yExtTwips) {
    return WmfWriter(recording, xExtTwips, yExtTwips).write();
}

}  // namespace kelvaro
