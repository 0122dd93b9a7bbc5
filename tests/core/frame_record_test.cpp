// The frame of record: millimetres typed into rows 18..21 survive any sequence of zooms, drops and
// output passes, and the canvas frame at a zoom is the one the typed millimetres give there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/export_picture.h"
#include "output/print_geometry.h"
#include "render/axis_layout.h"
#include "settings/page_geometry.h"
#include "settings/sheet_commit.h"
#include "settings/workspace.h"
#include "render/text_measurer.h"
#include "sample_documents.h"

namespace kelvaro {
namespace {

// rows and shown are indexed alike, from row 18. shown holds the texts the sheet writes back,
// which may differ from the typed ones, for example "150" becoming "150.".
struct DriftCase {
    const char* name;
    const char* rows[4];  // typed into rows 18..21
    float offsetLeftMm, offsetTopMm;
    const char* typedAtZoom;         // the zoom text when the rows are typed
    std::vector<const char*> zooms;  // then the zoom list goes through these, ending at typedAtZoom
    const char* shown[4];            // rows 18..21 as the sheet writes them back
};

class FrameRecordDriftTest : public testing::TestWithParam<DriftCase> {
protected:
    // The printer offsets are set and the zoom is changed before the rows are typed. That way the
    // typed millimetres are read against those offsets and that zoom, and each row must be
    // accepted.
    void SetUp() override {
        initializeWorkspace(w);
        w.graph.printerOffsetLeftMm = GetParam().offsetLeftMm;
        w.graph.printerOffsetTopMm = GetParam().offsetTopMm;
        zoomTo(GetParam().typedAtZoom);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(commitSheetText(w, kRowMarginLeft + i, GetParam().rows[i]).accepted);
    }
    // Only the canvas is taken from the result. canvasFrame reads the frame fields that w.graph
    // holds afterwards.
    void zoomTo(const char* text) { w.canvas = changeZoom(w.graph, w.canvas, text, false).canvas; }
    FrameRect canvasFrame() const {
        return {w.graph.frameLeft, w.graph.frameTop, w.graph.frameRight, w.graph.frameBottom};
    }
    Workspace w;
};

// The integer canvas frame is recorded right after typing. Whatever zooms come between, returning
// to the typing zoom must give exactly that frame back, so rounding at each zoom must not build
// up.
TEST_P(FrameRecordDriftTest, ZoomingBackAndForthKeepsRowsAndFrame) {
    const DriftCase& c = GetParam();
    const FrameRect typed = canvasFrame();
    for (const char* zoom : c.zooms) zoomTo(zoom);
    EXPECT_EQ(canvasFrame().left, typed.left);
    EXPECT_EQ(canvasFrame().top, typed.top);
    EXPECT_EQ(canvasFrame().right, typed.right);
    EXPECT_EQ(canvasFrame().bottom, typed.bottom);
    // A replacing read writes rows 18..21 from the frame again.
    resetSheetDefaults(w.graph);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.graph.sheetText[kRowMarginLeft + i], c.shown[i]) << "row " << 18 + i;
}

// The first case passes through 10 %, where one canvas twip is ten page twips. The offsets case
// types margins that include the 3 mm printer offsets, and those rows must still come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(Sequences, FrameRecordDriftTest,
                         testing::Values(DriftCase{"WidthThroughTenPercent",
                                                   {"21.16", "2.65", "150", "48.32"},
                                                   0,
                                                   0,
                                                   "100",
                                                   {"10", "100", "50", "100"},
                                                   {"21.16", "2.65", "150.", "48.32"}},
                                         DriftCase{"OffsetsAndOddMillimetres",
                                                   {"24.16", "5.65", "73.33", "41.07"},
                                                   3,
                                                   3,
                                                   "100",
                                                   {"75", "20", "10", "50", "75", "100"},
                                                   {"24.16", "5.65", "73.33", "41.07"}},
                                         DriftCase{"TypedAtTenPercent",
                                                   {"17.31", "9.99", "123.45", "67.89"},
                                                   0,
                                                   0,
                                                   "10",
                                                   {"100", "75", "20", "10"},
                                                   {"17.31", "9.99", "123.45", "67.89"}},
                                         DriftCase{"TypedAtOddZoom",
                                                   {"33.33", "3.33", "99.99", "11.11"},
                                                   0,
                                                   0,
                                                   "75",
                                                   {"10", "20", "50", "100", "75"},
                                                   {"33.33", "3.33", "99.99", "11.11"}}),
                         [](const testing::TestParamInfo<DriftCase>& row) { return std::string(row.param.name); });

