// The content streams of PDF pages, written by hand from the recording.
#include "output/pdf_content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "output/deflater.h"
#include "output/metafile_ops.h"
#include "output/pdf_fonts.h"
#include "output/pdf_numbers.h"
#include "output/vector_page.h"
#include "render/pen_dashes.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The slant FreeType gives a face that has no italic, which the playback shows.
constexpr double kSyntheticSlant = 0.2126;
// FreeType's emboldening widens each outline by a 24th of the em, which a stroke of that width
// around the filled glyph gives.
constexpr double kSyntheticBoldStroke = 1.0 / 24;
// Markers placed relative to the one before keep their numbers short; the state is set anew this
// often so that viewers that add up the moves in single precision do not drift.
constexpr int kMarkersPerOrigin = 256;

// A content stream compressed in pieces as it is written.
class DeflatedStream {
public:
    // Callers append to this buffer directly. flushIfLarge compresses it once it reaches
    // Deflater::kPiece bytes.
    std::string& text() { return pending_; }
    void flushIfLarge() {
        if (pending_.size() >= Deflater::kPiece) deflatePending(false);
    }
    // Compresses the rest with the finishing flag set. Callers must check ok() afterwards, since a
    // failure leaves the output incomplete.
    std::string finish() {
        deflatePending(true);
        return std::move(out_);
    }
    bool ok() const { return deflater_.ok(); }

private:
    void deflatePending(bool finish) {
        // After a failure nothing more is compressed.
        if (!deflater_.ok()) return;
        deflater_.deflate(pending_.data(), pending_.size(), finish, [this](const std::uint8_t* data, std::size_t size) {
            out_.append(reinterpret_cast<const char*>(data), size);
        });
        pending_.clear();
    }

    Deflater deflater_;
    std::string pending_;
    std::string out_;
};

}  // namespace

// One writer serves every page of a file. forms_ grows across pages, and its size keeps the names
// E0, E1 and so on unique, while formIndex_ is cleared for each page.
class PdfContent::PageWriter {
public:
    PageWriter(const TextMeasurer& measurer, PdfFonts& fonts) : measurer_(measurer), fonts_(fonts) {}

    // The page's content, compressed; nothing when it cannot be compressed.
    std::optional<std::string> write(const Recording& recording, const PdfPage& page) {
        recording_ = &recording;
        page_ = page;
        // Without a window, the recording maps onto the whole page.
        const PageMapping m =
            mapWindowOnto(recording, page.window.value_or(PageRect{0, 0, page.widthTwips, page.heightTwips}));
        scaleX_ = m.scaleX, scaleY_ = m.scaleY, offsetX_ = m.offsetX, offsetY_ = m.offsetY;
        // pixelX_ and pixelY_ are one device pixel in logical units, whatever the sign of the
        // scale. A 15-twip pixel at 2 twips per unit gives 7.5 units. A pixelTwips of 0 or less
        // falls back to 1.2.
        const double pixel = page.pixelTwips > 0 ? page.pixelTwips : 1.2;
        pixelX_ = pixel / std::abs(scaleX_);
        pixelY_ = pixel / std::abs(scaleY_);
        logicalPerRefPixel_ = m.logicalPerRefPixel;
        // Each page starts from the default graphics state; its forms are drawn for its pixel.
        content_ = std::make_unique<DeflatedStream>();
        state_ = VectorDrawState();
        originX_ = originY_ = 0;
        markersAtOrigin_ = 0;
        strokeKnown_ = fillKnown_ = false;
        formIndex_.clear();
        // Fails before anything is written when the deflater could not start.
        if (!content_->ok()) return std::nullopt;

        std::string& c = content_->text();
        // Logical units of the recording, y downward, onto the page in points.
        c += "q ";
        // Maps logical units to points. The y scale is negated and the page height added because
        // PDF's y runs upward.
        appendPdfNumber(c, scaleX_ * kPointsPerTwip);
        c += " 0 0 ";
        appendPdfNumber(c, -scaleY_ * kPointsPerTwip);
        c += ' ';
        appendPdfNumber(c, offsetX_ * kPointsPerTwip);
        c += ' ';
        appendPdfNumber(c, (page_.heightTwips - offsetY_) * kPointsPerTwip);
        // The inner q is the state that ellipse() returns to with "Q q". The outer transform stays
        // in effect beneath it.
        c += " cm\nq\n";
        forEachReducedOp(recording, [this](const MetaOps& ops, const MetaOp& op) {
            // An op that state_.take reports as taken only updates the drawing state and writes
            // nothing here.
            if (state_.take(ops, op)) return true;
            switch (op.kind) {
            case MetaOpKind::LinesTo: lines(ops, op.a, op.b); break;
            case MetaOpKind::Rectangle: rectangle(op); break;
            case MetaOpKind::Ellipse: ellipse(op); break;
            case MetaOpKind::Text: text(op); break;
            default: break;  // the mapping is in the page's transform
            }
            // Flushing after each op keeps the uncompressed text near one piece in size.
            content_->flushIfLarge();
            return true;
        });
        // Closes the inner and the outer save.
        c += "Q\nQ\n";
        std::string compressed = content_->finish();
        if (!content_->ok()) return std::nullopt;
        return compressed;
    }

