// Page geometry: paper sizes, zoom rescaling and the canvas scroll bars.
#include "settings/page_geometry.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// A paper pick: the index into the combined list (the standard sizes, then the catalogue papers
// pushed in the test), the orientation as an int cast to PaperOrientation, the zoom factor, and
// the expected canvas in twips.
struct PaperCase {
    const char* name;
    int index;
    int landscape;
    float zoom;
    float width;
    float height;
};

class PageGeometryPaperTest : public testing::TestWithParam<PaperCase> {};

// Sizes are millimetres times 56.7 twips, swapped for landscape and scaled by zoom. A4 at index 2
// gives 210 x 56.7 = 11907 by 297 x 56.7 = 16839.9, and at zoom 0.5 half of each.
TEST_P(PageGeometryPaperTest, SizesTheCanvas) {
    const PaperCase& c = GetParam();
    GraphSettings s;
    // These two land after the eight standard sizes, at indices 8 and 9. "Log 1" in landscape is
    // 364 x 56.7 = 20638.8 wide; "Wide" at half zoom is 300 x 56.7 / 2 = 8505.
    s.papers.push_back(PaperRecord{"Log 1", 257, 364});
    s.papers.push_back(PaperRecord{"Wide", 300, 200});
    s.orientation = static_cast<PaperOrientation>(c.landscape);
    s.zoom = c.zoom;
    const std::optional<CanvasSize> canvas = applyPaper(s, c.index);
    ASSERT_TRUE(canvas);
    EXPECT_FLOAT_EQ(canvas->widthTwips, c.width);
    EXPECT_FLOAT_EQ(canvas->heightTwips, c.height);
    EXPECT_EQ(s.paperIndex, c.index);
    // Picking a paper leaves the frame's left edge at 1200 in every row.
    EXPECT_EQ(s.frameLeft, 1200);
}

INSTANTIATE_TEST_SUITE_P(Papers, PageGeometryPaperTest,
                         testing::Values(PaperCase{"A4Portrait", 2, 0, 1.0f, 11907.0f, 16839.9f},
                                         PaperCase{"A4Landscape", 2, 1, 1.0f, 16839.9f, 11907.0f},
                                         PaperCase{"A2Portrait", 0, 0, 1.0f, 23814.0f, 33679.8f},
                                         PaperCase{"B5Landscape", 7, 1, 1.0f, 14571.9f, 10262.7f},
                                         PaperCase{"A4HalfZoom", 2, 0, 0.5f, 5953.5f, 8419.95f},
                                         PaperCase{"CatalogueHalfZoom", 9, 0, 0.5f, 8505.0f, 5670.0f},
                                         PaperCase{"CatalogueLandscape", 8, 1, 1.0f, 20638.8f, 14571.9f}),
                         [](const testing::TestParamInfo<PaperCase>& row) { return std::string(row.param.name); });

// With four catalogue papers, indices 8 to 11 exist. Zero and negative sizes, the oversized width,
// index 12 beyond the list and -1 are all refused, and the index stays at 2, the A4 it started on.
TEST(PageGeometryTest, UnknownOrUnusablePaperChangesNothing) {
    GraphSettings s;
    s.papers.push_back(PaperRecord{"Only", 100, 100});
    s.papers.push_back(PaperRecord{"Zero", 0, 100});
    s.papers.push_back(PaperRecord{"Negative", 100, -5});
    s.papers.push_back(PaperRecord{"Huge", 3e30f, 100});
    for (int index : {9, 10, 11, 12}) EXPECT_FALSE(applyPaper(s, index)) << index;
    EXPECT_FALSE(applyPaper(s, -1));
    EXPECT_EQ(s.paperIndex, 2);
}

