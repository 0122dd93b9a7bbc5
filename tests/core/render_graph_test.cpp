// The rendering pass: order of drawing, titles, mask, range errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render/render_graph.h"
#include "render/text_measurer.h"
#include "sample_documents.h"

namespace kelvaro {
namespace {

GraphSettings defaultSettings() { return linearAutoSettings(); }

Document lineDocument() { return squaresDocument(); }

// Page size in twips scaled by zoom, rounded by adding 0.5 and truncating, so halves always go up;
// zoom 0.5 gives 5953.5 + 0.5 = 5954 and 8419.95 + 0.5 = 8420.45, truncated to 8420.
RenderTarget a4Canvas(float zoom = 1) {
    RenderTarget t;
    t.pageWidthTwips = static_cast<std::int32_t>(11907 * zoom + 0.5);
    t.pageHeightTwips = static_cast<std::int32_t>(16839.9 * zoom + 0.5);
    return t;
}

// The recording's text table, which TextOut records index through their c field; it is returned by
// copy.
std::vector<std::string> textsOf(const Recording& r) { return r.texts; }

// With the squares document the X axis runs 0 to 12 in seven labels, and the graph title must be
// among the recorded texts.
TEST(RenderGraphTest, DrawsAPictureWithLabelsAndTitles) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    s.titleText[kTitleGraph] = "グラフ";
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas());
    ASSERT_TRUE(result.picture.has_value());
    EXPECT_FALSE(result.rangeError);
    EXPECT_TRUE(result.messages.empty());
    const AxisResult& x = result.axes[kAxisX];
    ASSERT_EQ(x.labels.size(), 7u);
    EXPECT_EQ(x.labels[0].text, "0");
    EXPECT_EQ(x.labels[6].text, "12");
    EXPECT_TRUE(result.titles[kTitleGraph].drawn);
    const std::vector<std::string> texts = textsOf(*result.picture->recording);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "グラフ"), texts.end());
}

TEST(RenderGraphTest, RangeErrorGivesNoPictureAndOneMessage) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    s.sheetText[kRowY1Min] = "100";
    s.sheetText[kRowY1Max] = "1";
    // readPassRows turns the sheet texts into the typed limits the pass reads; the next test shows
    // that the texts alone change nothing.
    readPassRows(s);
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas());
    EXPECT_FALSE(result.picture.has_value());
    EXPECT_TRUE(result.rangeError);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].title, "設定エラー");
    EXPECT_EQ(result.messages[0].text, "指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。");
    // The X axis was laid out before the error and keeps its labels.
    EXPECT_FALSE(result.axes[kAxisX].labels.empty());
}

// The pass takes the typed limits and tick modes; the rows' texts are only what the sheet shows.
TEST(RenderGraphTest, ThePassReadsTheTypedValuesNotTheTexts) {
    // Both settings hold the same typed values; shown differs only in sheet texts that are never
    // read, so both pictures must match in Y1 range, record count and texts.
    Document doc = lineDocument();
    GraphSettings typed = defaultSettings();
    // Y1 is limited to -50 .. 150 by typed values rather than Auto.
    typed.axisLimits[kAxisY1] = AxisLimits{AxisLimit::typed(-50), AxisLimit::typed(150)};
    typed.mainTicks = TickMode::Hidden;
    typed.minorTicks = TickMode::GridX;
    GraphSettings shown = typed;
    shown.sheetText[kRowY1Min] = "1000";
    shown.sheetText[kRowMainTicks] = "ｸﾞﾘｯﾄﾞ表示(Y軸)";
    FixedPitchMeasurer measurer;
    const RenderResult a = renderGraph(doc, typed, measurer, a4Canvas());
    const RenderResult b = renderGraph(doc, shown, measurer, a4Canvas());
    ASSERT_TRUE(a.picture && b.picture);
    EXPECT_EQ(a.axes[kAxisY1].min, -50);
    EXPECT_EQ(a.axes[kAxisY1].max, 150);
    EXPECT_EQ(b.axes[kAxisY1].min, -50);
    EXPECT_EQ(a.picture->recording->records.size(), b.picture->recording->records.size());
    EXPECT_EQ(a.picture->recording->texts, b.picture->recording->texts);
}