    const std::vector<PdfForm>& forms() const { return forms_; }

private:
    // ----- graphics state, set only when it changes

    struct StrokeState {
        // strokeFor always fills in every field, so these defaults never reach the stream. The
        // first write is full because strokeKnown_ is false.
        ColorRef colour = 0;
        double width = -1;
        int dashStyle = -1;
        bool wide = false;
        bool operator==(const StrokeState& o) const {
            return colour == o.colour && width == o.width && dashStyle == o.dashStyle && wide == o.wide;
        }
    };

    // A pen of width 0 or 1 is one pixel wide and keeps its dash style. A wider pen is solid and
    // at least one pixel wide. With a pixel of 7.5, width 3 becomes 7.5 and width 20 stays 20.
    StrokeState strokeFor(const PenDef& pen) const {
        const bool thin = pen.width <= 1;
        StrokeState s;
        s.colour = pen.color;
        s.width = thin ? pixelX_ : std::max(static_cast<double>(pen.width), pixelX_);
        s.dashStyle = thin ? static_cast<int>(pen.style) : 0;
        s.wide = !thin;
        return s;
    }

    void appendColour(std::string& out, ColorRef c, const char* op) const {
        // Each channel is scaled to 0 to 1, so 128 becomes 128/255.
        const int parts[3] = {redOf(c), greenOf(c), blueOf(c)};
        for (int p : parts) {
            appendPdfNumber(out, p / 255.0);
            out += ' ';
        }
        out += op;
        out += '\n';
    }

