// The fonts of PDF files: subsets made with HarfBuzz, objects made with qpdf.
#include "output/pdf_fonts.h"

// qpdf's smart pointers as std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include <hb-subset.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "document/text_encoding.h"
#include "output/pdf_numbers.h"

namespace kelvaro {
namespace {

// Each UTF-16 unit becomes four upper-case hex digits, high nibble first, as a ToUnicode
// destination needs; 'A' (0x41) gives "0041".
void appendUtf16Hex(std::string& out, const std::u32string& text) {
    static const char hex[] = "0123456789ABCDEF";
    for (char16_t unit : encodeUtf16(text))
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 15];
}

// Reads a big-endian signed 16-bit value: the bytes 0xFE 0x4E give -434.
std::int16_t readI16(const char* data) {
    return static_cast<std::int16_t>((static_cast<unsigned char>(data[0]) << 8) | static_cast<unsigned char>(data[1]));
}

// The hash runs over the used glyph ids in the map's ascending order, so the same set of glyphs
// always gives the same six letters.
std::string subsetTag(const EmbeddedFont& font) {
    std::uint32_t hash = 2166136261u;
    for (const auto& entry : font.advances) hash = (hash ^ entry.first) * 16777619u;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        // Each letter is the hash modulo 26 taken as A to Z; the hash is then divided by 26 for
        // the next letter.
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

std::string toUnicodeCMap(const EmbeddedFont& font) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<std::uint32_t, std::u32string>> entries(font.glyphText.begin(), font.glyphText.end());
    static const char hex[] = "0123456789ABCDEF";
    // The mappings go out in bfchar blocks of at most 100 each; 250 entries make blocks of 100,
    // 100 and 50, in ascending glyph id.
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        const std::size_t n = std::min<std::size_t>(100, entries.size() - start);
        appendPdfInt(cmap, static_cast<std::int64_t>(n));
        cmap += " beginbfchar\n";
        for (std::size_t i = start; i < start + n; ++i) {
            cmap += '<';
            // The source code is the glyph id as four hex digits, the same two-byte code the
            // Identity-H content uses; shape keeps no id above 0xFFFF, so four digits suffice.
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

// The font's program cut to the glyphs used; the subset keeps the glyph ids, so that the
// content's codes stay the glyph ids.
std::optional<std::string> subsetFontProgram(const EmbeddedFont& font) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return std::nullopt;
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 is kept even when no text drew it, since a TrueType program's first glyph is the one
    // shown for missing characters.
    hb_set_add(glyphSet, 0);
    for (const auto& entry : font.advances) hb_set_add(glyphSet, entry.first);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* subset = hb_subset_or_fail(font.face, input);
    // The input is released before the result is checked, so it is freed on both paths.
    hb_subset_input_destroy(input);
    if (!subset) return std::nullopt;
    hb_blob_t* subsetBlob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(subsetBlob, &length);
    // The bytes are copied out before the blob and the subset face are released, because the data
    // pointer belongs to the blob.
    std::string fontFile(data, length);
    hb_blob_destroy(subsetBlob);
    hb_face_destroy(subset);
    return fontFile;
}

// "/TAG+PostScriptName" of the subset, with what a PDF name cannot hold left out.
std::string baseFontName(const EmbeddedFont& font) {
    // The buffer starts zeroed, so a name that is not found reads as empty and falls back to
    // "Font" below.
    char name[128] = {0};
    unsigned nameLength = sizeof name;
    hb_ot_name_get_utf8(font.face, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &nameLength, name);
    std::string postScriptName;
    for (const char* p = name; *p; ++p)
        if (*p > ' ' && *p < 127 && !std::strchr("()<>[]{}/%#", *p)) postScriptName += *p;
    if (postScriptName.empty()) postScriptName = "Font";
    return "/" + subsetTag(font) + "+" + postScriptName;
}

// The font's box in thousandths of the em: the head table's, or else the ascender and descender.
std::vector<double> fontBox(const EmbeddedFont& font, const hb_font_extents_t& extents, double toThousandths) {
    // The fallback in font units spans 0 to 1000 across and descender to ascender upright; it is
    // scaled with the rest below.
    std::vector<double> bbox = {0, static_cast<double>(extents.descender), 1000, static_cast<double>(extents.ascender)};
    hb_blob_t* head = hb_face_reference_table(font.face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned headLength = 0;
    const char* headData = hb_blob_get_data(head, &headLength);
    // The values at offsets 36, 38, 40 and 42 are the head table's box in font units; a missing
    // table or one shorter than 44 bytes keeps the fallback.
    if (headLength >= 44)
        bbox = {static_cast<double>(readI16(headData + 36)), static_cast<double>(readI16(headData + 38)),
                static_cast<double>(readI16(headData + 40)), static_cast<double>(readI16(headData + 42))};
    hb_blob_destroy(head);
    // With upem 2048, a value of -434 becomes -211.9 and then -212.
    for (double& v : bbox) v = std::round(v * toThousandths);
    return bbox;
}

// The descriptor with the embedded program (its stream is made here, before the descriptor).
QPDFObjectHandle fontDescriptor(QPDF& pdf, const EmbeddedFont& font, const std::string& baseFont,
                                const std::string& fontFile) {
    // upem is at least 1, so the factor is finite; upem 2048 gives about 0.488.
    const double toThousandths = 1000.0 / font.upem;
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font.font, &extents);
    const std::vector<double> bbox = fontBox(font, extents, toThousandths);

    QPDFObjectHandle fontFileStream = pdf.newStream(fontFile);
    // /Length1 carries the uncompressed program length, which a TrueType font file stream needs
    // besides its /Length.
    fontFileStream.getDict().replaceKey("/Length1",
                                        QPDFObjectHandle::newInteger(static_cast<long long>(fontFile.size())));

    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(baseFont));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4));  // symbolic: its own glyph ids
    descriptor.replaceKey("/FontBBox", pdfRealArray(bbox));
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
    // Ascent and descent keep their sign, so a negative descender gives a negative /Descent;
    // /CapHeight reuses the ascender.
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(std::lround(extents.ascender * toThousandths)));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(std::lround(extents.descender * toThousandths)));
    descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(std::lround(extents.ascender * toThousandths)));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    descriptor.replaceKey("/FontFile2", fontFileStream);
    return descriptor;
}