// Every match overwrites found, so the last TextOut of that text wins; the pointer points into
// r.records and lives only as long as r.
const DrawRecord* lastTextOut(const Recording& r, const std::string& text) {
    const DrawRecord* found = nullptr;
    for (const DrawRecord& d : r.records)
        if (d.op == OpCode::TextOut && r.texts[static_cast<std::size_t>(d.c)] == text) found = &d;
    return found;
}

// The font selected when the text was drawn.
LogFont fontOfText(const Recording& r, const std::string& text) {
    // Tracks the most recently selected font while walking the records; the handle stays 0 if no
    // font was selected before the text, and a text that is never drawn gives a default LogFont.
    ObjectHandle font = 0;
    for (const DrawRecord& d : r.records) {
        if (d.op == OpCode::SelectObject && r.object(d.a).kind == ObjectKind::Font) font = d.a;
        if (d.op == OpCode::TextOut && r.texts[static_cast<std::size_t>(d.c)] == text) return r.object(font).font;
    }
    return {};
}

// Finds landmarks by position: the first rectangle is taken as the page, the second as the first
// mask strip, and any TextOut other than the X title as a label.
TEST(RenderGraphTest, PassOrder) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    s.titleText[kTitleX] = "X";
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas());
    const Recording& r = *result.picture->recording;
    // Indices of the landmarks in the record stream.
    int page = -1, firstEllipse = -1, lastEllipse = -1, firstMask = -1, title = -1, firstLabel = -1;
    int rectangles = 0;
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        const DrawRecord& d = r.records[i];
        int at = static_cast<int>(i);
        if (d.op == OpCode::Rectangle) {
            if (rectangles == 0) page = at;
            if (rectangles == 1) firstMask = at;
            ++rectangles;
        }
        if (d.op == OpCode::Ellipse) {
            if (firstEllipse < 0) firstEllipse = at;
            lastEllipse = at;
        }
        if (d.op == OpCode::TextOut) {
            const std::string& t = r.texts[static_cast<std::size_t>(d.c)];
            if (t == "X") title = at;
            else if (firstLabel < 0) firstLabel = at;
        }
    }
    // One page rectangle and four mask strips; the page rectangle's c is 11907, the canvas width
    // from a4Canvas.
    EXPECT_EQ(rectangles, 5);
    EXPECT_EQ(r.records[static_cast<std::size_t>(page)].c, 11907);
    EXPECT_LT(page, firstEllipse);
    // Every marker ellipse comes before the mask, so the mask is drawn over them.
    EXPECT_LT(lastEllipse, firstMask);
    EXPECT_LT(firstMask, title);
    // firstLabel takes the first TextOut other than the title, so the title must come before every
    // label.
    EXPECT_LT(title, firstLabel);
    // The frame closes the drawing: a move and four lines round the frame.
    const std::size_t n = r.records.size();
    ASSERT_GT(n, 8u);
    int lines = 0;
    // Four of the last eight records must be LineTo, the frame's four sides.
    for (std::size_t i = n - 8; i < n; ++i) lines += r.records[i].op == OpCode::LineTo;
    EXPECT_EQ(lines, 4);
    const DrawRecord& last = r.records[n - 3];  // lineTo (frameLeft, frameTop), then select, delete
    EXPECT_EQ(last.op, OpCode::LineTo);
    EXPECT_EQ(last.a, 1200);
    EXPECT_EQ(last.b, 150);
}

// Only rectangles drawn with a non-stock pen are collected, and each must use a white pen; the
// four expected strips lie around the frame 1200, 150 .. 5400, 2890 and reach the page edges 11907
// by 16840, so the page rectangle is not among them.
TEST(RenderGraphTest, MaskCoversEverythingOutsideTheFrame) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas());
    const Recording& r = *result.picture->recording;
    std::vector<std::array<int, 4>> rects;
    ObjectHandle pen = 0;
    for (const DrawRecord& d : r.records) {
        if (d.op == OpCode::SelectObject && r.object(d.a).kind == ObjectKind::Pen) pen = d.a;
        if (d.op == OpCode::Rectangle && !r.object(pen).stock) {
            EXPECT_EQ(r.object(pen).pen.color, rgbColor(255, 255, 255));
            rects.push_back({d.a, d.b, d.c, d.d});
        }
    }
    const std::vector<std::array<int, 4>> expected = {
        {0, 0, 11907, 150}, {0, 0, 1200, 16840}, {5400, 0, 11907, 16840}, {0, 2890, 11907, 16840}};
    EXPECT_EQ(rects, expected);
}

