// SVG files: the outer mapping, line groups, ellipse definitions placed with <use>, the painting
// order, texts and the characters XML cannot hold.
#include "output/svg_writer.h"

#include <gtest/gtest.h>

#include <regex>

#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// A page of 6000 x 3000 twips at 15 twips per pixel: 400 x 200 pixels.
DrawingSurface pageSurface() {
    DrawingSurface s(10531, 5254);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 400, 200);
    s.setWindowArea(0, 0, 6000, 3000);
    return s;
}

std::string svgOf(DrawingSurface& s) {
    FixedPitchMeasurer measurer;
    return writeSvg(*s.close(), 400, 200, measurer);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(SvgWriterTest, PageMapsThroughOneOuterTransform) {
    DrawingSurface s = pageSurface();
    s.moveTo(150, 300);
    s.lineTo(5850, 2700);
    const std::string svg = svgOf(s);
    EXPECT_NE(svg.find("width=\"400\" height=\"200\" viewBox=\"0 0 400 200\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g transform=\"matrix(0.06666666666666667 0 0 0.06666666666666667 0 0)\">"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path d=\"M150 300l5700 2400\"/>"), std::string::npos) << svg;
    // The thinnest line is one pixel: 15 twips.
    EXPECT_NE(svg.find("stroke-width=\"15\""), std::string::npos) << svg;
}

// Markers and the segments between them, as a polyline with circles draws them: each circle is
// one definition used again, and every segment comes after the circle it ends at.
TEST(SvgWriterTest, MarkersAreDefinedOnceAndKeepThePaintingOrder) {
    DrawingSurface s = pageSurface();
    ObjectHandle red = s.createPen(PenStyle::Solid, 1, rgbColor(255, 0, 0));
    s.selectObject(red);
    s.selectObject(s.stockObject(StockObject::WhiteBrush));
    const int xs[] = {600, 1200, 1800, 2400};
    for (int i = 0; i < 4; ++i) {
        s.ellipse(xs[i] - 45, 1455, xs[i] + 45, 1545);
        if (i > 0) {
            s.moveTo(xs[i - 1], 1500);
            s.lineTo(xs[i], 1500);
        }
    }
    s.ellipse(3000 - 60, 1440, 3000 + 60, 1560);  // another size: a second definition
    const std::string svg = svgOf(s);
    EXPECT_EQ(count(svg, "<ellipse"), 2u) << svg;
    EXPECT_EQ(count(svg, "<use xlink:href=\"#e0\""), 4u) << svg;
    EXPECT_EQ(count(svg, "<use xlink:href=\"#e1\""), 1u) << svg;
    EXPECT_NE(
        svg.find("<ellipse id=\"e0\" cx=\"45\" cy=\"45\" rx=\"37.5\" ry=\"37.5\" fill=\"#ffffff\" stroke=\"#ff0000\""),
        std::string::npos)
        << svg;
    // The order of the recording: use, use, path, use, path, use, path, use.
    std::regex element("<(use|path)[^>]*>");
    std::string order;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        order += (*it)[1].str() == "use" ? 'u' : 'p';
    EXPECT_EQ(order, "uupupupu");
    EXPECT_NE(svg.find("<use xlink:href=\"#e0\" x=\"1755\" y=\"1455\"/>\n<path d=\"M1200 1500l600 0\"/>"),
              std::string::npos)
        << svg;
}

// A group of line style opens only when the pen of the lines changes; markers in between, with
// their style in their definition, do not break the group.
TEST(SvgWriterTest, LineGroupsOpenOnlyWhenThePenChanges) {
    DrawingSurface s = pageSurface();
    ObjectHandle blue = s.createPen(PenStyle::Solid, 1, rgbColor(0, 0, 255));
    ObjectHandle blueAgain = s.createPen(PenStyle::Solid, 0, rgbColor(0, 0, 255));
    ObjectHandle dashed = s.createPen(PenStyle::Dash, 1, rgbColor(0, 0, 255));
    const ObjectHandle pens[] = {blue, blueAgain, blue, dashed, dashed, blue};
    for (int i = 0; i < 6; ++i) {
        s.selectObject(pens[i]);
        s.moveTo(100, 100 + 200 * i);
        s.lineTo(5000, 100 + 200 * i);
        s.ellipse(100, 100, 200, 200);
    }
    const std::string svg = svgOf(s);
    EXPECT_EQ(count(svg, "<g fill=\"none\""), 3u) << svg;
    EXPECT_EQ(count(svg, "<path"), 6u);
    // Dashes in pixels of the reference device (15 twips at 96 dpi): 18 on, 6 off.
    EXPECT_NE(svg.find("stroke-dasharray=\"270 90\""), std::string::npos) << svg;
    // Each group is closed before the next opens.
    EXPECT_EQ(count(svg, "<g"), count(svg, "</g>"));
}

// A page larger than a piece comes out in several pieces that make the same document.
TEST(SvgWriterTest, PiecesMakeTheSameDocument) {
    DrawingSurface s = pageSurface();
    for (int i = 0; i < 40000; ++i) {
        s.ellipse(i % 5000, i % 2000, i % 5000 + 60, i % 2000 + 60);
        s.moveTo(i % 5000, 0);
        s.lineTo(i % 5000, 2000);
    }
    std::shared_ptr<const Recording> recording = s.close();
    FixedPitchMeasurer measurer;
    const std::string whole = writeSvg(*recording, 400, 200, measurer);
    std::vector<std::string> pieces;
    EXPECT_TRUE(writeSvg(*recording, 400, 200, measurer, [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    }));
    ASSERT_GE(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, whole);
    // A failed write ends the document there.
    int calls = 0;
    EXPECT_FALSE(
        writeSvg(*recording, 400, 200, measurer, [&](std::string_view) { return ++calls > 1 ? false : true; }));
    EXPECT_EQ(calls, 2);
}

struct TextCase {
    const char* name;
    std::string text;
    std::string written;
};

class SvgTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SvgTextTest, OneTextElementWithWhatXmlCanHold) {
    DrawingSurface s = pageSurface();
    LogFont font;
    font.height = -200;
    font.escapement = 900;
    font.faceName = "ＭＳ Ｐゴシック";
    ObjectHandle f = s.createFont(font);
    s.selectObject(f);
    s.textOut(300, 2800, GetParam().text);
    const std::string svg = svgOf(s);
    EXPECT_EQ(count(svg, "<text"), 1u) << svg;
    const std::size_t open = svg.find('>', svg.find("<text"));
    const std::size_t close = svg.find("</text>");
    ASSERT_NE(close, std::string::npos) << svg;
    EXPECT_EQ(svg.substr(open + 1, close - open - 1), GetParam().written);
    EXPECT_NE(svg.find("<g transform=\"translate(300 2800) rotate(-90)\">"), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-family=\"IPAPGothic\" font-size=\"200\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("style=\"font:200px 'IPAPGothic','ＭＳ Ｐゴシック','IPAGothic',"), std::string::npos) << svg;
    // The opaque cell under the text, four fifths of the em above the baseline.
    EXPECT_NE(svg.find("y=\"160\""), std::string::npos) << svg;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SvgTextTest,
    testing::Values(TextCase{"Japanese", "ゲイン (dB)", "ゲイン (dB)"},
                    TextCase{"Markup", "a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;"},
                    TextCase{"ControlCharacters", std::string("x\x01y\x08z\x0B\x0C\x1F!", 10), "xyz!"},
                    TextCase{"TabKept", "a\tb", "a\tb"},
                    TextCase{"BrokenUtf8", "a\xFF\xC3(b\xE3\x81", "a\uFFFD\uFFFD(b\uFFFD"},
                    TextCase{"Noncharacter",
                             "a\xEF\xBF\xBE"
                             "b",
                             "ab"},
                    TextCase{"Surrogate",
                             "a\xED\xA0\x80"
                             "b",
                             "a\uFFFD\uFFFD\uFFFDb"}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
