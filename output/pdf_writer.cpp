// The PDF writer: content stream and fonts by hand, the file's object structure through qpdf.
#include "output/pdf_writer.h"

// qpdf's smart pointers as std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include <hb-subset.h>
#include <hb.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "document/text_encoding.h"
#include "output/metafile_ops.h"
#include "output/vector_page.h"
#include "render/pen_dashes.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

constexpr double kPointsPerTwip = 1.0 / 20;
constexpr double kPi = 3.14159265358979323846;
// The slant FreeType gives a face that has no italic, which the playback shows.
constexpr double kSyntheticSlant = 0.2126;
// FreeType's emboldening widens each outline by a 24th of the em, which a stroke of that width
// around the filled glyph gives.
constexpr double kSyntheticBoldStroke = 1.0 / 24;
// Markers placed relative to the one before keep their numbers short; the state is set anew this
// often so that viewers that add up the moves in single precision do not drift.
constexpr int kMarkersPerOrigin = 256;

// Text of numbers for content streams.
void appendInt(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    const double rounded = std::round(v * 1000) / 1000;
    if (rounded == std::round(rounded) && std::abs(rounded) < 9e15) {
        appendInt(out, static_cast<std::int64_t>(rounded));
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
    std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    while (!text.empty() && text.back() == '0') text.remove_suffix(1);
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    out.append(text);
}

// A content stream compressed in pieces as it is written, at zlib's fastest level.
class DeflatedStream {
public:
    DeflatedStream() {
        zs_.zalloc = Z_NULL;
        zs_.zfree = Z_NULL;
        zs_.opaque = Z_NULL;
        ok_ = deflateInit(&zs_, 1) == Z_OK;
    }
    ~DeflatedStream() { deflateEnd(&zs_); }
    DeflatedStream(const DeflatedStream&) = delete;
    DeflatedStream& operator=(const DeflatedStream&) = delete;

    std::string& text() { return pending_; }
    void flushIfLarge() {
        if (pending_.size() >= kPiece) deflatePending(Z_NO_FLUSH);
    }
    std::string finish() {
        deflatePending(Z_FINISH);
        return std::move(out_);
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kPiece = 1 << 16;

    void deflatePending(int flush) {
        if (!ok_) return;
        zs_.next_in = reinterpret_cast<Bytef*>(pending_.data());
        zs_.avail_in = static_cast<uInt>(pending_.size());
        int status = Z_OK;
        do {
            const std::size_t before = out_.size();
            out_.resize(before + kPiece);
            zs_.next_out = reinterpret_cast<Bytef*>(out_.data() + before);
            zs_.avail_out = static_cast<uInt>(kPiece);
            status = deflate(&zs_, flush);
            out_.resize(before + kPiece - zs_.avail_out);
            if (status == Z_STREAM_ERROR) {
                ok_ = false;
                break;
            }
        } while (zs_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        pending_.clear();
    }

    z_stream zs_{};
    bool ok_ = false;
    std::string pending_;
    std::string out_;
};

// One font program embedded as a CID-keyed TrueType subset: the glyphs the texts use, their
// widths, and what each stands for.
struct EmbeddedFont {
    std::string resourceName;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    unsigned upem = 1000;
    std::map<std::uint32_t, std::u32string> glyphText;  // glyph id to the characters it shows
    std::map<std::uint32_t, std::int32_t> advances;     // glyph id to its advance in font units

    EmbeddedFont() = default;
    EmbeddedFont(const EmbeddedFont&) = delete;
    EmbeddedFont& operator=(const EmbeddedFont&) = delete;
    ~EmbeddedFont() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
    }
};

void appendUtf16Hex(std::string& out, const std::u32string& text) {
    static const char hex[] = "0123456789ABCDEF";
    for (char16_t unit : encodeUtf16(text))
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 15];
}

std::int16_t readI16(const char* data) {
    return static_cast<std::int16_t>((static_cast<unsigned char>(data[0]) << 8) | static_cast<unsigned char>(data[1]));
}

class PdfWriter {
public:
    PdfWriter(const TextMeasurer& measurer, const PdfFontSource& fonts) : measurer_(measurer), fonts_(fonts) {}

    // Writes the page's content; false when it cannot be compressed.
    bool addPage(const Recording& recording, const PdfPage& page) {
        recording_ = &recording;
        page_ = page;
        const PageMapping m = mapWindowOnto(recording, page.window.value_or(PageRect{0, 0, page.widthTwips, page.heightTwips}));
        scaleX_ = m.scaleX, scaleY_ = m.scaleY, offsetX_ = m.offsetX, offsetY_ = m.offsetY;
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
        if (!content_->ok()) return false;

        std::string& c = content_->text();
        // Logical units of the recording, y downward, onto the page in points.
        c += "q ";
        appendNumber(c, scaleX_ * kPointsPerTwip);
        c += " 0 0 ";
        appendNumber(c, -scaleY_ * kPointsPerTwip);
        c += ' ';
        appendNumber(c, offsetX_ * kPointsPerTwip);
        c += ' ';
        appendNumber(c, (page_.heightTwips - offsetY_) * kPointsPerTwip);
        c += " cm\nq\n";
        forEachReducedOp(recording, [this](const MetaOps& ops, const MetaOp& op) {
            if (state_.take(ops, op)) return true;
            switch (op.kind) {
            case MetaOpKind::LinesTo: lines(ops, op.a, op.b); break;
            case MetaOpKind::Rectangle: rectangle(op); break;
            case MetaOpKind::Ellipse: ellipse(op); break;
            case MetaOpKind::Text: text(op); break;
            default: break;  // the mapping is in the page's transform
            }
            content_->flushIfLarge();
            return true;
        });
        c += "Q\nQ\n";
        std::string compressed = content_->finish();
        if (!content_->ok()) return false;
        pages_.push_back(WrittenPage{page_, std::move(compressed)});
        return true;
    }

    // The file of the pages added.
    std::string assemble() {
        QPDF pdf;
        pdf.emptyPDF();

        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        for (const Form& form : forms_) {
            QPDFObjectHandle stream = pdf.newStream(form.content);
            QPDFObjectHandle dict = stream.getDict();
            dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
            dict.replaceKey("/BBox", realArray({form.bbox[0], form.bbox[1], form.bbox[2], form.bbox[3]}));
            xobjects.replaceKey("/" + form.name, stream);
        }
        QPDFObjectHandle fontDict = QPDFObjectHandle::newDictionary();
        for (auto& entry : embedded_) {
            QPDFObjectHandle f = fontObject(pdf, *entry.second);
            if (!f.isNull()) fontDict.replaceKey("/" + entry.second->resourceName, f);
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        resources.replaceKey("/Font", fontDict);

        for (const WrittenPage& written : pages_) {
            QPDFObjectHandle contents = pdf.newStream();
            contents.replaceStreamData(written.content, QPDFObjectHandle::newName("/FlateDecode"),
                                       QPDFObjectHandle::newNull());

            QPDFObjectHandle pageDict = QPDFObjectHandle::newDictionary();
            pageDict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            pageDict.replaceKey("/MediaBox", realArray({0, 0, written.page.widthTwips * kPointsPerTwip,
                                                        written.page.heightTwips * kPointsPerTwip}));
            pageDict.replaceKey("/Resources", resources);
            pageDict.replaceKey("/Contents", contents);
            pdf.addPage(pdf.makeIndirectObject(pageDict), false);
        }

        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Creator", QPDFObjectHandle::newString("Kelvaro"));
        info.replaceKey("/Producer", QPDFObjectHandle::newString("Kelvaro"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setDecodeLevel(qpdf_dl_none);  // the content stays as we compressed it
        writer.setCompressStreams(true);
        writer.setDeterministicID(true);
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    }

private:
    // ----- graphics state, set only when it changes

    struct StrokeState {
        ColorRef colour = 0;
        double width = -1;
        int dashStyle = -1;
        bool wide = false;
        bool operator==(const StrokeState& o) const {
            return colour == o.colour && width == o.width && dashStyle == o.dashStyle && wide == o.wide;
        }
    };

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
        const int parts[3] = {redOf(c), greenOf(c), blueOf(c)};
        for (int p : parts) {
            appendNumber(out, p / 255.0);
            out += ' ';
        }
        out += op;
        out += '\n';
    }

    // Stroke colour, width, dashes, caps and joins of a pen.
    void appendStroke(std::string& out, const StrokeState& s, const StrokeState* current) const {
        if (!current || current->colour != s.colour) appendColour(out, s.colour, "RG");
        if (!current || current->width != s.width) {
            appendNumber(out, s.width);
            out += " w\n";
        }
        if (!current || current->dashStyle != s.dashStyle) {
            out += '[';
            const std::vector<double> pattern = thinPenDashes(static_cast<PenStyle>(s.dashStyle));
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                if (i) out += ' ';
                appendNumber(out, std::max(pattern[i] * logicalPerRefPixel_, pixelX_));
            }
            out += "] 0 d\n";
        }
        if (!current || current->wide != s.wide) out += s.wide ? "1 J 1 j\n" : "0 J 0 j\n";
    }

    void useStroke(const PenDef& pen) {
        const StrokeState s = strokeFor(pen);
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
        appendNumber(out, x - originX_);
        out += ' ';
        appendNumber(out, y - originY_);
    }

    void lines(const MetaOps& ops, std::int32_t first, std::int32_t count) {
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
        const double left = std::min(op.a, op.c), right = std::max(op.a, op.c);
        const double top = std::min(op.b, op.d), bottom = std::max(op.b, op.d);
        return Area{left, top, right - left, bottom - top};
    }
    // The outline runs through the outermost pixels of the covered area, as the playback draws it.
    Area outlineArea(const Area& a) const {
        const double hx = pixelX_ / 2, hy = pixelY_ / 2;
        return Area{a.left + hx, a.top + hy, std::max(a.width - 2 * hx, 0.0), std::max(a.height - 2 * hy, 0.0)};
    }

    void rect(std::string& out, const Area& a) const {
        point(out, a.left, a.top);
        out += ' ';
        appendNumber(out, a.width);
        out += ' ';
        appendNumber(out, a.height);
        out += " re";
    }

    void rectangle(const MetaOp& op) {
        const Area area = coveredArea(op);
        std::string& c = content_->text();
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

    struct Form {
        std::string name;
        std::string content;
        double bbox[4];
    };
    using ShapeKey = std::tuple<std::int64_t, std::int64_t, int, int, ColorRef, int, ColorRef>;

    static void ellipsePath(std::string& out, const Area& a) {
        // Four cubic arcs; the control points at 0.5523 of the radius.
        constexpr double k = 0.5522847498;
        const double rx = a.width / 2, ry = a.height / 2;
        const double cx = a.left + rx, cy = a.top + ry;
        auto pt = [&out](double x, double y) {
            appendNumber(out, x);
            out += ' ';
            appendNumber(out, y);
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
        const PenDef pen = normalizedPen(state_.pen);
        const BrushDef brush = normalizedBrush(state_.brush);
        const ShapeKey key{width, height, static_cast<int>(pen.style), pen.width, pen.color,
                           static_cast<int>(brush.style), brush.color};
        auto found = formIndex_.find(key);
        if (found != formIndex_.end()) return forms_[found->second];
        Form form;
        form.name = "E" + std::to_string(forms_.size());
        const Area covered{0, 0, static_cast<double>(width), static_cast<double>(height)};
        const bool filled = brush.style != BrushStyle::Null, outlined = pen.style != PenStyle::Null;
        const Area path = outlined ? outlineArea(covered) : covered;
        if (filled) appendColour(form.content, brush.color, "rg");
        double margin = 1;
        if (outlined) {
            const StrokeState s = strokeFor(pen);
            appendStroke(form.content, s, nullptr);
            margin += s.width;
        }
        ellipsePath(form.content, path);
        form.content += filled && outlined ? " B\n" : filled ? " f\n" : " S\n";
        form.bbox[0] = -margin;
        form.bbox[1] = -margin;
        form.bbox[2] = static_cast<double>(width) + margin;
        form.bbox[3] = static_cast<double>(height) + margin;
        formIndex_.emplace(key, forms_.size());
        forms_.push_back(std::move(form));
        return forms_.back();
    }

    void ellipse(const MetaOp& op) {
        const Area area = coveredArea(op);
        const Form& form = formFor(static_cast<std::int64_t>(area.width), static_cast<std::int64_t>(area.height));
        std::string& c = content_->text();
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
        originX_ = area.left;
        originY_ = area.top;
        ++markersAtOrigin_;
    }

    // ----- texts

    EmbeddedFont* embeddedFontFor(const LogFont& font, PdfFontProgram& program) {
        std::optional<PdfFontProgram> found = fonts_.fontFor(font);
        if (!found || found->path.empty()) return nullptr;
        program = *found;
        const std::string key = program.path + "#" + std::to_string(program.faceIndex);
        auto it = embedded_.find(key);
        if (it != embedded_.end()) return it->second.get();
        auto e = std::make_unique<EmbeddedFont>();
        e->resourceName = "F" + std::to_string(embedded_.size());
        // Mapped, not read: only the tables and glyphs that the subset takes are touched.
        e->blob = hb_blob_create_from_file_or_fail(program.path.c_str());
        if (!e->blob) return nullptr;
        e->face = hb_face_create(e->blob, program.faceIndex);
        e->upem = std::max(hb_face_get_upem(e->face), 1u);
        e->font = hb_font_create(e->face);
        if (hb_face_get_glyph_count(e->face) == 0) return nullptr;
        return embedded_.emplace(key, std::move(e)).first->second.get();
    }

    void text(const MetaOp& op) {
        const std::string& utf8 = recording_->texts[static_cast<std::size_t>(op.c)];
        const LogFont font = state_.textFont(logicalPerRefPixel_);
        const FontLineMetrics metrics = measurer_.lineMetrics(font);
        const double width = measurer_.measure(font, utf8).width;
        const double stretch = fontStretch(measurer_, font);
        std::string& c = content_->text();
        c += "q ";
        const double angle = -font.escapement / 10.0 * kPi / 180.0;
        const double cosA = std::abs(font.escapement) % 3600 == 0 ? 1 : std::cos(angle);
        const double sinA = std::abs(font.escapement) % 3600 == 0 ? 0 : std::sin(angle);
        appendNumber(c, cosA);
        c += ' ';
        appendNumber(c, sinA);
        c += ' ';
        appendNumber(c, -sinA);
        c += ' ';
        appendNumber(c, cosA);
        c += ' ';
        point(c, op.a, op.b);
        c += " cm\n1 1 1 rg 0 0 ";
        appendNumber(c, width);
        c += ' ';
        appendNumber(c, metrics.ascent + metrics.descent);
        c += " re f\n";

        PdfFontProgram program;
        EmbeddedFont* embedded = embeddedFontFor(font, program);
        if (embedded) {
            std::vector<std::uint32_t> glyphs = shape(*embedded, utf8);
            const double em = metrics.emHeight;
            c += "0 g\n";
            if (program.syntheticBold) {
                c += "0 G 2 Tr ";
                appendNumber(c, em * kSyntheticBoldStroke);
                c += " w 0 J 0 j [] 0 d\n";
            }
            c += "BT /";
            c += embedded->resourceName;
            c += " 1 Tf ";
            appendNumber(c, em * stretch);
            c += " 0 ";
            appendNumber(c, program.syntheticItalic ? em * kSyntheticSlant : 0.0);
            c += ' ';
            appendNumber(c, -em);
            c += " 0 ";
            appendNumber(c, metrics.ascent);
            c += " Tm <";
            static const char hex[] = "0123456789ABCDEF";
            for (std::uint32_t g : glyphs)
                for (int shift = 12; shift >= 0; shift -= 4) c += hex[(g >> shift) & 15];
            c += "> Tj ET\n";
        }
        c += "Q\n";
        fillKnown_ = false;
    }

    // The glyphs of the text as the font lays it out without kerning, noting each glyph's
    // characters (for the map back to Unicode) and advance.
    std::vector<std::uint32_t> shape(EmbeddedFont& font, const std::string& utf8) {
        const std::u32string cps = decodeUtf8(utf8);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(cps.data()), static_cast<int>(cps.size()), 0,
                            static_cast<int>(cps.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_feature_t noKerning;
        hb_feature_from_string("-kern", -1, &noKerning);
        hb_shape(font.font, buffer, &noKerning, 1);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<std::uint32_t> glyphs;
        glyphs.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            const std::uint32_t g = info[i].codepoint;
            if (g > 0xFFFF) continue;
            glyphs.push_back(g);
            font.advances[g] = positions[i].x_advance;
            // The characters of the glyph's cluster go with its first glyph.
            const bool firstOfCluster = i == 0 || info[i - 1].cluster != info[i].cluster;
            if (firstOfCluster && !font.glyphText.count(g)) {
                std::uint32_t end = static_cast<std::uint32_t>(cps.size());
                for (unsigned k = i + 1; k < count; ++k)
                    if (info[k].cluster != info[i].cluster) {
                        end = info[k].cluster;
                        break;
                    }
                if (end > info[i].cluster) font.glyphText[g] = cps.substr(info[i].cluster, end - info[i].cluster);
            }
        }
        hb_buffer_destroy(buffer);
        return glyphs;
    }

    // ----- the file

    static QPDFObjectHandle realArray(const std::vector<double>& values) {
        QPDFObjectHandle array = QPDFObjectHandle::newArray();
        for (double v : values) {
            std::string text;
            appendNumber(text, v);
            array.appendItem(QPDFObjectHandle::newReal(text));
        }
        return array;
    }

    static std::string subsetTag(const EmbeddedFont& font) {
        std::uint32_t hash = 2166136261u;
        for (const auto& entry : font.advances) hash = (hash ^ entry.first) * 16777619u;
        std::string tag;
        for (int i = 0; i < 6; ++i) {
            tag += static_cast<char>('A' + hash % 26);
            hash /= 26;
        }
        return tag;
    }

    std::string toUnicodeCMap(const EmbeddedFont& font) const {
        std::string cmap =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<std::uint32_t, std::u32string>> entries(font.glyphText.begin(), font.glyphText.end());
        static const char hex[] = "0123456789ABCDEF";
        for (std::size_t start = 0; start < entries.size(); start += 100) {
            const std::size_t n = std::min<std::size_t>(100, entries.size() - start);
            appendInt(cmap, static_cast<std::int64_t>(n));
            cmap += " beginbfchar\n";
            for (std::size_t i = start; i < start + n; ++i) {
                cmap += '<';
                for (int shift = 12; shift >= 0; shift -= 4) cmap += hex[(entries[i].first >> shift) & 15];
                cmap += "> <";
                appendUtf16Hex(cmap, entries[i].second);
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return cmap;
    }

    QPDFObjectHandle fontObject(QPDF& pdf, EmbeddedFont& font) {
        // The subset keeps the glyph ids, so that the content's codes stay the glyph ids.
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        if (!input) return QPDFObjectHandle::newNull();
        hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
        hb_set_add(glyphSet, 0);
        for (const auto& entry : font.advances) hb_set_add(glyphSet, entry.first);
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
        hb_face_t* subset = hb_subset_or_fail(font.face, input);
        hb_subset_input_destroy(input);
        if (!subset) return QPDFObjectHandle::newNull();
        hb_blob_t* subsetBlob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(subsetBlob, &length);
        std::string fontFile(data, length);
        hb_blob_destroy(subsetBlob);
        hb_face_destroy(subset);

        char name[128] = {0};
        unsigned nameLength = sizeof name;
        hb_ot_name_get_utf8(font.face, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &nameLength, name);
        std::string postScriptName;
        for (const char* p = name; *p; ++p)
            if (*p > ' ' && *p < 127 && !std::strchr("()<>[]{}/%#", *p)) postScriptName += *p;
        if (postScriptName.empty()) postScriptName = "Font";
        const std::string baseFont = "/" + subsetTag(font) + "+" + postScriptName;

        const double toThousandths = 1000.0 / font.upem;
        hb_font_extents_t extents{};
        hb_font_get_h_extents(font.font, &extents);
        std::vector<double> bbox = {0, static_cast<double>(extents.descender), 1000,
                                    static_cast<double>(extents.ascender)};
        hb_blob_t* head = hb_face_reference_table(font.face, HB_TAG('h', 'e', 'a', 'd'));
        unsigned headLength = 0;
        const char* headData = hb_blob_get_data(head, &headLength);
        if (headLength >= 44)
            bbox = {static_cast<double>(readI16(headData + 36)), static_cast<double>(readI16(headData + 38)),
                    static_cast<double>(readI16(headData + 40)), static_cast<double>(readI16(headData + 42))};
        hb_blob_destroy(head);
        for (double& v : bbox) v = std::round(v * toThousandths);

        QPDFObjectHandle fontFileStream = pdf.newStream(fontFile);
        fontFileStream.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(fontFile.size())));

        QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
        descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
        descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(baseFont));
        descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4));  // symbolic: its own glyph ids
        descriptor.replaceKey("/FontBBox", realArray(bbox));
        descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
        descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(std::lround(extents.ascender * toThousandths)));
        descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(std::lround(extents.descender * toThousandths)));
        descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(std::lround(extents.ascender * toThousandths)));
        descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
        descriptor.replaceKey("/FontFile2", fontFileStream);

        QPDFObjectHandle widths = QPDFObjectHandle::newArray();
        for (const auto& entry : font.advances) {
            widths.appendItem(QPDFObjectHandle::newInteger(entry.first));
            widths.appendItem(realArray({std::round(entry.second * toThousandths)}));
        }
        QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
        systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
        systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
        systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

        QPDFObjectHandle cidFont = QPDFObjectHandle::newDictionary();
        cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        cidFont.replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType2"));
        cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseFont));
        cidFont.replaceKey("/CIDSystemInfo", systemInfo);
        cidFont.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
        cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
        cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
        cidFont.replaceKey("/W", widths);

        QPDFObjectHandle type0 = QPDFObjectHandle::newDictionary();
        type0.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        type0.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
        type0.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseFont));
        type0.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
        QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
        descendants.appendItem(pdf.makeIndirectObject(cidFont));
        type0.replaceKey("/DescendantFonts", descendants);
        type0.replaceKey("/ToUnicode", pdf.newStream(toUnicodeCMap(font)));
        return pdf.makeIndirectObject(type0);
    }

    struct WrittenPage {
        PdfPage page;
        std::string content;  // compressed
    };

    const TextMeasurer& measurer_;
    const PdfFontSource& fonts_;
    const Recording* recording_ = nullptr;
    PdfPage page_;
    std::vector<WrittenPage> pages_;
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
    std::map<std::string, std::unique_ptr<EmbeddedFont>> embedded_;
};

}  // namespace

std::string writePdf(const Recording& recording, const PdfPage& page, const TextMeasurer& measurer,
                     const PdfFontSource& fonts) {
    return writePdf(std::vector<PdfPageDrawing>{{&recording, page}}, measurer, fonts);
}

std::string writePdf(const std::vector<PdfPageDrawing>& pages, const TextMeasurer& measurer, const PdfFontSource& fonts) {
    try {
        PdfWriter writer(measurer, fonts);
        for (const PdfPageDrawing& page : pages)
            if (!page.recording || !writer.addPage(*page.recording, page.page)) return std::string();
        return writer.assemble();
    } catch (const std::exception&) {
        return std::string();  // qpdf reports what it cannot do by exceptions
    }
}

}  // namespace kelvaro