// One placement case: x and y are where the pass draws the text, and dx and dy are the offset
// keepPassResults stores, in zoom 1 twips.
struct TitleCase {
    const char* name;
    float zoom;
    int title;
    int x, y;    // where the text starts
    int dx, dy;  // stored offset, page twips
};

class RenderGraphTitleTest : public ::testing::TestWithParam<TitleCase> {};

// FixedPitchMeasurer: "T" is half the font height wide, so 105 twips for 14 points at zoom 1.
TEST_P(RenderGraphTitleTest, DefaultPlaces) {
    const TitleCase& c = GetParam();
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    s.zoom = c.zoom;
    s.frameLeft = static_cast<std::int32_t>(1200 * c.zoom);
    s.frameTop = static_cast<std::int32_t>(150 * c.zoom);
    s.frameRight = static_cast<std::int32_t>(5400 * c.zoom);
    s.frameBottom = static_cast<std::int32_t>(2890 * c.zoom);
    s.titleText[static_cast<std::size_t>(c.title)] = "T";
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas(c.zoom));
    // keepPassResults writes the pass's title places back into s as offsets, which the checks
    // below read.
    keepPassResults(doc, s, result);
    const TitleResult& t = result.titles[static_cast<std::size_t>(c.title)];
    ASSERT_TRUE(t.drawn);
    EXPECT_EQ(t.x, c.x);
    EXPECT_EQ(t.y, c.y);
    EXPECT_EQ(s.titleOffset[static_cast<std::size_t>(c.title)].dx, c.dx);
    EXPECT_EQ(s.titleOffset[static_cast<std::size_t>(c.title)].dy, c.dy);
    EXPECT_FALSE(s.titleAtDefault[static_cast<std::size_t>(c.title)]);
    const DrawRecord* text = lastTextOut(*result.picture->recording, "T");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->a, c.x);
    EXPECT_EQ(text->b, c.y);
    LogFont font = fontOfText(*result.picture->recording, "T");
    // 14 points at 15 twips a point is 210, negative as a character height, then scaled by zoom.
    EXPECT_EQ(font.height, static_cast<int>(-210 * c.zoom));
    // Titles at or after kTitleY1 are drawn turned at 900, a quarter turn in tenths of a degree.
    const bool upright = c.title >= kTitleY1;
    EXPECT_EQ(font.escapement, upright ? 900 : 0);
    // The handle covers the drawn text.
    const double w = 105 * c.zoom, h = 210 * c.zoom;
    EXPECT_DOUBLE_EQ(t.handle.left, c.x);
    EXPECT_DOUBLE_EQ(t.handle.top, upright ? c.y - w : c.y);
    EXPECT_DOUBLE_EQ(t.handle.width, upright ? h : w);
    EXPECT_DOUBLE_EQ(t.handle.height, upright ? w : h);
}

// Offsets run from frameLeft for the graph, X and Y1 titles and from frameRight for Y2, and
// vertically from frameBottom for graph and X and from frameTop for Y1 and Y2: graph x = 1200 +
// 2048 = 3248, y = 2890 + 750 = 3640; Y1 x = 1200 - 800 = 400, y = 150 + 1422 = 1572; Y2 x = 5400
// + 650 = 6050. At zoom 0.5 the same offsets are halved: 600 + 1024 = 1624.
INSTANTIATE_TEST_SUITE_P(Cases, RenderGraphTitleTest,
                         ::testing::Values(
                             // dx = (2100 - 52.5) = 2047.5, stored as the even 2048.
                             TitleCase{"graph_zoom1", 1, kTitleGraph, 3248, 3640, 2048, 750},
                             TitleCase{"x_zoom1", 1, kTitleX, 3248, 3240, 2048, 350},
                             TitleCase{"y1_zoom1", 1, kTitleY1, 400, 1572, -800, 1422},
                             TitleCase{"y2_zoom1", 1, kTitleY2, 6050, 1572, 650, 1422},
                             // Zoom 0.5: the same offsets, half the distances; 350 x 0.5 = 175 below the frame.
                             TitleCase{"graph_zoom_half", 0.5f, kTitleGraph, 1624, 1820, 2048, 750},
                             TitleCase{"x_zoom_half", 0.5f, kTitleX, 1624, 1620, 2048, 350},
                             TitleCase{"y1_zoom_half", 0.5f, kTitleY1, 200, 786, -800, 1422},
                             TitleCase{"y2_zoom_half", 0.5f, kTitleY2, 3025, 786, 650, 1422}),
                         [](const ::testing::TestParamInfo<TitleCase>& row) { return std::string(row.param.name); });