// The CID font over the glyph ids, with each used glyph's width.
QPDFObjectHandle cidFontDictionary(QPDF& pdf, const EmbeddedFont& font, const std::string& baseFont,
                                   const QPDFObjectHandle& descriptor) {
    const double toThousandths = 1000.0 / font.upem;
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    // Each used glyph gets its own "id [width]" pair: glyph 36 with advance 1366 at upem 2048
    // becomes 36 [667].
    for (const auto& entry : font.advances) {
        widths.appendItem(QPDFObjectHandle::newInteger(entry.first));
        widths.appendItem(pdfRealArray({std::round(entry.second * toThousandths)}));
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
    // Made indirect so the descriptor is written once as its own object and referred to from the
    // CID font.
    cidFont.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
    // Each CID is the glyph id itself, which holds because the subset kept the original ids.
    cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
    // A glyph missing from /W would take this default width of 1000.
    cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
    cidFont.replaceKey("/W", widths);
    return cidFont;
}

QPDFObjectHandle fontObject(QPDF& pdf, EmbeddedFont& font) {
    // Reads advances and glyphText as they stand now, so the font's texts must all be shaped
    // before this runs; a failed subset gives a null handle, and the font is then left out of the
    // resources.
    const std::optional<std::string> fontFile = subsetFontProgram(font);
    if (!fontFile) return QPDFObjectHandle::newNull();
    // The one tagged name goes into the Type 0 font, the CID font and the descriptor.
    const std::string baseFont = baseFontName(font);
    const QPDFObjectHandle descriptor = fontDescriptor(pdf, font, baseFont, *fontFile);
    const QPDFObjectHandle cidFont = cidFontDictionary(pdf, font, baseFont, descriptor);

    QPDFObjectHandle type0 = QPDFObjectHandle::newDictionary();
    type0.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    type0.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    type0.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseFont));
    // Identity-H reads the content's two-byte codes as CIDs, and so as glyph ids.
    type0.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(pdf.makeIndirectObject(cidFont));
    type0.replaceKey("/DescendantFonts", descendants);
    type0.replaceKey("/ToUnicode", pdf.newStream(toUnicodeCMap(font)));
    return pdf.makeIndirectObject(type0);
}

}  // namespace