// The two workspaces differ only in the order of typing the width and zooming to 50 %. Both must
// end with the same canvas frame.
TEST(FrameRecordTest, ZoomChangeGivesTheFrameTheTypedMillimetresGiveThere) {
    // Typing at 100 % and zooming to 50 % places the frame where typing at 50 % does.
    Workspace zoomed;
    initializeWorkspace(zoomed);
    resetSheetDefaults(zoomed.graph);
    commitSheetText(zoomed, kRowGraphWidth, "150");
    zoomed.canvas = changeZoom(zoomed.graph, zoomed.canvas, "50", false).canvas;
    Workspace typed;
    initializeWorkspace(typed);
    resetSheetDefaults(typed.graph);
    typed.canvas = changeZoom(typed.graph, typed.canvas, "50", false).canvas;
    commitSheetText(typed, kRowGraphWidth, "150");
    EXPECT_EQ(zoomed.graph.frameLeft, typed.graph.frameLeft);
    EXPECT_EQ(zoomed.graph.frameRight, typed.graph.frameRight);
    EXPECT_EQ(zoomed.graph.frameRight, 4852);  // 4252.5 + 600, to the even neighbour
}

TEST(FrameRecordTest, DropWritesRowsAndBecomesTheRecord) {
    Workspace w;
    initializeWorkspace(w);
    // The frame is set directly at 50 % rather than through dropFrame. writeFrameRows then turns
    // it into rows.
    w.canvas = changeZoom(w.graph, w.canvas, "50", false).canvas;
    // A frame dropped at 50 %: left 30 mm, width 100 mm.
    w.graph.frameLeft = 851;  // 850.5 rounds to even
    w.graph.frameRight = 851 + 2835;
    writeFrameRows(w.graph);
    // 851 canvas twips at 50 % is 1702 page twips. Since 1701 twips is 30 mm, that writes 30.02.
    // The width of 2835 is 5670 page twips, which is 100 mm.
    EXPECT_EQ(w.graph.sheetText[kRowMarginLeft], "30.02");
    EXPECT_EQ(w.graph.sheetText[kRowGraphWidth], "100.");
    // After the written rows have become the record, every later zoom derives the frame from them.
    // At 50 % the frame is 851 and 851 + 2835 again.
    for (const char* zoom : {"10", "100", "20", "50"}) w.canvas = changeZoom(w.graph, w.canvas, zoom, false).canvas;
    EXPECT_EQ(w.graph.frameLeft, 851);
    EXPECT_EQ(w.graph.frameRight, 851 + 2835);
    resetSheetDefaults(w.graph);
    EXPECT_EQ(w.graph.sheetText[kRowMarginLeft], "30.02");
    EXPECT_EQ(w.graph.sheetText[kRowGraphWidth], "100.");
}

// After several zooms, printing and exporting must use the 100 % frame from the record. Neither
// may change the canvas frame or the zoom.
TEST(FrameRecordTest, PrintAndExportAfterZoomsUseTheTypedFrame) {
    Workspace w;
    initializeWorkspace(w);
    resetSheetDefaults(w.graph);
    commitSheetText(w, kRowGraphWidth, "150");  // 8505 twips
    for (const char* zoom : {"10", "100", "50"}) w.canvas = changeZoom(w.graph, w.canvas, zoom, false).canvas;
    const std::int32_t left = w.graph.frameLeft;
    const std::int32_t right = w.graph.frameRight;

    const RenderRequest print = printRequest(w.graph, RenderTarget{});
    // The print frame's left is 1200 twips at 100 %. Its right is that plus the 8505 twips of the
    // typed 150 mm, unaffected by the zoom passes.
    EXPECT_EQ(print.frame.left, 1200);
    EXPECT_EQ(print.frame.right, 1200 + 8505);
    EXPECT_EQ(w.graph.frameLeft, left);
    EXPECT_EQ(w.graph.frameRight, right);

    Document doc = squaresDocument();
    // The fixed-pitch measurer keeps text sizes independent of installed fonts. Only the frame's
    // width in the picture is checked here.
    const ExportPictureResult picture = renderExportPicture(doc, w.graph, FixedPitchMeasurer{});
    EXPECT_EQ(picture.frameInPicture.right - picture.frameInPicture.left, 8505);
    EXPECT_EQ(w.graph.frameLeft, left);
    EXPECT_EQ(w.graph.frameRight, right);
    // The last zoom in the list was 50 %, and the export must not reset it.
    EXPECT_FLOAT_EQ(w.graph.zoom, 0.5f);
}

}  // namespace
}  // namespace kelvaro
