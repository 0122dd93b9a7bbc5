// PDF files: the exact page size, the painting order, ellipse shapes as reused Form XObjects and
// texts in an embedded font subset with its map back to Unicode.
#define POINTERHOLDER_TRANSITION 4
#include "output/pdf_writer.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <fstream>
#include <regex>
#include <sstream>

#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// A page of 11907 x 16840 twips (A4 as the print pass sets it), one twip per logical unit.
DrawingSurface a4Surface() {
    DrawingSurface s(21000, 29700);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 9923, 14033);
    // The window matches the PdfPage size given to writePdf below, so drawn coordinates are twips.
    s.setWindowArea(0, 0, 11907, 16840);
    return s;
}

// Used where no text is drawn, so the writer never needs a font program.
class NoFonts : public PdfFontSource {
public:
    std::optional<PdfFontProgram> fontFor(const LogFont&) const override { return std::nullopt; }
};

// The installed IPA P Gothic, when there is one.
class IpaFont : public PdfFontSource {
public:
    static constexpr const char* kPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
    // Whether the font file can be opened; the text tests skip when it cannot.
    bool available() const { return std::ifstream(kPath).good(); }
    // One regular font file serves every style. Weights from 600 ask for synthetic bold and the
    // italic flag for synthetic italic, which the writer must then draw itself.
    std::optional<PdfFontProgram> fontFor(const LogFont& font) const override {
        if (!available()) return std::nullopt;
        PdfFontProgram p;
        p.path = kPath;
        p.syntheticBold = font.weight >= 600;
        p.syntheticItalic = font.italic;
        return p;
    }
};

// The parsed document, its first page, and that page's content stream decoded into operators.
struct Parsed {
    std::unique_ptr<QPDF> pdf = std::make_unique<QPDF>();
    std::string file;
    QPDFObjectHandle page;
    std::string content;
};

// qpdf_dl_generalized undoes the Flate compression so the tests can search plain operators; an
// empty stream leaves content empty.
Parsed parse(std::string file) {
    Parsed p;
    p.file = std::move(file);
    p.pdf->processMemoryFile("test.pdf", p.file.data(), p.file.size());
    p.page = p.pdf->getAllPages().at(0);
    p.content = p.page.getKey("/Contents").getStreamData(qpdf_dl_generalized)->getSize() > 0
                    ? [&] {
                          auto buffer = p.page.getKey("/Contents").getStreamData(qpdf_dl_generalized);
                          return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
                      }()
                    : std::string();
    return p;
}

// Counts non-overlapping matches, resuming after the end of each one.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The MediaBox is the page in points, twips over 20: 11907 / 20 = 595.35 and 16840 / 20 = 842.
// Drawing keeps its twip coordinates unchanged and leaves the scaling to one matrix.
TEST(PdfWriterTest, PageHasTheExactPaperSizeAndMapsTwipsOntoPoints) {
    DrawingSurface s = a4Surface();
    s.moveTo(1417, 1417);
    s.lineTo(10490, 1417);
    FixedPitchMeasurer measurer;
    Parsed p = parse(writePdf(*s.close(), PdfPage{11907, 16840, 1.2}, measurer, NoFonts()));
    const QPDFObjectHandle::Rectangle box = p.page.getKey("/MediaBox").getArrayAsRectangle();
    EXPECT_DOUBLE_EQ(box.urx, 595.35);
    EXPECT_DOUBLE_EQ(box.ury, 842);
    EXPECT_EQ(p.page.getKey("/Contents").getDict().getKey("/Filter").getName(), "/FlateDecode");
    // Twips with y downward: 1/20 point, flipped at the page's height.
    EXPECT_NE(p.content.find("q 0.05 0 0 -0.05 0 842 cm"), std::string::npos) << p.content;
    EXPECT_NE(p.content.find("1417 1417 m 10490 1417 l S"), std::string::npos) << p.content;
    // The thinnest line is the 1200 dpi printer pixel the page stands for.
    EXPECT_NE(p.content.find("1.2 w"), std::string::npos) << p.content;
}