// The worked offsets below use the halved frame, left 600, top 75 and bottom 1445; both titles are
// marked dragged and their dropped boxes are handed to the pass.
TEST(RenderGraphTest, DroppedTitleKeepsItsPlaceAcrossZooms) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    zoomToHalf(s);
    s.titleText[kTitleX] = "X";
    s.titleText[kTitleY1] = "Y";
    s.titleAtDefault = {false, false, false, false};
    s.titleDragged[kTitleX] = true;
    s.titleDragged[kTitleY1] = true;
    std::array<HandleRect, kTitleCount> dropped{};
    // Boxes are left, top, width, height: the flat X title 52.5 by 105 and the upright Y1 title
    // 105 wide by 52.5 high, half the zoom 1 sizes.
    dropped[kTitleX] = HandleRect{1000, 1600, 52.5, 105};
    dropped[kTitleY1] = HandleRect{100, 500, 105, 52.5};
    FixedPitchMeasurer measurer;
    RenderResult half = renderGraph(doc, s, measurer, a4Canvas(0.5f), dropped);
    EXPECT_TRUE(s.titleDragged[kTitleX]) << "the pass itself changes no setting";
    // keepPassResults turns each dropped box into an offset divided by the zoom and clears the
    // dragged flag.
    keepPassResults(doc, s, half);
    EXPECT_FALSE(s.titleDragged[kTitleX]);
    EXPECT_EQ(s.titleOffset[kTitleX].dx, 800);     // (1000 - 600) / 0.5
    EXPECT_EQ(s.titleOffset[kTitleX].dy, 310);     // (1600 - 1445) / 0.5
    EXPECT_EQ(s.titleOffset[kTitleY1].dx, -1000);  // (100 - 600) / 0.5
    // For the upright Y1 title dy is taken from the box's bottom, top 500 plus height 52.5, just
    // as an upright title's y is.
    EXPECT_EQ(s.titleOffset[kTitleY1].dy, 955);    // (500 + 52.5 - 75) / 0.5
    EXPECT_EQ(half.titles[kTitleX].x, 1000);
    EXPECT_EQ(half.titles[kTitleX].y, 1600);

    // Back at 100 %: the same place relative to the frame, twice the distance.
    s.zoom = 1;
    s.frameLeft = 1200;
    s.frameTop = 150;
    s.frameRight = 5400;
    s.frameBottom = 2890;
    // The same offsets at zoom 1: X lands at 1200 + 800 and 2890 + 310, Y1 at 1200 - 1000 and 150
    // + 955.
    RenderResult full = renderGraph(doc, s, measurer, a4Canvas());
    keepPassResults(doc, s, full);
    EXPECT_EQ(full.titles[kTitleX].x, 2000);
    EXPECT_EQ(full.titles[kTitleX].y, 3200);
    EXPECT_EQ(full.titles[kTitleY1].x, 200);
    EXPECT_EQ(full.titles[kTitleY1].y, 1105);
}

// An empty title is not drawn, and keepPassResults leaves its default flag and a preset offset of
// 12, 34 as they were.
TEST(RenderGraphTest, EmptyTitleDrawsNothingAndKeepsItsFlags) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    s.titleOffset[kTitleGraph] = TitleOffset{12, 34};
    RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
    keepPassResults(doc, s, result);
    EXPECT_FALSE(result.titles[kTitleGraph].drawn);
    EXPECT_TRUE(s.titleAtDefault[kTitleGraph]);
    EXPECT_EQ(s.titleOffset[kTitleGraph].dx, 12);
}

