// Ticks, grid lines and tick labels of one axis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/axis_drawing.h"
#include "render/render_graph.h"
#include "render/text_measurer.h"
#include "recorded_lines.h"

namespace kelvaro {
namespace {

// Checks what drawAxis draws and returns for one axis: label texts and their common factor, label
// positions, and the number, length and place of main and minor marks for each tick mode. Every
// check goes through draw, which builds an AxisStyle over the shared frame kFrame (X 1200..5400, Y
// 150..2890) with one fixed-pitch measurer, draws into a fresh surface, and returns the
// AxisDrawing together with the line segments read back from the recording. Expected positions are
// worked from the frame widths, a FixedPitchMeasurer and labelFont at the same zoom, so those must
// stay in step with draw.
const FrameRect kFrame{1200, 150, 5400, 2890};
// In the order of the sheet's list.
constexpr TickMode kModes[7] = {
    TickMode::Hidden,   TickMode::ShortBoth, TickMode::ShortX, TickMode::ShortY,
    TickMode::GridBoth, TickMode::GridX,     TickMode::GridY,
};

// Pairs what drawAxis returned with the lines it actually put on the surface, so a test can check
// either.
struct Drawn {
    AxisDrawing drawing;
    std::vector<RecordedLine> segments;
};

Drawn draw(AxisId axis, double min, double max, bool isLog, TickMode main, TickMode minor, float zoom = 1) {
    // static, so one measurer serves every draw call.
    static FixedPitchMeasurer measurer;
    AxisStyle style;
    style.frame = kFrame;
    style.zoom = zoom;
    style.mainTicks = main;
    style.minorTicks = minor;
    style.measurer = &measurer;
    // The label font follows the same zoom, which the expected label offsets assume.
    style.labelFont = labelFont(zoom);
    // A fresh surface per call keeps one draw's lines out of another's segment list.
    DrawingSurface surface(1000, 1000);
    Drawn d;
    d.drawing = drawAxis(surface, style, axis, min, max, isLog);
    d.segments = linesOf(surface.recording());
    return d;
}

std::vector<std::string> labelTexts(const AxisDrawing& d) {
    std::vector<std::string> out;
    for (const TickLabel& l : d.labels) out.push_back(l.text);
    return out;
}

TEST(AxisTicksTest, LinearLabelsAndCommonFactor) {
    struct Case {
        double min, max;
        std::vector<std::string> labels;
        std::string factor;
    };
    // For 0..1000 the labels are the ticks divided by 10^3 with factorExponent "3", for 0..0.0012
    // they are multiplied by 10^3 with "-3"; the rows with step exponents from −1 to 2 show the
    // values as they are and no factor.
    const Case cases[] = {
        {0, 10, {"0", "2", "4", "6", "8", "10", "12"}, ""},
        {0, 1000, {"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2"}, "3"},
        {-99, 99, {"-100", "-50", "0", "50", "100"}, ""},
        {0, 0.96, {"0", "0.2", "0.4", "0.6", "0.8", "1"}, ""},
        {0.1, 0.25, {"0.1", "0.15", "0.2", "0.25", "0.3"}, ""},
        {0, 0.0012, {"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2", "1.4"}, "-3"},
    };
    for (const Case& c : cases) {
        // Marks are hidden in both roles so only the labels matter here.
        Drawn d = draw(kAxisX, c.min, c.max, false, kModes[0], kModes[0]);
        EXPECT_EQ(labelTexts(d.drawing), c.labels) << c.min << ".." << c.max;
        EXPECT_EQ(d.drawing.factorExponent, c.factor) << c.min << ".." << c.max;
    }
}

TEST(AxisTicksTest, LinearLabelPlaces) {
    FixedPitchMeasurer m;
    LogFont font = labelFont(1);
    Drawn x = draw(kAxisX, 0, 10, false, kModes[0], kModes[0]);
    ASSERT_EQ(x.drawing.labels.size(), 7u);
    const TickLabel& ten = x.drawing.labels[5];
    // X labels are centred on their tick: tick 5 of six intervals sits at 1200 + 5 × 700 = 4700,
    // less half the measured width of "10"; the top is the frame bottom plus 80.
    EXPECT_DOUBLE_EQ(ten.left, 1200 + 5 * 4200.0 / 6 - m.measure(font, "10").width / 2);
    EXPECT_DOUBLE_EQ(ten.top, 2890 + 80);

    Drawn y1 = draw(kAxisY1, 0, 10, false, kModes[0], kModes[0], 0.5f);
    const TickLabel& y4 = y1.drawing.labels[2];
    // At zoom 0.5 the vertical offset halves: tick 2 sits 2 × 2740 / 6 ≈ 913.3 above 2890 and the
    // label top is 100 × 0.5 = 50 above that.
    EXPECT_DOUBLE_EQ(y4.top, 2890 - 2 * 2740.0 / 6 - 100 * 0.5);
    EXPECT_DOUBLE_EQ(y4.left, 1200 - labelFont(0.5f).height * -0.5 * 1 - 90);  // "4": one ASCII character

    Drawn y2 = draw(kAxisY2, 0, 10, false, kModes[0], kModes[0]);
    // Y2 labels start 80 right of the frame's right edge.
    EXPECT_DOUBLE_EQ(y2.drawing.labels[0].left, 5400 + 80);
}

TEST(AxisTicksTest, DecadeLabelsAreThinned) {
    // 1e-6..1e6: 13 decade lines, every second one labelled.
    Drawn d = draw(kAxisY1, 1e-6, 1e6, true, kModes[1], kModes[0]);
    std::vector<std::string> exponents;
    for (const TickLabel& l : d.drawing.labels) {
        EXPECT_EQ(l.text, "10");
        exponents.push_back(l.exponent);
    }
    EXPECT_EQ(exponents, (std::vector<std::string>{"-6", "-4", "-2", "0", "2", "4", "6"}));
    EXPECT_EQ(d.segments.size(), 13u);  // every decade gets its main mark
    // 11 decade lines keep every label.
    Drawn all = draw(kAxisX, 1, 1e10, true, kModes[0], kModes[0]);
    // With 11 decade lines, 10^0 to 10^10, no label is dropped.
    EXPECT_EQ(all.drawing.labels.size(), 11u);
}

TEST(AxisTicksTest, DecadeLabelPlaces) {
    FixedPitchMeasurer m;
    LogFont font = labelFont(1);
    // The measured width of "10" centres X labels and places the exponent on the Y axes.
    const double base = m.measure(font, "10").width;
    Drawn x = draw(kAxisX, 1, 100, true, kModes[0], kModes[0]);
    ASSERT_EQ(x.drawing.labels.size(), 3u);
    const TickLabel& mid = x.drawing.labels[1];  // 10^1 in the middle of the frame
    EXPECT_EQ(mid.exponent, "1");
    // 10^1 is the middle of two decades, at 1200 + 2100 = 3300.
    EXPECT_DOUBLE_EQ(mid.left, 3300 - base / 2);
    EXPECT_DOUBLE_EQ(mid.top, 2890 + 120);
    // On X the exponent sits 200 right of the label's left and 50 above its top; on both Y axes it
    // follows right after the measured "10".
    EXPECT_DOUBLE_EQ(mid.exponentLeft, mid.left + 200);
    EXPECT_DOUBLE_EQ(mid.exponentTop, mid.top - 50);

    Drawn y1 = draw(kAxisY1, 1, 100, true, kModes[0], kModes[0]);
    const TickLabel& top = y1.drawing.labels[2];
    EXPECT_DOUBLE_EQ(top.top, 150 - 80);
    // Y1 labels end left of the frame by the exponent's width plus 250, here the width of "2" for
    // 10^2.
    EXPECT_DOUBLE_EQ(top.left, 1200 - m.measure(font, "2").width - 250);
    EXPECT_DOUBLE_EQ(top.exponentLeft, top.left + base);
    EXPECT_DOUBLE_EQ(top.exponentTop, top.top - 50);

    Drawn y2 = draw(kAxisY2, 1, 100, true, kModes[0], kModes[0]);
    const TickLabel& low = y2.drawing.labels[0];
    // The lowest Y2 label, 10^0, sits 80 above the frame bottom and 80 right of the frame.
    EXPECT_DOUBLE_EQ(low.top, 2890 - 80);
    EXPECT_DOUBLE_EQ(low.left, 5400 + 80);
    EXPECT_DOUBLE_EQ(low.exponentLeft, low.left + base);
    EXPECT_DOUBLE_EQ(low.exponentTop, low.top - 50);
}

// Main marks over 0..15 (ticks 0, 5, 10, 15, 20: 5 marks) and minor marks (4 x 10).
TEST(AxisTicksTest, SevenModesOnEachAxis) {
    // Expected kind for X and for Y: 0 none, 1 short, 2 grid.
    const int forX[7] = {0, 1, 1, 0, 2, 2, 0};
    const int forY[7] = {0, 1, 0, 1, 2, 0, 2};
    // Each mode is drawn once in the main role and once in the minor role with the other hidden;
    // ShortX and GridX mark only X, ShortY and GridY only the two Y axes.
    for (AxisId axis : {kAxisX, kAxisY1, kAxisY2}) {
        for (int mode = 0; mode < 7; ++mode) {
            const int kind = axis == kAxisX ? forX[mode] : forY[mode];
            Drawn main = draw(axis, 0, 15, false, kModes[mode], kModes[0]);
            Drawn minor = draw(axis, 0, 15, false, kModes[0], kModes[mode]);
            // A grid line crosses the whole frame, so X lines run its 2740 height and Y lines its
            // 4200 width; short marks are 100 for main and 50 for minor.
            const int across = axis == kAxisX ? 2740 : 4200;
            ASSERT_EQ(main.segments.size(), kind == 0 ? 0u : 5u) << axis << " " << mode;
            ASSERT_EQ(minor.segments.size(), kind == 0 ? 0u : 40u) << axis << " " << mode;
            for (const RecordedLine& s : main.segments) EXPECT_EQ(s.length(), kind == 1 ? 100 : across);
            for (const RecordedLine& s : minor.segments) EXPECT_EQ(s.length(), kind == 1 ? 50 : across);
        }
    }
}

TEST(AxisTicksTest, MarksStartAtTheirEdge) {
    Drawn x = draw(kAxisX, 0, 15, false, kModes[1], kModes[0]);
    // Over 0..15 the ticks run 0..20, so each interval is 4200 / 4 = 1050 wide and the second main
    // mark lands at 1200 + 1050; X marks rise 100 from the frame bottom.
    EXPECT_EQ(x.segments[1].x1, 1200 + 1050);
    EXPECT_EQ(x.segments[1].y1, 2890);
    EXPECT_EQ(x.segments[1].y2, 2790);
    Drawn y1 = draw(kAxisY1, 0, 15, false, kModes[1], kModes[0]);
    // Y1 marks point into the frame from its left edge.
    EXPECT_EQ(y1.segments[0].x1, 1200);
    EXPECT_EQ(y1.segments[0].x2, 1300);
    EXPECT_EQ(y1.segments[0].y1, 2890);
    Drawn y2 = draw(kAxisY2, 0, 15, false, kModes[0], kModes[1]);
    // Y2 minor marks reach 50 into the frame from its right edge.
    EXPECT_EQ(y2.segments[0].x1, 5400 - 50);
    EXPECT_EQ(y2.segments[0].x2, 5400);
    // The tenth minor mark of the first interval falls on tick 0 on Y, tick 1 on X.
    EXPECT_EQ(y2.segments[9].y1, 2890);
    Drawn xm = draw(kAxisX, 0, 15, false, kModes[0], kModes[1]);
    EXPECT_EQ(xm.segments[9].x1, 1200 + 1050);
    // On X the first minor mark is a tenth of an interval in, 1050 / 10 = 105.
    EXPECT_EQ(xm.segments[0].x1, 1200 + 105);
}

TEST(AxisTicksTest, LogMinorMarksAtLogarithmsOfOneToNine) {
    Drawn d = draw(kAxisX, 1, 100, true, kModes[0], kModes[1]);
    ASSERT_EQ(d.segments.size(), 18u);  // two decades below the top one, nine each
    EXPECT_EQ(d.segments[0].x1, 1200);  // i = 1 on the decade line
    // Each 2100-wide decade gets marks at log10(i) of its width for i = 1..9; i = 2 gives
    // round(0.30103 × 2100) = 632, so 1832.
    EXPECT_EQ(d.segments[1].x1, 1200 + static_cast<int>(std::lround(std::log10(2.0) * 2100)));
}

TEST(AxisTicksTest, EqualLimitsDrawNothing) {
    Drawn d = draw(kAxisY2, 3, 3, false, kModes[4], kModes[4]);
    // Equal limits draw nothing and raise no error even with grid modes; the reversed pair 4..3
    // raises error and also draws nothing.
    EXPECT_FALSE(d.drawing.error);
    EXPECT_TRUE(d.segments.empty());
    EXPECT_TRUE(d.drawing.labels.empty());
    Drawn e = draw(kAxisY2, 4, 3, false, kModes[4], kModes[4]);
    EXPECT_TRUE(e.drawing.error);
    EXPECT_TRUE(e.segments.empty());
}

}  // namespace
}  // namespace kelvaro