// A polyline with circles, as a series draws it: each circle shape is one Form XObject, placed
// relative to the circle before, and every segment follows the circle it ends at.
TEST(PdfWriterTest, MarkersAreFormsPlacedInThePaintingOrder) {
    DrawingSurface s = a4Surface();
    ObjectHandle red = s.createPen(PenStyle::Solid, 1, rgbColor(255, 0, 0));
    s.selectObject(red);
    s.selectObject(s.stockObject(StockObject::WhiteBrush));
    const int xs[] = {2000, 2600, 3200, 3800, 4400};
    for (int i = 0; i < 5; ++i) {
        s.ellipse(xs[i] - 40, 5960, xs[i] + 40, 6040);
        if (i > 0) {
            s.moveTo(xs[i - 1], 6000);
            s.lineTo(xs[i], 6000);
        }
    }
    s.ellipse(6000 - 60, 5940, 6000 + 60, 6060);
    FixedPitchMeasurer measurer;
    Parsed p = parse(writePdf(*s.close(), PdfPage{11907, 16840, 1.2}, measurer, NoFonts()));
    QPDFObjectHandle xobjects = p.page.getKey("/Resources").getKey("/XObject");
    ASSERT_EQ(xobjects.getKeys().size(), 2u);
    EXPECT_EQ(count(p.content, "/E0 Do"), 5u) << p.content;
    EXPECT_EQ(count(p.content, "/E1 Do"), 1u);
    QPDFObjectHandle form = xobjects.getKey("/E0");
    EXPECT_EQ(form.getDict().getKey("/Subtype").getName(), "/Form");
    auto formData = form.getStreamData(qpdf_dl_generalized);
    const std::string formContent(reinterpret_cast<const char*>(formData->getBuffer()), formData->getSize());
    EXPECT_NE(formContent.find("1 1 1 rg"), std::string::npos) << formContent;  // white inside
    EXPECT_NE(formContent.find("1 0 0 RG"), std::string::npos) << formContent;  // red outline
    EXPECT_NE(formContent.find(" B"), std::string::npos) << formContent;
    // Order: Do, Do, segment, Do, segment, ...; each segment relative to the circle just placed.
    std::regex element(R"(/E\d Do| l S)");
    std::string order;
    for (auto it = std::sregex_iterator(p.content.begin(), p.content.end(), element); it != std::sregex_iterator();
         ++it)
        order += it->str() == " l S" ? 'l' : 'D';
    EXPECT_EQ(order, "DDlDlDlDlD");
    // The circles are 600 twips apart, so the matrix moves by 600. The form's origin is the
    // circle's box corner at x - 40, 5960. Relative to it, the segment from the previous circle at
    // x - 600, 6000 starts at -560, 40 and ends at 40, 40.
    EXPECT_NE(p.content.find("1 0 0 1 600 0 cm /E0 Do\n-560 40 m 40 40 l S"), std::string::npos) << p.content;
}

// Relative moves pile up, so every 256 markers the state is restored to the page origin and saved
// again. 1000 markers give three such restarts.
TEST(PdfWriterTest, ManyMarkersReturnToThePageOriginNowAndThen) {
    DrawingSurface s = a4Surface();
    for (int i = 0; i < 1000; ++i) s.ellipse(1000 + 5 * i, 3000, 1080 + 5 * i, 3080);
    FixedPitchMeasurer measurer;
    Parsed p = parse(writePdf(*s.close(), PdfPage{11907, 16840, 1.2}, measurer, NoFonts()));
    EXPECT_EQ(count(p.content, "Do\n"), 1000u);
    EXPECT_EQ(count(p.content, "Q q\n"), 3u);  // after markers 256, 512 and 768
    EXPECT_EQ(count(p.content, "q"), count(p.content, "Q")) << "saves and restores pair up";
}

