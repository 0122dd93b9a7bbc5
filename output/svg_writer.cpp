// The SVG writer.
#include "output/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "output/metafile_ops.h"
#include "output/vector_page.h"
#include "output/xml_text.h"
#include "render/font_substitutes.h"
#include "render/pen_dashes.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// Walks the recording's reduced operations once, keeping pen, brush, position and font in
// `state_`, and writes SVG text into `out_`; one outer group carries the logical-to-pixel mapping,
// so every element inside is in logical units. When a piece writer is given, the buffer is handed
// over whenever it reaches kPiece bytes.
class SvgWriter {
public:
    SvgWriter(const Recording& recording, int widthPx, int heightPx, const std::optional<PageRect>& window,
              const TextMeasurer& measurer, const FilePieceWriter* write)
        : recording_(recording),
          measurer_(measurer),
          write_(write),
          widthPx_(std::max(widthPx, 1)),
          heightPx_(std::max(heightPx, 1)) {
        // Without a window, the frame is the whole page in pixels; the mapping gives the scale and
        // offset from logical units to pixels.
        const PageMapping m = mapWindowOnto(
            recording, window.value_or(PageRect{0, 0, static_cast<double>(widthPx_), static_cast<double>(heightPx_)}));
        scaleX_ = m.scaleX, scaleY_ = m.scaleY, offsetX_ = m.offsetX, offsetY_ = m.offsetY;
        // One device pixel in logical units: with 15 logical units a pixel, the scale is 1/15 and
        // pixelX_ is 15. The absolute value is taken because a scale can be negative when an axis
        // runs the other way.
        pixelX_ = 1 / std::abs(scaleX_);
        pixelY_ = 1 / std::abs(scaleY_);
        logicalPerRefPixel_ = m.logicalPerRefPixel;
    }

    std::string write() {
        // Streaming reserves one piece plus slack; building the whole string estimates about 40
        // bytes a record.
        out_.reserve(write_ ? kPiece + 4096 : 64 + recording_.records.size() * 40);
        out_ +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "version=\"1.1\" width=\"";
        whole(widthPx_);
        out_ += "\" height=\"";
        whole(heightPx_);
        out_ += "\" viewBox=\"0 0 ";
        whole(widthPx_);
        out_ += ' ';
        whole(heightPx_);
        out_ += "\">\n<title>Kelvaro</title>\n<g transform=\"matrix(";
        // Written exactly, not rounded to thousandths, so the mapping loses no precision.
        exact(scaleX_);
        out_ += " 0 0 ";
        exact(scaleY_);
        out_ += ' ';
        exact(offsetX_);
        out_ += ' ';
        exact(offsetY_);
        out_ += ")\">\n";
        forEachReducedOp(recording_, [this](const MetaOps& ops, const MetaOp& op) {
            // Operations that the draw state takes write nothing themselves.
            if (state_.take(ops, op)) return true;
            switch (op.kind) {
            case MetaOpKind::LinesTo: lines(ops, op.a, op.b); break;
            case MetaOpKind::Rectangle: rectangle(op); break;
            case MetaOpKind::Ellipse: ellipse(op); break;
            case MetaOpKind::Text: text(op); break;
            default: break;  // the mapping is in the outer transform
            }
            // Returning false stops the walk; that happens only when a flush at a full piece
            // fails.
            return !(write_ && out_.size() >= kPiece && !flush());
        });
        // After a failed piece the rest is dropped; failed() tells the caller.
        if (failed_) return std::string();
        // Any open pen group is closed before the outer group.
        closeGroup();
        out_ += "</g>\n</svg>\n";
        // When streaming, the tail goes out here and the returned string is empty, since flush
        // cleared it.
        if (write_ && !flush()) return std::string();
        return std::move(out_);
    }

    bool failed() const { return failed_; }

private:
    static constexpr std::size_t kPiece = 1 << 20;

    bool flush() {
        // The buffer is cleared even when the write fails; `failed_` holds this piece's outcome.
        failed_ = !(*write_)(out_);
        out_.clear();
        return !failed_;
    }

    void whole(std::int64_t v) {
        char buf[24];
        // to_chars writes no locale-dependent characters; 24 bytes hold any 64-bit integer with
        // its sign.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }

    void number(double v) {
        if (!std::isfinite(v)) v = 0;
        // Whole values as integers, the rest to a thousandth of a twip.
        const double rounded = std::round(v * 1000) / 1000;
        // The 9e15 bound keeps the cast to int64 within range and exact.
        if (rounded == std::round(rounded) && std::abs(rounded) < 9e15) {
            whole(static_cast<std::int64_t>(rounded));
            return;
        }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, rounded);
        out_.append(buf, r.ptr);
    }