    // Stroke colour, width, dashes, caps and joins of a pen.
    void appendStroke(std::string& out, const StrokeState& s, const StrokeState* current) const {
        // With no current state every part is written. Otherwise only the parts that differ are.
        if (!current || current->colour != s.colour) appendColour(out, s.colour, "RG");
        if (!current || current->width != s.width) {
            appendPdfNumber(out, s.width);
            out += " w\n";
        }
        if (!current || current->dashStyle != s.dashStyle) {
            out += '[';
            const std::vector<double> pattern = thinPenDashes(static_cast<PenStyle>(s.dashStyle));
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                if (i) out += ' ';
                // The pattern is scaled from reference pixels to logical units, with no dash or
                // gap shorter than one pixel. An empty pattern writes "[] 0 d", a solid line.
                appendPdfNumber(out, std::max(pattern[i] * logicalPerRefPixel_, pixelX_));
            }
            out += "] 0 d\n";
        }
        // Wide pens get round caps and joins (1). Thin pens get butt caps and miter joins (0).
        if (!current || current->wide != s.wide) out += s.wide ? "1 J 1 j\n" : "0 J 0 j\n";
    }

    void useStroke(const PenDef& pen) {
        const StrokeState s = strokeFor(pen);
        // stroke_ holds what the stream has set since the last reset of the graphics state.
        if (strokeKnown_ && s == stroke_) return;
        appendStroke(content_->text(), s, strokeKnown_ ? &stroke_ : nullptr);
        stroke_ = s;
        strokeKnown_ = true;
    }

    void useFill(ColorRef colour) {
        if (fillKnown_ && fill_ == colour) return;
        appendColour(content_->text(), colour, "rg");
        fill_ = colour;
        fillKnown_ = true;
    }

    // ----- coordinates relative to the origin of the last marker

    void point(std::string& out, double x, double y) const {
        // Coordinates are relative to the origin because each ellipse's translation stays in the
        // current transform. Every later path must subtract that origin.
        appendPdfNumber(out, x - originX_);
        out += ' ';
        appendPdfNumber(out, y - originY_);
    }

    void lines(const MetaOps& ops, std::int32_t first, std::int32_t count) {
        // The path starts at the position held by state_ and moves it to each point in turn, as
        // the player would.
        if (count <= 0) return;
        useStroke(state_.pen);
        std::string& c = content_->text();
        point(c, static_cast<double>(state_.posX), static_cast<double>(state_.posY));
        c += " m";
        for (std::int32_t i = 0; i < count; ++i) {
            const MetaPoint& p = ops.points[static_cast<std::size_t>(first + i)];
            c += ' ';
            point(c, p.x, p.y);
            c += " l";
            state_.posX = p.x;
            state_.posY = p.y;
        }
        c += " S\n";
    }

    struct Area {
        double left, top, width, height;
    };
    static Area coveredArea(const MetaOp& op) {
        // Corners come in either order. (10,40,30,20) gives left 10, top 20, width 20, height 20.
        const double left = std::min(op.a, op.c), right = std::max(op.a, op.c);
        const double top = std::min(op.b, op.d), bottom = std::max(op.b, op.d);
        return Area{left, top, right - left, bottom - top};
    }
    // The outline runs through the outermost pixels of the covered area, as the playback draws it.
    Area outlineArea(const Area& a) const {
        // Moves half a pixel in from each side and clamps the size at 0. Width 20 with a 7.5 pixel
        // gives left+3.75 and width 12.5.
        const double hx = pixelX_ / 2, hy = pixelY_ / 2;
        return Area{a.left + hx, a.top + hy, std::max(a.width - 2 * hx, 0.0), std::max(a.height - 2 * hy, 0.0)};
    }

    void rect(std::string& out, const Area& a) const {
        point(out, a.left, a.top);
        out += ' ';
        appendPdfNumber(out, a.width);
        out += ' ';
        appendPdfNumber(out, a.height);
        out += " re";
    }

    void rectangle(const MetaOp& op) {
        const Area area = coveredArea(op);
        std::string& c = content_->text();
        // The fill covers the whole area and is drawn before the outline, so the outline lies on
        // top.
        if (state_.brush.style != BrushStyle::Null) {
            useFill(state_.brush.color);
            rect(c, area);
            c += " f\n";
        }
        if (state_.pen.style == PenStyle::Null) return;
        useStroke(state_.pen);
        rect(c, outlineArea(area));
        c += " S\n";
    }

    // ----- ellipses: one Form XObject per shape

    using Form = PdfForm;
    using ShapeKey = std::tuple<std::int64_t, std::int64_t, int, int, ColorRef, int, ColorRef>;

    static void ellipsePath(std::string& out, const Area& a) {
        // Four cubic arcs; the control points at 0.5523 of the radius.
        constexpr double k = 0.5522847498;
        // Coordinates are absolute here, because the form has its own space with its origin at the
        // area's top left.
        const double rx = a.width / 2, ry = a.height / 2;
        const double cx = a.left + rx, cy = a.top + ry;
        auto pt = [&out](double x, double y) {
            appendPdfNumber(out, x);
            out += ' ';
            appendPdfNumber(out, y);
            out += ' ';
        };
        pt(cx + rx, cy);
        out += "m ";
        pt(cx + rx, cy + k * ry), pt(cx + k * rx, cy + ry), pt(cx, cy + ry);
        out += "c ";
        pt(cx - k * rx, cy + ry), pt(cx - rx, cy + k * ry), pt(cx - rx, cy);
        out += "c ";
        pt(cx - rx, cy - k * ry), pt(cx - k * rx, cy - ry), pt(cx, cy - ry);
        out += "c ";
        pt(cx + k * rx, cy - ry), pt(cx + rx, cy - k * ry), pt(cx + rx, cy);
        out += "c h";
    }

    const Form& formFor(std::int64_t width, std::int64_t height) {
        // The key uses normalized values, so shapes whose pens differ only between widths 0 and 1
        // share one form.
        const PenDef pen = normalizedPen(state_.pen);
        const BrushDef brush = normalizedBrush(state_.brush);
        const ShapeKey key{width,      height,    static_cast<int>(pen.style),
                           pen.width,  pen.color, static_cast<int>(brush.style),
                           brush.color};
        auto found = formIndex_.find(key);
        if (found != formIndex_.end()) return forms_[found->second];
        Form form;
        form.name = "E" + std::to_string(forms_.size());
        const Area covered{0, 0, static_cast<double>(width), static_cast<double>(height)};
        const bool filled = brush.style != BrushStyle::Null, outlined = pen.style != PenStyle::Null;
        const Area path = outlined ? outlineArea(covered) : covered;
        if (filled) appendColour(form.content, brush.color, "rg");
        // The bounding box grows by the stroke width plus one unit. A 20-wide shape with a 7.5
        // stroke gets a box from -8.5 to 28.5.
        double margin = 1;
        if (outlined) {
            const StrokeState s = strokeFor(pen);
            appendStroke(form.content, s, nullptr);
            margin += s.width;
        }
        ellipsePath(form.content, path);
        // B fills, then strokes, the same path.
        form.content += filled && outlined ? " B\n" : filled ? " f\n" : " S\n";
        form.bbox[0] = -margin;
        form.bbox[1] = -margin;
        form.bbox[2] = static_cast<double>(width) + margin;
        form.bbox[3] = static_cast<double>(height) + margin;
        formIndex_.emplace(key, forms_.size());
        forms_.push_back(std::move(form));
        // The reference points into forms_ and becomes invalid at the next push_back, so it is
        // used at once.
        return forms_.back();
    }

    void ellipse(const MetaOp& op) {
        const Area area = coveredArea(op);
        const Form& form = formFor(static_cast<std::int64_t>(area.width), static_cast<std::int64_t>(area.height));
        std::string& c = content_->text();
        // Translations add up, so every 256 markers the transform goes back to the page's. Q
        // restores the saved colours and widths, which is why both known flags reset.
        if (markersAtOrigin_ >= kMarkersPerOrigin) {
            // Back to the page's transform; the state set since is gone with it.
            c += "Q q\n";
            originX_ = originY_ = 0;
            markersAtOrigin_ = 0;
            strokeKnown_ = fillKnown_ = false;
        }
        c += "1 0 0 1 ";
        point(c, area.left, area.top);
        c += " cm /";
        c += form.name;
        c += " Do\n";
        // The next marker and every later path are placed relative to this corner.
        originX_ = area.left;
        originY_ = area.top;
        ++markersAtOrigin_;
    }

    // ----- texts

    void text(const MetaOp& op) {
        // The reduction only passes texts whose index is in range and whose string is not empty.
        const std::string& utf8 = recording_->texts[static_cast<std::size_t>(op.c)];
        const LogFont font = state_.textFont(logicalPerRefPixel_);
        const FontLineMetrics metrics = measurer_.lineMetrics(font);
        const double width = measurer_.measure(font, utf8).width;
        const double stretch = fontStretch(measurer_, font);
        std::string& c = content_->text();
        c += "q ";
        // The escapement is in tenths of a degree and is negated because y runs downward. 900
        // turns the text by -90 degrees. Multiples of 3600 use the exact identity.
        const double angle = -font.escapement / 10.0 * kPi / 180.0;
        const double cosA = std::abs(font.escapement) % 3600 == 0 ? 1 : std::cos(angle);
        const double sinA = std::abs(font.escapement) % 3600 == 0 ? 0 : std::sin(angle);
        appendPdfNumber(c, cosA);
        c += ' ';
        appendPdfNumber(c, sinA);
        c += ' ';
        appendPdfNumber(c, -sinA);
        c += ' ';
        appendPdfNumber(c, cosA);
        c += ' ';
        point(c, op.a, op.b);
        // The white cell starts at the text's top left, as wide as the measured text and as tall
        // as ascent plus descent.
        c += " cm\n1 1 1 rg 0 0 ";
        appendPdfNumber(c, width);
        c += ' ';
        appendPdfNumber(c, metrics.ascent + metrics.descent);
        c += " re f\n";

        PdfFontProgram program;
        EmbeddedFont* embedded = fonts_.embeddedFontFor(font, program);
        // Without an embedded font, only the white cell is drawn.
        if (embedded) {
            std::vector<std::uint32_t> glyphs = fonts_.shape(*embedded, utf8);
            const double em = metrics.emHeight;
            c += "0 g\n";
            if (program.syntheticBold) {
                // Render mode 2 fills and strokes the glyphs in black. The cap, join and dash are
                // reset so the current pen cannot change the glyph outlines.
                c += "0 G 2 Tr ";
                appendPdfNumber(c, em * kSyntheticBoldStroke);
                c += " w 0 J 0 j [] 0 d\n";
            }
            c += "BT /";
            c += embedded->resourceName;
            // The font is set at size 1, and Tm does the scaling. It applies the em times the
            // stretch across, the slant as a shear, and -em to undo the downward y. The ascent
            // drops the baseline from the cell's top, so em 12 gives "12 0 0 -12 0 ascent".
            c += " 1 Tf ";
            appendPdfNumber(c, em * stretch);
            c += " 0 ";
            appendPdfNumber(c, program.syntheticItalic ? em * kSyntheticSlant : 0.0);
            c += ' ';
            appendPdfNumber(c, -em);
            c += " 0 ";
            appendPdfNumber(c, metrics.ascent);
            c += " Tm <";
            static const char hex[] = "0123456789ABCDEF";
            // Each glyph is written as four hex digits from its low 16 bits.
            for (std::uint32_t g : glyphs)
                for (int shift = 12; shift >= 0; shift -= 4) c += hex[(g >> shift) & 15];
            c += "> Tj ET\n";
        }
        c += "Q\n";
        // After each text, the next fill writes its colour again.
        fillKnown_ = false;
    }

    // The glyphs of the text as the font lays it out without kerning, noting each glyph's

    const TextMeasurer& measurer_;
    PdfFonts& fonts_;
    const Recording* recording_ = nullptr;
    PdfPage page_;
    double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    double pixelX_ = 1, pixelY_ = 1;
    double logicalPerRefPixel_ = 1;
    std::unique_ptr<DeflatedStream> content_;
    VectorDrawState state_;
    double originX_ = 0, originY_ = 0;
    int markersAtOrigin_ = 0;
    StrokeState stroke_;
    bool strokeKnown_ = false;
    ColorRef fill_ = 0;
    bool fillKnown_ = false;
    std::vector<Form> forms_;
    std::map<ShapeKey, std::size_t> formIndex_;
};

PdfContent::PdfContent(const TextMeasurer& measurer, PdfFonts& fonts)
    : writer_(std::make_unique<PageWriter>(measurer, fonts)) {}

PdfContent::~PdfContent() = default;

std::optional<std::string> PdfContent::write(const Recording& recording, const PdfPage& page) {
    return writer_->write(recording, page);
}

// Covers every page written so far through this object.
const std::vector<PdfForm>& PdfContent::forms() const { return writer_->forms(); }

}  // namespace kelvaro