// A font's weight, italic flag and escapement, and a fragment that drawing text in it must leave
// in the content.
struct FontCase {
    const char* name;
    std::int32_t weight;
    bool italic;
    std::int32_t escapement;
    std::string expected;  // in the content
};

class PdfTextTest : public testing::TestWithParam<FontCase> {};

// The text is drawn at 1200, 3000 with an em of 240 twips, from the height -240.
TEST_P(PdfTextTest, TextsAreGlyphsOfAnEmbeddedSubsetOnTheirWhiteCell) {
    IpaFont fonts;
    if (!fonts.available()) GTEST_SKIP() << "IPA P Gothic is not installed";
    DrawingSurface s = a4Surface();
    LogFont font;
    font.height = -240;
    font.faceName = "ＭＳ Ｐゴシック";
    font.weight = GetParam().weight;
    font.italic = GetParam().italic;
    font.escapement = GetParam().escapement;
    s.selectObject(s.createFont(font));
    s.textOut(1200, 3000, "ゲイン (dB)");
    FixedPitchMeasurer measurer;
    Parsed p = parse(writePdf(*s.close(), PdfPage{11907, 16840, 1.2}, measurer, fonts));
    EXPECT_NE(p.content.find(GetParam().expected), std::string::npos) << p.content;
    // The white cell: as wide as the measurer says (3 x 240 + 5 x 120), the em's height.
    EXPECT_NE(p.content.find("1 1 1 rg 0 0 1320 240 re f"), std::string::npos) << p.content;
    // The whole string is shown by one text operator.
    EXPECT_EQ(count(p.content, "Tj"), 1u);

    QPDFObjectHandle type0 = p.page.getKey("/Resources").getKey("/Font").getKey("/F0");
    EXPECT_EQ(type0.getKey("/Encoding").getName(), "/Identity-H");
    const std::string baseFont = type0.getKey("/BaseFont").getName();
    // Six capitals and a plus sign before the font's name mark a subset in PDF.
    EXPECT_TRUE(std::regex_match(baseFont, std::regex("/[A-Z]{6}\\+IPAPGothic"))) << baseFont;
    QPDFObjectHandle descriptor = type0.getKey("/DescendantFonts").getArrayItem(0).getKey("/FontDescriptor");
    auto fontFile = descriptor.getKey("/FontFile2").getStreamData(qpdf_dl_generalized);
    EXPECT_GT(fontFile->getSize(), 1000u);
    EXPECT_LT(fontFile->getSize(), 200000u) << "a subset, not the whole font";
    auto cmapData = type0.getKey("/ToUnicode").getStreamData(qpdf_dl_generalized);
    const std::string cmap(reinterpret_cast<const char*>(cmapData->getBuffer()), cmapData->getSize());
    // The ToUnicode map must carry the code of each character drawn, the space aside, so the text
    // can be copied back out of the file.
    for (const char* utf16 : {"<30B2>", "<30A4>", "<30F3>", "<0028>", "<0064>", "<0042>", "<0029>"})
        EXPECT_NE(cmap.find(utf16), std::string::npos) << utf16 << " missing in\n" << cmap;
}

// Regular sets the 240 size with y flipped to fit the y-down page. Bold strokes the glyph outlines
// as well as filling them (2 Tr) with a 10 unit pen. Italic shears the matrix. An escapement of
// 900 turns the text a quarter turn about its origin, 1200, 3000.
INSTANTIATE_TEST_SUITE_P(Fonts, PdfTextTest,
                         testing::Values(FontCase{"Regular", 400, false, 0, "BT /F0 1 Tf 240 0 0 -240 0 192 Tm <"},
                                         FontCase{"SyntheticBold", 700, false, 0, "0 G 2 Tr 10 w"},
                                         FontCase{"SyntheticItalic", 400, true, 0,
                                                  "BT /F0 1 Tf 240 0 51.024 -240 0 192 Tm <"},
                                         FontCase{"RotatedUpward", 400, false, 900, "q 0 -1 1 0 1200 3000 cm"}),
                         [](const testing::TestParamInfo<FontCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