// rescaleRatio is the new zoom over the old, 0.5 / 1.0. Every frame edge and canvas side is
// multiplied by it: frameLeft 1200 becomes 600 and frameRight 5400 becomes 2700.
TEST(PageGeometryTest, ZoomToFiftyHalvesFrameAndCanvas) {
    GraphSettings s;
    const ZoomChange change = changeZoom(s, CanvasSize{11907.0f, 16839.9f}, "50", false);
    EXPECT_TRUE(change.changed);
    EXPECT_FLOAT_EQ(s.rescaleRatio, 0.5f);
    EXPECT_FLOAT_EQ(s.zoom, 0.5f);
    EXPECT_EQ(s.frameLeft, 600);
    EXPECT_EQ(s.frameTop, 75);
    EXPECT_EQ(s.frameRight, 2700);
    EXPECT_EQ(s.frameBottom, 1445);
    EXPECT_FLOAT_EQ(change.canvas.widthTwips, 5953.5f);
    EXPECT_FLOAT_EQ(change.canvas.heightTwips, 8419.95f);
}

// Going 100 to 75 and then 75 to 50 leaves the last ratio at 0.5 / 0.75. Frame edges are integers
// rounded at each step, so they may end one twip off the direct change, while the canvas still
// lands on 5953.5.
TEST(PageGeometryTest, ZoomInTwoStepsEndsWhereOneStepDoes) {
    GraphSettings direct;
    changeZoom(direct, CanvasSize{11907.0f, 16839.9f}, "50", false);
    GraphSettings steps;
    ZoomChange change = changeZoom(steps, CanvasSize{11907.0f, 16839.9f}, "75", false);
    change = changeZoom(steps, change.canvas, "50", false);
    EXPECT_NEAR(steps.rescaleRatio, 0.6667f, 1e-4f);
    EXPECT_NEAR(steps.frameLeft, direct.frameLeft, 1);
    EXPECT_NEAR(steps.frameTop, direct.frameTop, 1);
    EXPECT_NEAR(steps.frameRight, direct.frameRight, 1);
    EXPECT_NEAR(steps.frameBottom, direct.frameBottom, 1);
    EXPECT_NEAR(change.canvas.widthTwips, 5953.5f, 0.01f);
}

// Choosing the zoom already set reports no change and keeps ratio 1 and the frame as it was.
TEST(PageGeometryTest, PickingTheCurrentZoomChangesNothing) {
    GraphSettings s;
    const ZoomChange change = changeZoom(s, CanvasSize{11907.0f, 16839.9f}, "100", false);
    EXPECT_FALSE(change.changed);
    EXPECT_EQ(s.frameRight, 5400);
    EXPECT_FLOAT_EQ(s.rescaleRatio, 1.0f);
}

// With Enter, typed text is clamped to 10..100 percent and the box text is rewritten to the
// clamped value. Text that is no number is taken as the lowest zoom.
TEST(PageGeometryTest, EnterClampsTypedValues) {
    struct Case {
        const char* typed;
        const char* text;
        float zoom;
    };
    for (const Case& c :
         {Case{"5", "10", 0.1f}, Case{"250", "100", 1.0f}, Case{"abc", "10", 0.1f}, Case{"33", "33", 0.33f}}) {
        GraphSettings s;
        const ZoomChange change = changeZoom(s, CanvasSize{11907.0f, 16839.9f}, c.typed, true);
        EXPECT_EQ(change.text, c.text) << c.typed;
        EXPECT_FLOAT_EQ(s.zoom, c.zoom) << c.typed;
    }
    GraphSettings s;
    EXPECT_FALSE(changeZoom(s, CanvasSize{1, 1}, "0", false).changed);  // a pick never gives 0
}

// The main window at its start size: BackGround 3500..12000 wide, the bars beside and below it.
CanvasViewport startViewport() {
    CanvasViewport v;
    v.backgroundLeft = 3500;
    v.backgroundTop = 600;
    v.backgroundWidth = 8500;
    v.backgroundHeight = 6000;
    // The bars sit flush against the background: the vertical one at its right edge, 3500 + 8500,
    // and the horizontal one at its bottom, 600 + 6000.
    v.vScrollLeft = 12000;
    v.vScrollWidth = 255;
    v.hScrollTop = 6600;
    return v;
}

