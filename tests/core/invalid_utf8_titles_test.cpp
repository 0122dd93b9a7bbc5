// A title holding bytes that are no UTF-8 reads as the same characters in every file: the EMF,
// WMF, SVG and PDF writers each write what they write for the title with its U+FFFDs spelled out
// (a "?" each in the WMF's CP932), and their text records hold exactly those characters.
#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "document/text_encoding.h"
#include "output/emf_writer.h"
#include "output/pdf_writer.h"
#include "output/svg_writer.h"
#include "output/wmf_writer.h"
#include "render/render_graph.h"
#include "render/text_measurer.h"
#include "sample_documents.h"

namespace kelvaro {
namespace {

// A short name for U+FFFD, so that the expected strings below stay readable.
constexpr char32_t R = kReplacementCharacter;

struct TitleCase {
    const char* name;
    // The input bytes, as given in the case.
    std::string title;    // the bytes as typed
    // The characters every file shows: one R for each byte of an overlong, surrogate or
    // out-of-range sequence, but a single R for a truncated sequence.
    std::u32string read;  // the characters every file shows
};

const TitleCase kCases[] = {
    {"OverlongSlash",
     "A\xC0\xAF"
     "B",
     {U'A', R, R, U'B'}},
    {"OverlongThreeByteDot",
     "x\xE0\x80\xAE"
     "y",
     {U'x', R, R, R, U'y'}},
    {"OverlongFourByteA", "\xF0\x80\x81\x81", {R, R, R, R}},
    {"LoneContinuations", "\x80グラフ\xBF", {R, U'グ', U'ラ', U'フ', R}},
    {"TruncatedBeforeAscii", "周波数\xE6\xB3 (Hz)", {U'周', U'波', U'数', R, U' ', U'(', U'H', U'z', U')'}},
    {"TruncatedAtTheEnd", "ゲイン\xF0\x9F\x98", {U'ゲ', U'イ', U'ン', R}},
    {"SurrogateCodePoint",
     "a\xED\xA0\x80"
     "b",
     {U'a', R, R, R, U'b'}},
    {"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
    {"BeyondU10FFFF",
     "\xF4\x90\x80\x80"
     "1",
     {R, R, R, R, U'1'}},
};

// The installed IPA P Gothic for every font, when there is one.
class IpaFont : public PdfFontSource {
public:
    // fontFor ignores the requested font and returns this single file for every font, or nothing
    // when the file cannot be opened.
    static constexpr const char* kPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
    bool available() const { return std::ifstream(kPath).good(); }
    std::optional<PdfFontProgram> fontFor(const LogFont&) const override {
        if (!available()) return std::nullopt;
        PdfFontProgram p;
        p.path = kPath;
        return p;
    }
};

// The same title goes into both the graph title and the X title, so each written file holds the
// title text twice. This is why every test below expects two occurrences.
std::shared_ptr<const Recording> pageWithTitle(const std::string& title) {
    Document doc = squaresDocument();
    GraphSettings s = linearAutoSettings();
    s.titleText[kTitleGraph] = title;
    s.titleText[kTitleX] = title;
    FixedPitchMeasurer measurer;
    RenderTarget a4;
    a4.pageWidthTwips = 11907;
    a4.pageHeightTwips = 16840;
    RenderResult result = renderGraph(doc, s, measurer, a4);
    EXPECT_TRUE(result.picture.has_value());
    // Returns null when nothing was rendered, so that SetUp's ASSERT stops the test.
    return result.picture ? result.picture->recording : nullptr;
}

// Reads 16-bit and 32-bit values stored low byte first, as EMF and WMF store them.
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16At(b, at) | (static_cast<std::uint32_t>(u16At(b, at + 2)) << 16);
}

// The strings of the EMR_EXTTEXTOUTW records.
std::vector<std::u16string> emfTexts(const std::vector<std::uint8_t>& b) {
    std::vector<std::u16string> texts;
    // Each record's byte size is at offset 4. The walk stops at a size below 8, since a smaller
    // step would not advance past the record header.
    for (std::size_t at = 0; at + 8 <= b.size() && u32At(b, at + 4) >= 8; at += u32At(b, at + 4)) {
        if (u32At(b, at) != kEmrExtTextOutW) continue;
        // The text part of EMR_EXTTEXTOUTW starts 36 bytes into the record, after the type, size,
        // bounds, graphics mode and two scale fields.
        const std::size_t emrText = at + 36;
        const std::uint32_t count = u32At(b, emrText + 8);
        // The string offset counts from the start of the record, not from the text part.
        const std::uint32_t offString = u32At(b, emrText + 12);
        std::u16string text;
        for (std::uint32_t i = 0; i < count; ++i) text += static_cast<char16_t>(u16At(b, at + offString + 2 * i));
        texts.push_back(text);
    }
    return texts;
}

// The byte strings of the META_TEXTOUT records.
std::vector<std::string> wmfTexts(const std::vector<std::uint8_t>& b) {
    std::vector<std::string> texts;
    // Records start after the placeable header and the WMF header.
    std::size_t at = kWmfPlaceableSize + kWmfHeaderSize;
    // A record's size is given in 16-bit words at offset 0 and its function at offset 4. Sizes
    // below 3 words end the walk.
    while (at + 6 <= b.size() && u32At(b, at) >= 3) {
        if (u16At(b, at + 4) == kWmfTextOut) {
            const std::uint16_t length = u16At(b, at + 6);
            // META_TEXTOUT gives its byte length at offset 6, followed by the string itself,
            // unterminated.
            texts.emplace_back(reinterpret_cast<const char*>(&b[at + 8]), length);
        }
        at += 2 * u32At(b, at);
    }
    return texts;
}

// The character data of the <text> elements.
std::vector<std::string> svgTexts(const std::string& svg) {
    std::vector<std::string> texts;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t open = svg.find('>', at);
        // Takes everything between the opening tag's '>' and the next "</text>".
        texts.push_back(svg.substr(open + 1, svg.find("</text>", open) - open - 1));
    }
    return texts;
}

std::string streamText(QPDFObjectHandle stream) {
    // qpdf_dl_generalized decodes the stream through its generalized filters, so the regexes below
    // see plain content.
    auto data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// The shown glyphs of each "Tj" read back through the fonts' maps to Unicode, as text
// extraction reads them.
std::vector<std::u16string> pdfTexts(const std::string& file) {
    QPDF pdf;
    pdf.processMemoryFile("titles.pdf", file.data(), file.size());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    std::map<std::string, std::u16string> toUnicode;
    // A bfchar entry maps a 4-digit glyph code to a run of UTF-16 code units, four hex digits
    // each.
    const std::regex bfchar("<([0-9A-F]{4})> <([0-9A-F]*)>");
    QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
    for (const std::string& key : fonts.getKeys()) {
        const std::string cmap = streamText(fonts.getKey(key).getKey("/ToUnicode"));
        for (std::sregex_iterator m(cmap.begin(), cmap.end(), bfchar), end; m != end; ++m) {
            const std::string units = (*m)[2];
            std::u16string text;
            for (std::size_t i = 0; i + 4 <= units.size(); i += 4)
                text += static_cast<char16_t>(std::stoul(units.substr(i, 4), nullptr, 16));
            toUnicode[(*m)[1]] = text;
        }
    }
    std::vector<std::u16string> texts;
    const std::string content = streamText(page.getKey("/Contents"));
    const std::regex shown("<([0-9A-F]*)> Tj");
    for (std::sregex_iterator m(content.begin(), content.end(), shown), end; m != end; ++m) {
        const std::string glyphs = (*m)[1];
        std::u16string text;
        // A glyph code missing from every map is read through operator[] as an empty string and
        // contributes nothing.
        for (std::size_t i = 0; i + 4 <= glyphs.size(); i += 4) text += toUnicode[glyphs.substr(i, 4)];
        texts.push_back(text);
    }
    return texts;
}

template <class Text>
std::size_t occurrences(const std::vector<Text>& texts, const Text& text) {
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

// typed_ is the page for the raw bytes and spelled_ the page for the same characters given as
// valid UTF-8. Every test requires identical files from both.
class InvalidUtf8Title : public ::testing::TestWithParam<TitleCase> {
protected:
    void SetUp() override {
        typed_ = pageWithTitle(GetParam().title);
        spelled_ = pageWithTitle(encodeUtf8(GetParam().read));
        ASSERT_TRUE(typed_ && spelled_);
    }
    std::shared_ptr<const Recording> typed_;
    std::shared_ptr<const Recording> spelled_;
    FixedPitchMeasurer measurer_;
};

TEST_P(InvalidUtf8Title, EmfShowsTheReplacements) {
    const std::vector<std::uint8_t> emf = writeEmf(*typed_, measurer_);
    EXPECT_EQ(emf, writeEmf(*spelled_, measurer_));
    EXPECT_EQ(occurrences(emfTexts(emf), encodeUtf16(GetParam().read)), 2u);
}

TEST_P(InvalidUtf8Title, WmfShowsAQuestionMarkForEachReplacement) {
    // The WMF writer encodes text in CP932, which cannot hold U+FFFD, so each R is expected as
    // '?'.
    const std::vector<std::uint8_t> wmf = writeWmf(*typed_, 11907, 16840).bytes;
    EXPECT_EQ(wmf, writeWmf(*spelled_, 11907, 16840).bytes);
    std::u32string withQuestionMarks = GetParam().read;
    std::replace(withQuestionMarks.begin(), withQuestionMarks.end(), R, U'?');
    EXPECT_EQ(occurrences(wmfTexts(wmf), encodeCp932(withQuestionMarks)), 2u);
}

TEST_P(InvalidUtf8Title, SvgShowsTheReplacements) {
    const std::string svg = writeSvg(*typed_, 794, 1123, measurer_);
    EXPECT_EQ(svg, writeSvg(*spelled_, 794, 1123, measurer_));
    EXPECT_EQ(occurrences(svgTexts(svg), encodeUtf8(GetParam().read)), 2u) << svg;
}

TEST_P(InvalidUtf8Title, PdfShowsTheReplacements) {
    const IpaFont fonts;
    // The test is skipped, not failed, when the font file is missing.
    if (!fonts.available()) GTEST_SKIP() << "IPA P Gothic is not installed";
    const PdfPage a4{11907, 16840, 1.2};
    const std::string pdf = writePdf(*typed_, a4, measurer_, fonts);
    EXPECT_EQ(pdf, writePdf(*spelled_, a4, measurer_, fonts));
    EXPECT_EQ(occurrences(pdfTexts(pdf), encodeUtf16(GetParam().read)), 2u);
}

// The empty prefix names the tests after the suite and each case's name alone.
INSTANTIATE_TEST_SUITE_P(, InvalidUtf8Title, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
