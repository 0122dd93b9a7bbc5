// The fonts of PDF files: each font program that draws a text embedded once as a CID-keyed
// TrueType subset, the texts shaped into its glyph ids, and the font objects with their widths
// and map back to Unicode.
#pragma once

#include <hb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "output/pdf_writer.h"

class QPDF;
class QPDFObjectHandle;

namespace kelvaro {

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

// The embedded fonts of one file, shared by its pages.
class PdfFonts {
public:
    explicit PdfFonts(const PdfFontSource& fonts) : fonts_(fonts) {}

    // The embedded font that draws `font`, and its program; nullptr for a font without one.
    EmbeddedFont* embeddedFontFor(const LogFont& font, PdfFontProgram& program);
    // The glyphs of the text as the font lays it out without kerning, noting each glyph's
    // characters (for the map back to Unicode) and advance.
    std::vector<std::uint32_t> shape(EmbeddedFont& font, const std::string& utf8);
    // Puts each font's objects into the file and names them in the font resources.
    void addFontObjects(QPDF& pdf, QPDFObjectHandle& fontDict);

private:
    const PdfFontSource& fonts_;
    std::map<std::string, std::unique_ptr<EmbeddedFont>> embedded_;
};

}  // namespace kelvaro