// The pass hands the fit texts back; keeping them empties the text of a series no longer fitted
// and of a range error's pass, and stores a fit's text.
TEST(RenderGraphTest, FitTextsComeBackInTheResult) {
    // Each case gives record 2 a style and a stale fit text; kept is what record 2's fit text must
    // be after keepPassResults.
    struct Case {
        const char* name;
        LineStyle style;
        bool rangeError;
        std::string kept;
    } cases[] = {
        {"polyline", LineStyle::Polyline, false, ""},
        {"fit", LineStyle::QuadraticFit, false, "Y=(1.E+0)*X*X + (0.E+0)*X + (0.E+0)\r\n\r\n0.E+0 ≦ X ≦ 1.E+1"},
        {"range error", LineStyle::QuadraticFit, true, ""},
    };
    // The fit over the squares data reads as 1 times X*X with zero terms for X from 0 to 10; a
    // polyline or a range error leaves the text empty once it is kept.
    for (const Case& c : cases) {
        Document doc = lineDocument();
        doc.records[2].style = c.style;
        doc.records[2].fitText = "old";
        GraphSettings s = defaultSettings();
        if (c.rangeError) {
            s.sheetText[kRowY1Min] = "100";
            s.sheetText[kRowY1Max] = "1";
            readPassRows(s);
        }
        const RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
        EXPECT_EQ(doc.records[2].fitText, "old") << c.name << ": the pass writes into its result only";
        // fitRecords reads 2 in each case, polyline and range error included.
        EXPECT_EQ(result.fitRecords, 2) << c.name;
        keepPassResults(doc, s, result);
        EXPECT_EQ(doc.records[2].fitText, c.kept) << c.name;
    }
}

// A drawn text with its start point; == lets EXPECT_EQ compare whole lists.
struct PlacedOut {
    std::string text;
    int x, y;
    bool operator==(const PlacedOut& o) const { return text == o.text && x == o.x && y == o.y; }
};

// Every TextOut in record order, each text looked up by its c index.
std::vector<PlacedOut> textOutsOf(const Recording& r) {
    std::vector<PlacedOut> out;
    for (const DrawRecord& d : r.records)
        if (d.op == OpCode::TextOut) out.push_back({r.texts[static_cast<std::size_t>(d.c)], d.a, d.b});
    return out;
}

// Factor pairs of X, Y1 and Y2 first, then per axis all value labels and then all exponents.
TEST(RenderGraphTest, LabelTextsInTheirOrderAndPlaces) {
    struct Case {
        const char* name;
        bool xLog;
        std::vector<std::string> texts;
        std::vector<PlacedOut> factors;  // the leading factor pairs with their places
    };
    // First case: X and Y1 run 0 .. 1000 and Y2 0 .. 2400, so all three get ×10 with exponent 3
    // and labels in thousands; X's factor sits at 5000, 3240 under the frame, Y1's at frameLeft -
    // 1100 and frameTop, Y2's at frameRight + 400, each exponent 380 or 400 to the right and 60 or
    // 70 higher. Second case: a log X gets no factor, and its labels are four 10s followed by
    // their exponents 0 to 3.
    const Case cases[] = {
        {"three factors",
         false,
         {"×10", "3",   "×10", "3",   "×10", "3",          // factor pairs X, Y1, Y2
          "0",   "0.2", "0.4", "0.6", "0.8", "1",  "1.2",  // X values
          "0",   "0.2", "0.4", "0.6", "0.8", "1",  "1.2",  // Y1 values
          "0",   "0.5", "1",   "1.5", "2",   "2.5"},       // Y2 values
         {{"×10", 5000, 3240},
          {"3", 5380, 3170},
          {"×10", 100, 150},
          {"3", 500, 90},
          {"×10", 5800, 150},
          {"3", 6200, 90}}},
        {"decades on X",
         true,
         {"×10", "3",   "×10", "3",                            // Y1 and Y2 factor pairs
          "10",  "10",  "10",  "10",  "0",   "1", "2",   "3",  // X values, then exponents
          "0",   "0.2", "0.4", "0.6", "0.8", "1", "1.2", "0", "0.5", "1", "1.5", "2", "2.5"},
         {{"×10", 100, 150}, {"3", 500, 90}, {"×10", 5800, 150}, {"3", 6200, 90}}},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.table.lastColumn = 2;
        doc.table.lastRow = 10;
        // Eleven rows; in the log case X is 10 to the power 0.3r, so it grows from 1 to 1000.
        for (int r = 0; r <= 10; ++r) {
            doc.table.at(0, r) = Cell{CellState::Number, c.xLog ? std::pow(10.0, r * 0.3) : r * 100.0};
            doc.table.at(1, r) = Cell{CellState::Number, r * 100.0};
            doc.table.at(2, r) = Cell{CellState::Number, r * 240.0};
        }
        // Series records are numbered from 1, column c using record c + 1.
        doc.records[1].axis = SeriesAxis::X;
        doc.records[2].axis = SeriesAxis::Y1;
        doc.records[3].axis = SeriesAxis::Y2;
        GraphSettings s = defaultSettings();
        s.xLog = c.xLog ? 1 : 0;
        RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
        ASSERT_TRUE(result.picture.has_value()) << c.name;
        std::vector<PlacedOut> outs = textOutsOf(*result.picture->recording);
        std::vector<std::string> texts;
        for (const PlacedOut& o : outs) texts.push_back(o.text);
        EXPECT_EQ(texts, c.texts) << c.name;
        ASSERT_GE(outs.size(), c.factors.size());
        for (std::size_t i = 0; i < c.factors.size(); ++i) EXPECT_EQ(outs[i], c.factors[i]) << c.name << " " << i;
        // Labels use height -180, the same height buildTitleFont gives 12 points at 15 below.
        EXPECT_EQ(fontOfText(*result.picture->recording, c.texts.back()).height, -180) << c.name;
    }
}