EmbeddedFont* PdfFonts::embeddedFontFor(const LogFont& font, PdfFontProgram& program) {
    std::optional<PdfFontProgram> found = fonts_.fontFor(font);
    // With no program, or one without a path, the caller gets nullptr and program is left as it
    // was.
    if (!found || found->path.empty()) return nullptr;
    program = *found;
    // The key is path and face index, e.g. "a.ttc#1", so each face of a collection is embedded on
    // its own, while the synthetic bold and italic flags share one embedded font.
    const std::string key = program.path + "#" + std::to_string(program.faceIndex);
    auto it = embedded_.find(key);
    if (it != embedded_.end()) return it->second.get();
    auto e = std::make_unique<EmbeddedFont>();
    // Numbered from the count before insertion, giving F0, F1, ... in load order; a failed load
    // inserts nothing, so no number is skipped.
    e->resourceName = "F" + std::to_string(embedded_.size());
    // Mapped, not read: only the tables and glyphs that the subset takes are touched.
    e->blob = hb_blob_create_from_file_or_fail(program.path.c_str());
    // A failed load is not stored, so a later call for the same program tries again.
    if (!e->blob) return nullptr;
    e->face = hb_face_create(e->blob, program.faceIndex);
    // Clamped to at least 1 so the later 1000 / upem never divides by zero.
    e->upem = std::max(hb_face_get_upem(e->face), 1u);
    e->font = hb_font_create(e->face);
    // A file that gives a face with no glyphs is refused; e is destroyed on return and frees the
    // blob, face and font already made.
    if (hb_face_get_glyph_count(e->face) == 0) return nullptr;
    return embedded_.emplace(key, std::move(e)).first->second.get();
}

std::vector<std::uint32_t> PdfFonts::shape(EmbeddedFont& font, const std::string& utf8) {
    // The buffer holds the whole text from offset 0, so the cluster values below are indices into
    // cps.
    const std::u32string cps = decodeUtf8(utf8);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(cps.data()), static_cast<int>(cps.size()), 0,
                        static_cast<int>(cps.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_feature_t noKerning;
    // Kerning is off so a glyph's advance is the same wherever it stands, since /W holds one width
    // per glyph; advances keeps the last one seen.
    hb_feature_from_string("-kern", -1, &noKerning);
    hb_shape(font.font, buffer, &noKerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<std::uint32_t> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t g = info[i].codepoint;
        // Ids above 0xFFFF cannot be written as two-byte Identity-H codes, so they are dropped
        // from the result and from the font.
        if (g > 0xFFFF) continue;
        glyphs.push_back(g);
        font.advances[g] = positions[i].x_advance;
        // The characters of the glyph's cluster go with its first glyph.
        const bool firstOfCluster = i == 0 || info[i - 1].cluster != info[i].cluster;
        // A glyph's text is recorded once; later texts where the same glyph stands for other
        // characters leave it unchanged.
        if (firstOfCluster && !font.glyphText.count(g)) {
            // The cluster ends where the next different cluster starts, or at the text's end: in
            // "fig" drawn with an fi ligature (cluster 0) and g (cluster 2), the ligature gets
            // "fi".
            std::uint32_t end = static_cast<std::uint32_t>(cps.size());
            for (unsigned k = i + 1; k < count; ++k)
                if (info[k].cluster != info[i].cluster) {
                    end = info[k].cluster;
                    break;
                }
            // The text is recorded only when that end lies beyond the cluster's start.
            if (end > info[i].cluster) font.glyphText[g] = cps.substr(info[i].cluster, end - info[i].cluster);
        }
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

void PdfFonts::addFontObjects(QPDF& pdf, QPDFObjectHandle& fontDict) {
    for (auto& entry : embedded_) {
        QPDFObjectHandle f = fontObject(pdf, *entry.second);
        // A font whose subset failed gets no entry; the others appear under their resource name
        // with a slash, e.g. /F0.
        if (!f.isNull()) fontDict.replaceKey("/" + entry.second->resourceName, f);
    }
}

}  // namespace kelvaro
