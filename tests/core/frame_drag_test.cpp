// Frame editing on the canvas: handles, resize rules, live box, drop and coordinate monitor.
#include "settings/frame_drag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvaro {
namespace {

// The third and fourth values are width and height, as the 75×75 handle rectangles below show.
const OutlineRect kFrame{1200, 150, 4200, 2740};  // right 5400, bottom 2890

// There are eight handles, in the order top-left, top, top-right, left, right, bottom-left,
// bottom, bottom-right. On the left and top edges a handle starts 80 twips outside the edge (1120,
// 70). On the right and bottom edges it starts at the edge (5400, 2890). The middle handles start
// 40 twips before the centre (3300 → 3260, 1520 → 1480).
TEST(FrameDragTest, HandlesSitAroundTheFrameWithTheirPointers) {
    struct Expected {
        double left, top;
        HandleCursor cursor;
    };
    const Expected expected[kHandleCount] = {
        {1120, 70, HandleCursor::DiagonalDown}, {3260, 70, HandleCursor::Vertical},
        {5400, 70, HandleCursor::DiagonalUp},   {1120, 1480, HandleCursor::Horizontal},
        {5400, 1480, HandleCursor::Horizontal}, {1120, 2890, HandleCursor::DiagonalUp},
        {3260, 2890, HandleCursor::Vertical},   {5400, 2890, HandleCursor::DiagonalDown}};
    for (int i = 0; i < kHandleCount; ++i) {
        EXPECT_EQ(handleRect(kFrame, i), (OutlineRect{expected[i].left, expected[i].top, 75, 75})) << i;
        EXPECT_EQ(handleCursor(i), expected[i].cursor) << i;
    }
}

// Points on any edge do not select, including the right edge 5400 and the bottom edge 2890. A
// point half a twip inside does select.
TEST(FrameDragTest, OnlyAStrictlyInsidePointSelects) {
    EXPECT_TRUE(strictlyInside(kFrame, 1201, 151));
    EXPECT_TRUE(strictlyInside(kFrame, 5399.5, 2889.5));
    for (auto [x, y] : {std::pair{1200.0, 500.0}, {5400.0, 500.0}, {2000.0, 150.0}, {2000.0, 2890.0}, {0.0, 0.0}})
        EXPECT_FALSE(strictlyInside(kFrame, x, y)) << x << "," << y;
}

// An empty expected value means the drag is refused. This happens when the pointer reaches or
// crosses the opposite edge, or when the grip is Move.
struct ResizeCase {
    const char* name;
    FrameGrip grip;
    double x, y;
    std::optional<OutlineRect> expected;
};

class FrameResizeTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(FrameResizeTest, FollowsThePointerOnlyOnTheInnerSide) {
    const ResizeCase& c = GetParam();
    EXPECT_EQ(resizedOutline(c.grip, kFrame, c.x, c.y), c.expected);
}

// The results follow from the frame's right 5400 and bottom 2890. TopLeft to (1000, 100) gives
// width 5400−1000 = 4400 and height 2890−100 = 2790. Edge grips ignore the other coordinate: Top
// takes 9999 for x, and Left takes 0 for y. A pointer landing exactly on the opposite edge (Top at
// y 2890, BottomRight at x 1200) is refused like one past it, so no zero-size frame comes out.
INSTANTIATE_TEST_SUITE_P(
    Handles, FrameResizeTest,
    testing::Values(ResizeCase{"TopLeft", FrameGrip::TopLeft, 1000, 100, OutlineRect{1000, 100, 4400, 2790}},
                    ResizeCase{"TopLeftPastRight", FrameGrip::TopLeft, 5400, 100, std::nullopt},
                    ResizeCase{"Top", FrameGrip::Top, 9999, 1000, OutlineRect{1200, 1000, 4200, 1890}},
                    ResizeCase{"TopPastBottom", FrameGrip::Top, 2000, 2890, std::nullopt},
                    ResizeCase{"TopRight", FrameGrip::TopRight, 6000, 100, OutlineRect{1200, 100, 4800, 2790}},
                    ResizeCase{"TopRightPastLeft", FrameGrip::TopRight, 1200, 100, std::nullopt},
                    ResizeCase{"Left", FrameGrip::Left, 2000, 0, OutlineRect{2000, 150, 3400, 2740}},
                    ResizeCase{"LeftPastRight", FrameGrip::Left, 5401, 500, std::nullopt},
                    ResizeCase{"Right", FrameGrip::Right, 6870, 0, OutlineRect{1200, 150, 5670, 2740}},
                    ResizeCase{"RightPastLeft", FrameGrip::Right, 1100, 500, std::nullopt},
                    ResizeCase{"BottomLeft", FrameGrip::BottomLeft, 1000, 3000, OutlineRect{1000, 150, 4400, 2850}},
                    ResizeCase{"BottomLeftAboveTop", FrameGrip::BottomLeft, 1000, 100, std::nullopt},
                    ResizeCase{"Bottom", FrameGrip::Bottom, 0, 3000, OutlineRect{1200, 150, 4200, 2850}},
                    ResizeCase{"BottomRight", FrameGrip::BottomRight, 6870, 3000, OutlineRect{1200, 150, 5670, 2850}},
                    ResizeCase{"BottomRightOnLeftEdge", FrameGrip::BottomRight, 1200, 3000, std::nullopt},
                    ResizeCase{"NoHandle", FrameGrip::Move, 2000, 2000, std::nullopt}),
    [](const testing::TestParamInfo<ResizeCase>& row) { return std::string(row.param.name); });

// Each value of the starting frame is rounded to whole twips before the pointer is applied: left
// 1200.5 → 1200, top 150.4 → 150, width 4200.6 → 4201, height 2740.2 → 2740. So the fixed right
// edge is 5401 and the fixed bottom is 2890. That gives width 5401−1000 = 4401 and height 2890−100
// = 2790.
TEST(FrameDragTest, ResizeStartsFromTheFrameRoundedToWholeTwips) {
    const OutlineRect fractional{1200.5, 150.4, 4200.6, 2740.2};
    EXPECT_EQ(resizedOutline(FrameGrip::BottomRight, fractional, 6000, 3000), (OutlineRect{1200, 150, 4800, 2850}));
    EXPECT_EQ(resizedOutline(FrameGrip::TopLeft, fractional, 1000, 100), (OutlineRect{1000, 100, 4401, 2790}));
}

// grabDx and grabDy are the offset from the frame's corner to the point where it was grabbed. They
// are subtracted from the pointer position to get the frame's new corner.
struct BoxCase {
    const char* name;
    float zoom;
    float offsetLeft, offsetTop;
    double x, y;
    float grabDx, grabDy;
    const char* left;
    const char* top;
};

class FrameMoveBoxTest : public testing::TestWithParam<BoxCase> {};

// Only the zoom and the two printer offsets are set. All other settings stay at their defaults.
TEST_P(FrameMoveBoxTest, ShowsTheMarginsOfTheDrop) {
    const BoxCase& c = GetParam();
    GraphSettings s;
    s.zoom = c.zoom;
    s.printerOffsetLeftMm = c.offsetLeft;
    s.printerOffsetTopMm = c.offsetTop;
    const auto lines = moveBoxLines(c.x, c.y, c.grabDx, c.grabDy, s);
    EXPECT_EQ(lines[0], c.left);
    EXPECT_EQ(lines[1], c.top);
}

// ThirtyMillimetres: 2001−300 = 1701 twips, shown as 30 mm, and 650−500 = 150 twips, shown as
// 2.65. HalfZoom: (1150.5−300)/0.5 is again 1701 and (425.25−283.5)/0.5 is 283.5, shown as 5 mm.
// PrinterOffsetsAdded: 34.5 = 30 + 4.5 and 3.25 = 0 + 3.25. LeftOfThePage: 100−667 = −567 twips
// gives −10 mm. A top of 0 is shown as a bare ".".
INSTANTIATE_TEST_SUITE_P(
    Moves, FrameMoveBoxTest,
    testing::Values(BoxCase{"ThirtyMillimetres", 1, 0, 0, 2001, 650, 300, 500, "左 : 30. (mm)", "上 : 2.65 (mm)"},
                    BoxCase{"HalfZoom", 0.5f, 0, 0, 1150.5, 425.25, 300, 283.5, "左 : 30. (mm)", "上 : 5. (mm)"},
                    BoxCase{"PrinterOffsetsAdded", 1, 4.5f, 3.25f, 1701, 0, 0, 0, "左 : 34.5 (mm)", "上 : 3.25 (mm)"},
                    BoxCase{"LeftOfThePage", 1, 0, 0, 100, 100, 667, 100, "左 : -10. (mm)", "上 : . (mm)"}),
    [](const testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

// The size is divided by the zoom. At 0.5, a width of 2835 canvas twips is 5670 page twips, the
// same 100 mm as 5670 at full zoom.
TEST(FrameDragTest, ResizeBoxShowsWidthAndHeight) {
    const auto lines = resizeBoxLines(OutlineRect{1200, 150, 5670, 2835}, 1.0f);
    EXPECT_EQ(lines[0], "幅 : 100. (mm)");
    EXPECT_EQ(lines[1], "高 : 50. (mm)");
    EXPECT_EQ(resizeBoxLines(OutlineRect{600, 75, 2835, 1417.5}, 0.5f)[0], "幅 : 100. (mm)");
}

// rows holds the expected texts of the four rows from kRowMarginLeft on.
struct DropCase {
    const char* name;
    float zoom;
    float offsetLeft;
    OutlineRect outline;
    std::array<const char*, 4> rows;
    std::array<int, 4> frame;  // left, top, right, bottom
};

class FrameDropTest : public testing::TestWithParam<DropCase> {};

// Dropping writes three things: the four millimetre rows, the whole-twip canvas frame, and the
// page frame. The page frame is checked against the rows.
TEST_P(FrameDropTest, WritesRowsAndFrame) {
    const DropCase& c = GetParam();
    GraphSettings s;
    s.zoom = c.zoom;
    s.printerOffsetLeftMm = c.offsetLeft;
    dropFrame(s, c.outline);
    // The left margin, top margin, width and height rows follow one another from kRowMarginLeft.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.sheetText[static_cast<std::size_t>(kRowMarginLeft + i)], c.rows[i]) << i;
    EXPECT_EQ(s.frameLeft, c.frame[0]);
    EXPECT_EQ(s.frameTop, c.frame[1]);
    EXPECT_EQ(s.frameRight, c.frame[2]);
    EXPECT_EQ(s.frameBottom, c.frame[3]);
    // The frame of record is what the rows say, so a later zoom keeps the dropped millimetres.
    EXPECT_NEAR(s.pageFrame.left, (std::stod(c.rows[0]) - c.offsetLeft) * kTwipsPerMm, 1e-6);
    // The page frame's width is the width row in millimetres, with no printer offset in it.
    EXPECT_NEAR(s.pageFrame.right - s.pageFrame.left, std::stod(c.rows[2]) * kTwipsPerMm, 1e-6);
}

// HalvesToEven: at full zoom, 1700.5 rounds to 1700 and 150.5 to 150. The row then shows 29.98,
// the value for 1700 twips, since 1701 twips is 30. HalfZoomSameMillimetres: 850.5 at 0.5 is 1701
// page twips, so the row reads 30. Meanwhile the canvas frame's left rounds to 850 and its right
// is 850 + 2835 = 3685. PrinterOffset: the 5 mm offset is added to the margin row, giving 35, but
// not to the canvas frame.
INSTANTIATE_TEST_SUITE_P(Drops, FrameDropTest,
                         testing::Values(DropCase{"MovedTo1701",
                                                  1,
                                                  0,
                                                  {1701, 150, 4200, 2740},
                                                  {"30.", "2.65", "74.07", "48.32"},
                                                  {1701, 150, 5901, 2890}},
                                         DropCase{"ResizedToWidth5670",
                                                  1,
                                                  0,
                                                  {1200, 150, 5670, 2740},
                                                  {"21.16", "2.65", "100.", "48.32"},
                                                  {1200, 150, 6870, 2890}},
                                         DropCase{"HalvesToEven",
                                                  1,
                                                  0,
                                                  {1700.5, 150.5, 4200, 2740},
                                                  {"29.98", "2.65", "74.07", "48.32"},
                                                  {1700, 150, 5900, 2890}},
                                         DropCase{"HalfZoomSameMillimetres",
                                                  0.5f,
                                                  0,
                                                  {850.5, 75, 2835, 1370},
                                                  {"30.", "2.65", "100.", "48.32"},
                                                  {850, 75, 3685, 1445}},
                                         DropCase{"PrinterOffset",
                                                  1,
                                                  5,
                                                  {1701, 150, 4200, 2740},
                                                  {"35.", "2.65", "74.07", "48.32"},
                                                  {1701, 150, 5901, 2890}}),
                         [](const testing::TestParamInfo<DropCase>& row) { return std::string(row.param.name); });

TEST(FrameDragTest, MonitorShowsValuesOnlyInsideTheFrame) {
    GraphSettings s;  // frame 1200..5400 x 150..2890
    std::array<AxisMap, 3> maps{};
    maps[0] = AxisMap{1000, 1200, true};              // X: a decade per 1000 twips
    maps[1] = AxisMap{2740.0f / 50000, 2890, false};  // Y1: 0..50000 over the frame's height
    // X: 3200−1200 = 2000 twips is two decades from the origin, which shows as 100. Y1: (2890−200)
    // ÷ (2740/50000) ≈ 49088, shown in exponent form as 4.9…E+4. Y2's map is left zeroed, so its
    // text stays empty.
    auto texts = monitorTexts(s, maps, 3200, 200);
    EXPECT_EQ(texts[0], "X: 100.");
    EXPECT_EQ(texts[1].rfind("Y1: 4.9", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("E+4"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2], "");  // Y2 not laid out
    // Just above the bottom edge, Y1 is a tiny positive value, so it gets a negative exponent. X
    // is 500 twips, half a decade, giving 10^0.5 ≈ 3.1623.
    texts = monitorTexts(s, maps, 1700, 2889.9999999);
    EXPECT_NE(texts[1].find("E-"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[0], "X: 3.1623");
    // The left edge, the bottom edge and a point right of the frame all give three empty texts.
    // The same strict inside rule as strictlyInside applies.
    for (auto [x, y] : {std::pair{1200.0, 500.0}, {3000.0, 2890.0}, {6000.0, 500.0}})
        EXPECT_EQ(monitorTexts(s, maps, x, y), (std::array<std::string, 3>{})) << x << "," << y;
}

// With default settings and all-zero maps, no axis has been laid out yet, and every text is empty.
TEST(FrameDragTest, MonitorIsSilentBeforeTheFirstPass) {
    EXPECT_EQ(monitorTexts(GraphSettings{}, {}, 3000, 1000), (std::array<std::string, 3>{}));
}

}  // namespace
}  // namespace kelvaro