// With only column 0 there is no Y series: Y1 is not laid out and has no labels, and the Y
// mappings stay zero.
TEST(RenderGraphTest, OnlyAnXColumn) {
    Document doc = lineDocument();
    doc.table.lastColumn = 0;
    GraphSettings s = defaultSettings();
    RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
    ASSERT_TRUE(result.picture.has_value());
    EXPECT_FALSE(result.axes[kAxisX].labels.empty());
    EXPECT_TRUE(result.axes[kAxisY1].labels.empty());
    EXPECT_FALSE(result.axes[kAxisY1].laidOut);
    EXPECT_EQ(result.axes[kAxisY1].map.scale, 0);
    EXPECT_EQ(result.axes[kAxisY2].map.offset, 0);
}

// A document with no cells still yields a picture with no message, and the X axis is not laid out.
TEST(RenderGraphTest, EmptyDocumentDrawsPageAndFrameWithoutError) {
    Document doc;
    GraphSettings s = defaultSettings();
    RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
    ASSERT_TRUE(result.picture.has_value());
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(result.axes[kAxisX].laidOut);
}

TEST(RenderGraphTest, CommonFactorTextsAreDrawn) {
    Document doc = lineDocument();
    // Y1 values 0 .. 1000 bring in a common factor ×10 with exponent 3.
    for (int r = 0; r <= 10; ++r) doc.table.at(1, r).value = r * 100.0;
    GraphSettings s = defaultSettings();
    RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
    const AxisResult& y1 = result.axes[kAxisY1];
    EXPECT_EQ(y1.factorExponent.text, "3");
    EXPECT_EQ(y1.factor.text, "×10");
    const DrawRecord* times = lastTextOut(*result.picture->recording, "×10");
    ASSERT_NE(times, nullptr);
    // The factor text starts 1100 left of frameLeft, at frameTop.
    EXPECT_EQ(times->a, 1200 - 1100);
    EXPECT_EQ(times->b, 150);
    EXPECT_EQ(fontOfText(*result.picture->recording, "×10").height, -180);
    EXPECT_EQ(fontOfText(*result.picture->recording, "×10").faceName, "ＭＳ Ｐゴシック");
}

TEST(RenderGraphTest, RangeErrorsAndAbsurdSettings) {
    struct Case {
        const char* name;
        int row;
        const char* text;
        bool xLog, y1Log;
        bool error;
    };
    // Each case writes one limit row, and error says whether the pass must end in a range error; a
    // typed zero minimum on a log X passes, while -1e300 .. 1e300 and an overflowing 1e999 do not.
    const Case cases[] = {
        {"min above max", kRowXMin, "20", false, false, true},
        {"log over non-positive", kRowY1Min, "Auto", false, true, true},  // y = 0 .. 100, 0 skipped
        {"typed Y2 min, no series", kRowY2Min, "5", false, false, true},
        {"huge limits", kRowXMin, "-1e300", false, false, true},
        {"typed log zero", kRowXMin, "0", true, false, false},
        {"infinite text", kRowXMax, "1e999", false, false, true},
        {"garbage text", kRowXMax, "abc", false, false, false},  // 0..0: an empty range
    };
    for (const Case& c : cases) {
        Document doc = lineDocument();
        // Cases that need other data or a second row are picked out by name.
        if (std::string(c.name) == "log over non-positive")
            for (int r = 0; r <= 10; ++r) doc.table.at(1, r).value = -r;
        GraphSettings s = defaultSettings();
        s.sheetText[static_cast<std::size_t>(c.row)] = c.text;
        if (std::string(c.name) == "huge limits") s.sheetText[kRowXMax] = "1e300";
        if (std::string(c.name) == "garbage text") s.sheetText[kRowXMin] = "abc";
        // Reads the edited texts into the typed values the pass uses.
        readPassRows(s);
        s.xLog = c.xLog;
        s.y1Log = c.y1Log;
        RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
        EXPECT_EQ(result.rangeError, c.error) << c.name;
        EXPECT_EQ(result.picture.has_value(), !c.error) << c.name;
    }
}