TEST(PageGeometryTest, ScrollBarsOfAPageLargerThanTheView) {
    // Vertically, the 16839.9 page less the 6000 view leaves 10839.9 hidden, so the bar runs from
    // -200 to that plus 300. Horizontally, 11907 - 8500 = 3407, plus 200. The horizontal small
    // step is one twentieth of the 8500 width.
    const CanvasScrollLayout l = updateCanvasScrollBars(startViewport(), CanvasSize{11907.0f, 16839.9f});
    EXPECT_TRUE(l.vertical.visible);
    EXPECT_EQ(l.vertical.minimum, -200);
    EXPECT_EQ(l.vertical.maximum, 11140);  // 10839.9 + 300
    EXPECT_EQ(l.vertical.smallChange, 300);
    EXPECT_EQ(l.vertical.largeChange, 1200);
    EXPECT_EQ(l.vertical.value, -200);
    EXPECT_TRUE(l.horizontal.visible);
    EXPECT_EQ(l.horizontal.maximum, 3607);  // 3407 + 200
    EXPECT_EQ(l.horizontal.smallChange, 425);
    EXPECT_FLOAT_EQ(l.backgroundWidth, 8500.0f);
    EXPECT_FLOAT_EQ(l.backgroundHeight, 6000.0f);
    EXPECT_FLOAT_EQ(l.hScrollWidth, 8500.0f);
    EXPECT_FLOAT_EQ(l.vScrollHeight, 6000.0f);
}

// A page smaller than the view hides both bars, collapses each range to its -200 minimum and gives
// the bars' room to the background: 8500 + 255 wide and 6260 high. Feeding that widened size back
// must keep it, not add the bar width again.
TEST(PageGeometryTest, APageThatFitsHidesBothBarsAndRedrawsDoNotWidenTheView) {
    CanvasViewport v = startViewport();
    const CanvasSize a4AtTen{1190.7f, 1683.99f};
    CanvasScrollLayout l = updateCanvasScrollBars(v, a4AtTen);
    EXPECT_FALSE(l.vertical.visible);
    EXPECT_FALSE(l.horizontal.visible);
    EXPECT_EQ(l.vertical.maximum, -200);
    EXPECT_EQ(l.horizontal.minimum, -200);
    EXPECT_FLOAT_EQ(l.backgroundWidth, 8755.0f);
    EXPECT_FLOAT_EQ(l.backgroundHeight, 6260.0f);
    v.backgroundWidth = l.backgroundWidth;
    v.backgroundHeight = l.backgroundHeight;
    l = updateCanvasScrollBars(v, a4AtTen);
    EXPECT_FLOAT_EQ(l.backgroundWidth, 8755.0f);
    EXPECT_FLOAT_EQ(l.backgroundHeight, 6260.0f);
}

// Ranges beyond a 16-bit scroll bar are capped at 32767 rather than wrapping.
TEST(PageGeometryTest, HugePagesSaturateTheSixteenBitRange) {
    const CanvasScrollLayout l = updateCanvasScrollBars(startViewport(), CanvasSize{200000.0f, 200000.0f});
    EXPECT_EQ(l.vertical.maximum, 32767);
    EXPECT_EQ(l.horizontal.maximum, 32767);
}

// No rows give no bar. Otherwise the bar runs over row numbers from 1 to the row count, pages ten
// rows at a time and starts on the first.
TEST(PageGeometryTest, TheDataListScrollsItsRows) {
    EXPECT_FALSE(listScrollBar(0));
    const std::optional<ScrollBarLayout> bar = listScrollBar(120);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum, 1);
    EXPECT_EQ(bar->maximum, 120);
    EXPECT_EQ(bar->largeChange, 10);
    EXPECT_EQ(bar->value, 1);
}

}  // namespace
}  // namespace kelvaro