    // The shortest text that reads back to the same double.
    void exact(double v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, std::isfinite(v) ? v : 0.0);
        out_.append(buf, r.ptr);
    }

    // Lower-case #rrggbb: red 255, green 128 and blue 0 give #ff8000.
    void colour(ColorRef c) {
        static const char hex[] = "0123456789abcdef";
        const int parts[3] = {redOf(c), greenOf(c), blueOf(c)};
        out_ += '#';
        for (int p : parts) {
            out_ += hex[p >> 4];
            out_ += hex[p & 15];
        }
    }

    void attribute(const char* name, double value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        number(value);
        out_ += '"';
    }

    // Every stroke property, so that an element never inherits one from the group around it.
    void strokeAttributes(const PenDef& pen) {
        paint(" stroke=\"", pen.style == PenStyle::Null, pen.color);
        if (pen.style == PenStyle::Null) return;
        // A pen 1 or less wide is drawn one device pixel wide at any scale, with its dash pattern
        // and butt caps; a wider pen is solid, never thinner than one pixel, with round caps and
        // joins.
        const bool thin = pen.width <= 1;
        attribute("stroke-width", thin ? pixelX_ : std::max(static_cast<double>(pen.width), pixelX_));
        if (thin) {
            std::vector<double> pattern = thinPenDashes(pen.style);
            if (pattern.empty()) {
                out_ += " stroke-dasharray=\"none\"";
            } else {
                out_ += " stroke-dasharray=\"";
                for (std::size_t i = 0; i < pattern.size(); ++i) {
                    if (i) out_ += ' ';
                    // A dash of 3 reference pixels at 15 logical units per reference pixel is
                    // written as 45, but never less than one device pixel.
                    number(std::max(pattern[i] * logicalPerRefPixel_, pixelX_));
                }
                out_ += '"';
            }
            out_ += " stroke-linecap=\"butt\" stroke-linejoin=\"miter\"";
        } else {
            out_ += " stroke-dasharray=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        }
    }

    void fillAttribute(const BrushDef& brush) { paint(" fill=\"", brush.style == BrushStyle::Null, brush.color); }

    void paint(const char* attributeStart, bool none, ColorRef c) {
        out_ += attributeStart;
        if (none) out_ += "none";
        else colour(c);
        out_ += '"';
    }

    void closeGroup() {
        if (!groupOpen_) return;
        out_ += "</g>\n";
        groupOpen_ = false;
    }

    void lines(const MetaOps& ops, std::int32_t first, std::int32_t count) {
        if (count <= 0) return;
        // Consecutive line runs with the same pen share one group carrying the stroke; a different
        // pen closes that group and opens another.
        if (!groupOpen_ || !samePen(groupPen_, state_.pen)) {
            closeGroup();
            out_ += "<g fill=\"none\"";
            strokeAttributes(state_.pen);
            out_ += ">\n";
            groupOpen_ = true;
            groupPen_ = state_.pen;
        }
        // The path starts at the current position and uses relative segments: from (100, 200) to a
        // point at (150, 180) it writes 50 -20.
        out_ += "<path d=\"M";
        whole(state_.posX);
        out_ += ' ';
        whole(state_.posY);
        out_ += 'l';
        for (std::int32_t i = 0; i < count; ++i) {
            const MetaPoint& p = ops.points[static_cast<std::size_t>(first + i)];
            if (i) out_ += ' ';
            whole(static_cast<std::int64_t>(p.x) - state_.posX);
            out_ += ' ';
            whole(static_cast<std::int64_t>(p.y) - state_.posY);
            // The position moves to each point, so the next run starts where this one ended.
            state_.posX = p.x;
            state_.posY = p.y;
        }
        out_ += "\"/>\n";
    }

    struct Area {
        double left, top, width, height;
    };
    // A GDI rectangle, right and bottom exclusive, with its outline running through the outermost
    // pixels of the covered area (the playback's rule).
    Area outlineArea(const MetaOp& op) const {
        const double left = std::min(op.a, op.c), right = std::max(op.a, op.c);
        const double top = std::min(op.b, op.d), bottom = std::max(op.b, op.d);
        const double hx = pixelX_ / 2, hy = pixelY_ / 2;
        return Area{left + hx, top + hy, std::max(right - left - 2 * hx, 0.0), std::max(bottom - top - 2 * hy, 0.0)};
    }

    void rectangle(const MetaOp& op) {
        const bool outlined = state_.pen.style != PenStyle::Null;
        Area area = outlineArea(op);
        // Without an outline, the fill covers the whole rectangle without the inset.
        if (!outlined) {
            area = Area{static_cast<double>(std::min(op.a, op.c)), static_cast<double>(std::min(op.b, op.d)),
                        std::abs(static_cast<double>(op.c) - op.a), std::abs(static_cast<double>(op.d) - op.b)};
        }
        // A rectangle can sit inside an open pen group; its own fill and stroke attributes
        // override the group's.
        out_ += "<rect";
        attribute("x", area.left);
        attribute("y", area.top);
        attribute("width", area.width);
        attribute("height", area.height);
        fillAttribute(state_.brush);
        strokeAttributes(state_.pen);
        out_ += "/>\n";
    }

    // Each ellipse shape (size, pen, brush) is one definition, placed at its rectangle's corner.
    using ShapeKey = std::tuple<std::int64_t, std::int64_t, int, int, ColorRef, int, ColorRef>;

    void ellipse(const MetaOp& op) {
        const std::int64_t width = std::abs(static_cast<std::int64_t>(op.c) - op.a);
        const std::int64_t height = std::abs(static_cast<std::int64_t>(op.d) - op.b);
        // Keyed on the normalized pen and brush, so states that normalize alike share one
        // definition.
        const PenDef pen = normalizedPen(state_.pen);
        const BrushDef brush = normalizedBrush(state_.brush);
        const ShapeKey key{width,      height,    static_cast<int>(pen.style),
                           pen.width,  pen.color, static_cast<int>(brush.style),
                           brush.color};
        auto found = shapes_.find(key);
        if (found == shapes_.end()) {
            // Ids follow first use: 0, 1, 2 and so on.
            const int id = static_cast<int>(shapes_.size());
            found = shapes_.emplace(key, id).first;
            // The definition is drawn as if its rectangle started at 0, 0, so the use element's x
            // and y move it to the real corner.
            const Area area = outlineArea(
                MetaOp{MetaOpKind::Ellipse, 0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)});
            out_ += "<defs><ellipse id=\"e";
            whole(static_cast<std::int64_t>(id));
            out_ += '"';
            attribute("cx", area.left + area.width / 2);
            attribute("cy", area.top + area.height / 2);
            attribute("rx", area.width / 2);
            attribute("ry", area.height / 2);
            // The definition's fill and stroke come from the ellipse that first used it.
            fillAttribute(state_.brush);
            strokeAttributes(state_.pen);
            out_ += "/></defs>\n";
        }
        out_ += "<use xlink:href=\"#e";
        whole(static_cast<std::int64_t>(found->second));
        out_ += "\" x=\"";
        whole(static_cast<std::int64_t>(std::min(op.a, op.c)));
        out_ += "\" y=\"";
        whole(static_cast<std::int64_t>(std::min(op.b, op.d)));
        out_ += "\"/>\n";
    }

    // The font as attributes naming the one face we draw with, and again as the CSS shorthand with
    // the face asked for and its stand-ins: viewers that take a family list read the shorthand,
    // and those that take the attribute as one family name (QtSvg) ignore the shorthand.
    void fontAttributes(const LogFont& font, double emHeight) {
        std::string name = font.faceName;
        // A leading '@' is dropped before the substitutes are looked up.
        if (!name.empty() && name[0] == '@') name.erase(0, 1);
        std::vector<std::string> families;
        const std::vector<std::string>& substitutes = fontSubstitutes(name);
        if (!substitutes.empty()) families.push_back(substitutes.front());
        if (!name.empty()) families.push_back(name);
        for (std::size_t i = 1; i < substitutes.size(); ++i) families.push_back(substitutes[i]);
        if (std::find(families.begin(), families.end(), "IPAPGothic") == families.end())
            families.push_back("IPAPGothic");
        // Weight 600 or more is written as bold.
        const bool bold = font.weight >= 600;
        out_ += " font-family=\"";
        appendXmlEscaped(out_, families.front());
        out_ += '"';
        attribute("font-size", emHeight);
        if (bold) out_ += " font-weight=\"bold\"";
        if (font.italic) out_ += " font-style=\"italic\"";
        out_ += " style=\"font:";
        if (font.italic) out_ += "italic ";
        if (bold) out_ += "bold ";
        number(emHeight);
        out_ += "px ";
        for (const std::string& f : families) {
            out_ += '\'';
            std::string quoted;
            for (char c : f)
                if (c != '\'' && c != '\\') quoted += c;
            appendXmlEscaped(out_, quoted);
            out_ += "',";
        }
        out_ += "sans-serif\"";
    }

    void text(const MetaOp& op) {
        // op.c is the text's index into the recording's texts.
        const std::string& utf8 = recording_.texts[static_cast<std::size_t>(op.c)];
        // The font scaled by logical units per reference pixel, as the measurer is then asked
        // about it.
        const LogFont font = state_.textFont(logicalPerRefPixel_);
        const FontLineMetrics metrics = measurer_.lineMetrics(font);
        const double width = measurer_.measure(font, utf8).width;
        const double stretch = fontStretch(measurer_, font);
        // Text is its own group, so any pen group is closed first.
        closeGroup();
        out_ += "<g transform=\"translate(";
        whole(static_cast<std::int64_t>(op.a));
        out_ += ' ';
        whole(static_cast<std::int64_t>(op.b));
        out_ += ')';
        if (font.escapement != 0) {
            out_ += " rotate(";
            // Escapement is in tenths of a degree, counter-clockwise; SVG rotates clockwise with y
            // down, so 900 becomes rotate(-90).
            number(-font.escapement / 10.0);
            out_ += ')';
        }
        out_ += "\">\n<rect";
        // A white box the text's width and line height behind it, drawn in the same rotated frame.
        attribute("width", width);
        attribute("height", metrics.ascent + metrics.descent);
        out_ += " fill=\"#ffffff\" stroke=\"none\"/>\n<text xml:space=\"preserve\"";
        // The stretch scales only the text horizontally; the box already has the measured width.
        if (stretch != 1) {
            out_ += " transform=\"scale(";
            number(stretch);
            out_ += " 1)\"";
        }
        // The baseline sits one ascent down, so the top of the line box is at the operation's
        // point.
        attribute("y", metrics.ascent);
        fontAttributes(font, metrics.emHeight);
        if (font.underline || font.strikeOut) {
            out_ += " text-decoration=\"";
            if (font.underline) out_ += "underline";
            if (font.underline && font.strikeOut) out_ += ' ';
            if (font.strikeOut) out_ += "line-through";
            out_ += '"';
        }
        out_ += " fill=\"#000000\" stroke=\"none\">";
        appendXmlEscaped(out_, utf8);
        out_ += "</text>\n</g>\n";
    }

    const Recording& recording_;
    const TextMeasurer& measurer_;
    const FilePieceWriter* write_;
    // Set by a failed piece write; once set, the walk stops.
    bool failed_ = false;
    int widthPx_, heightPx_;
    double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    double pixelX_ = 1, pixelY_ = 1;  // one pixel in logical units: the thinnest line
    double logicalPerRefPixel_ = 1;
    std::string out_;
    VectorDrawState state_;
    // Whether a line group is open and the pen it was opened for.
    bool groupOpen_ = false;
    PenDef groupPen_;
    // Ellipse definitions already written, by shape, with their ids.
    std::map<ShapeKey, int> shapes_;
};

}  // namespace

// The whole document as one string; the frame is the full pixel page.
std::string writeSvg(const Recording& recording, int widthPx, int heightPx, const TextMeasurer& measurer) {
    return SvgWriter(recording, widthPx, heightPx, std::nullopt, measurer, nullptr).write();
}

bool writeSvg(const Recording& recording, int widthPx, int heightPx, const TextMeasurer& measurer,
              const FilePieceWriter& write) {
    // Streamed to `write`; the returned string is empty, so the outcome comes from failed().
    SvgWriter writer(recording, widthPx, heightPx, std::nullopt, measurer, &write);
    writer.write();
    return !writer.failed();
}

bool writeSvg(const Recording& recording, int widthPx, int heightPx, const PageRect& window,
              const TextMeasurer& measurer, const FilePieceWriter& write) {
    // As above, with the recording's frame mapped onto `window` rather than the whole page.
    SvgWriter writer(recording, widthPx, heightPx, window, measurer, &write);
    writer.write();
    return !writer.failed();
}

}  // namespace kelvaro