TEST(RenderGraphTest, NonFiniteCellsAndAZeroWidthFrame) {
    Document doc = lineDocument();
    // Y1 is infinite in row 3 and X is NaN in row 5; with a frame of zero width and height the
    // pass still draws, and the infinite cell does not push Y1's maximum past 100.
    doc.table.at(1, 3).value = std::numeric_limits<double>::infinity();
    doc.table.at(0, 5).value = std::numeric_limits<double>::quiet_NaN();
    GraphSettings s = defaultSettings();
    s.frameRight = s.frameLeft;
    s.frameBottom = s.frameTop;
    RenderResult result = renderGraph(doc, s, FixedPitchMeasurer(), a4Canvas());
    ASSERT_TRUE(result.picture.has_value());
    EXPECT_EQ(result.axes[kAxisY1].max, 100);
}

// Seeded random absurd settings and data: every pass ends in a picture or the range error.
TEST(RenderGraphTest, AbsurdSettingsNeverBreakThePass) {
    // Sixteen limit texts, picked with next(16).
    const char* const limits[] = {
        "Auto", "auto", "0",   "-0", "1e300", "-1e300", "1e-300", "5", "-5", "1e999", "abc", "", "1.0000000000000002",
        "1",    "NaN",  "&HFF"};
    // Twelve values, picked with next(12), including infinity, NaN and the smallest denormal.
    const double values[] = {0,
                             -1,
                             1,
                             1e300,
                             -1e300,
                             1e-300,
                             3.5,
                             1e15,
                             1e-15,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()};
    // Four tick-mode texts, the last of them unknown.
    const char* const modes[] = {"非表示", "小さく表示(両軸)", "ｸﾞﾘｯﾄﾞ表示(Y軸)", "bogus"};
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so every run builds the same 300 cases
    // and a failing pass number can be replayed; the low 8 bits, which repeat in short cycles, are
    // dropped before taking the remainder.
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    FixedPitchMeasurer measurer;
    for (int pass = 0; pass < 300; ++pass) {
        Document doc;
        // Up to four columns and a last row from -1 to 4; at -1 the cell loop runs no rows.
        doc.table.lastColumn = static_cast<std::int16_t>(next(4));
        doc.table.lastRow = static_cast<std::int16_t>(static_cast<int>(next(6)) - 1);
        for (int c = 0; c <= doc.table.lastColumn; ++c) {
            // Column 0 always goes to axis 0, the others to any of three.
            doc.records[static_cast<std::size_t>(c + 1)].axis = static_cast<SeriesAxis>(c == 0 ? 0 : next(3));
            doc.records[static_cast<std::size_t>(c + 1)].mark = static_cast<MarkerKind>(next(9));
            doc.records[static_cast<std::size_t>(c + 1)].style = static_cast<LineStyle>(next(9));
            doc.records[static_cast<std::size_t>(c + 1)].pattern = static_cast<LinePattern>(next(6));
            for (int r = 0; r <= doc.table.lastRow; ++r) {
                // Kind 0 empties the cell, kind 1 leaves it as it was, kinds 2 to 4 put a number
                // in it.
                std::uint32_t kind = next(5);
                if (kind == 0) doc.table.at(c, r) = Cell{CellState::Null, 0};
                else if (kind > 1) doc.table.at(c, r) = Cell{CellState::Number, values[next(12)]};
            }
        }
        GraphSettings s = defaultSettings();
        for (int row = kRowXMin; row <= kRowY2Max; ++row) s.sheetText[static_cast<std::size_t>(row)] = limits[next(16)];
        s.sheetText[kRowMainTicks] = modes[next(4)];
        s.sheetText[kRowMinorTicks] = modes[next(4)];
        readPassRows(s);
        s.xLog = static_cast<std::int16_t>(next(2));
        s.y1Log = static_cast<std::int16_t>(next(2));
        s.y2Log = static_cast<std::int16_t>(next(2));
        s.frameLeft = static_cast<std::int32_t>(next(3000));
        // The width is -1000, 1000 or 3000 twips, so frames may be inverted; the height is chosen
        // the same way.
        s.frameRight = s.frameLeft + static_cast<std::int32_t>(next(3)) * 2000 - 1000;
        s.frameTop = static_cast<std::int32_t>(next(3000));
        s.frameBottom = s.frameTop + static_cast<std::int32_t>(next(3)) * 2000 - 1000;
        s.markerSizePercent = static_cast<float>(next(11));
        s.titleText = {"T", "", "Y", "Z"};
        // Zoom is 1 or 0.1, and the canvas is scaled to match.
        s.zoom = next(2) ? 1.0f : 0.1f;
        RenderResult result = renderGraph(doc, s, measurer, a4Canvas(s.zoom));
        // After each pass exactly one of picture and rangeError holds.
        ASSERT_NE(result.picture.has_value(), result.rangeError) << "pass " << pass;
        for (const AxisResult& axis : result.axes) {
            // No axis gets more than 11 labels, and every mapping stays finite.
            EXPECT_LE(axis.labels.size(), 11u);
            EXPECT_TRUE(std::isfinite(axis.map.scale) && std::isfinite(axis.map.offset)) << "pass " << pass;
        }
    }
}

// Halves go to the even neighbour, 12190.5 to 12190 and 850.5 to 850, while 5953.5 goes up to the
// even 5954; other values round to the nearest, 16839.9 to 16840.
TEST(RenderGraphTest, CanvasTargetRoundsHalvesToEven) {
    struct Case {
        float width, height;
        std::int32_t pageWidth, pageHeight;
    };
    const Case cases[] = {
        {11907.0f, 16839.9f, 11907, 16840},  // A4 at 100 %
        {12190.5f, 850.5f, 12190, 850},      // a 215 x 15 mm catalogue sheet: halves go to even
        {5953.5f, 8419.95f, 5954, 8420},     // A4 at 50 %
    };
    for (const Case& c : cases) {
        RenderTarget t = canvasRenderTarget(CanvasSize{c.width, c.height});
        EXPECT_EQ(t.pageWidthTwips, c.pageWidth) << c.width;
        EXPECT_EQ(t.pageHeightTwips, c.pageHeight) << c.height;
        EXPECT_FALSE(t.printer);
    }
}

TEST(RenderGraphTest, BuildTitleFont) {
    TitleFontRecord r;
    r.sizePt = 12;
    // The second argument scales points to the font height: 12 points at 15 give -180.
    EXPECT_EQ(buildTitleFont(r, 15).height, -180);
    EXPECT_EQ(buildTitleFont(r, 0).height, -16);  // 20 / 15 per point
    // Without bold the weight is 400 and the character set 1.
    EXPECT_EQ(buildTitleFont(r, 15).weight, 400);
    EXPECT_EQ(buildTitleFont(r, 15).charSet, 1);
    r.bold = true;
    r.italic = true;
    r.charset = 128;
    r.angleDeg = 90;
    LogFont f = buildTitleFont(r, 15);
    EXPECT_EQ(f.weight, 700);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(f.charSet, 128);
    // An angle of 90 degrees becomes 900, in tenths of a degree, in both escapement and
    // orientation.
    EXPECT_EQ(f.escapement, 900);
    EXPECT_EQ(f.orientation, 900);
    r.weight = 300;
    r.vertical = true;
    // An explicit weight wins over bold, and vertical text puts '@' before the face name and sets
    // escapement 2700.
    f = buildTitleFont(r, 15);
    EXPECT_EQ(f.weight, 300);
    EXPECT_EQ(f.faceName, "@ＭＳ Ｐゴシック");
    EXPECT_EQ(f.escapement, 2700);
    r.vertical = 0;
    r.fontName = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ";  // 16 characters, 32 bytes
    // The face name is cut to its first 15 characters.
    EXPECT_EQ(buildTitleFont(r, 15).faceName, "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ");
    r.widthPercent = 50;
    FixedPitchMeasurer m;
    // With a measurer the width is the given percent of the average character width: half of 90 is
    // 45.
    EXPECT_EQ(buildTitleFont(r, 15, &m).width, 45);  // average 90, half of it
}

}  // namespace
}  // namespace kelvaro
