// The requests of the passes: what the canvas, the printer and the export picture draw for, and
// that printing and exporting draw without changing what the user set.
#include "render/render_request.h"

#include <gtest/gtest.h>

#include "output/export_picture.h"
#include "output/print_geometry.h"
#include "render/graph_paper_ruling.h"
#include "render/render_graph.h"
#include "render/text_measurer.h"
#include "same_drawing.h"
#include "sample_documents.h"
#include "row_name.h"

namespace kelvaro {
namespace {

// A catalogue paper chosen, so that a pass that draws the ruling shows it.
GraphSettings ruledSettings() {
    GraphSettings s = linearAutoSettings(TickMode::ShortBoth, TickMode::Hidden);
    s.papers.push_back(PaperRecord{"Sheet", 200, 280, RulingKind::Linear, 15, 20, 10, 17.5f, 17, 25});
    s.paperIndex = kStandardPaperCount;
    s.titleText = {"グラフ", "X 軸", "Y1 軸", "Y2"};
    return s;
}

bool drawsRuling(const Recording& recording) {
    for (const GdiObject& object : recording.objects)
        if (object.kind == ObjectKind::Pen && !object.stock &&
            (object.pen.color == kInnerRulingColor || object.pen.color == kOuterRulingColor))
            return true;
    return false;
}

TEST(RenderRequestTest, CanvasRequestTakesTheSettingsZoomAndFrameOnTheRoundedCanvas) {
    GraphSettings s = ruledSettings();
    zoomToHalf(s);
    struct Case {
        float width, height;
        std::int32_t pageWidth, pageHeight;
    } cases[] = {{5953.5f, 8420.5f, 5954, 8420}, {100.4f, 99.6f, 100, 100}};  // halves to even
    for (const Case& c : cases) {
        const RenderRequest request = canvasRequest(s, CanvasSize{c.width, c.height});
        EXPECT_TRUE(request.drawsRuling());
        EXPECT_FALSE(request.target.printer);
        EXPECT_EQ(request.target.pageWidthTwips, c.pageWidth);
        EXPECT_EQ(request.target.pageHeightTwips, c.pageHeight);
        EXPECT_EQ(request.zoom, 0.5f);
        EXPECT_EQ(request.frame.left, 600);
        EXPECT_EQ(request.frame.bottom, 1445);
    }
}

// Only the canvas shows the ruling of catalogue paper; the printer and the picture pass do not,
// and neither changes the zoom, the frame or the rescaling the canvas has.
TEST(RenderRequestTest, PrinterAndPictureDrawWithoutRulingAndLeaveTheSettings) {
    FixedPitchMeasurer m;
    Document doc = squaresDocument();
    GraphSettings s = ruledSettings();
    zoomToHalf(s);
    s.rescaleRatio = 0.5f;
    const RenderResult canvas = renderGraph(doc, s, m, canvasRequest(s, CanvasSize{5954, 8420}));
    ASSERT_TRUE(canvas.picture);
    EXPECT_TRUE(drawsRuling(*canvas.picture->recording));

    RenderTarget page;
    page.pageWidthTwips = 11907;
    page.pageHeightTwips = 16840;
    page.printer = true;
    const RenderResult printed = renderGraph(doc, s, m, printRequest(s, page));
    const ExportPictureResult exported = renderExportPicture(doc, s, m);
    ASSERT_TRUE(printed.picture && exported.render.picture);
    EXPECT_FALSE(drawsRuling(*printed.picture->recording));
    EXPECT_FALSE(drawsRuling(*exported.render.picture->recording));
    EXPECT_EQ(s.zoom, 0.5f);
    EXPECT_EQ(s.rescaleRatio, 0.5f);
    EXPECT_EQ(s.frameLeft, 600);
    EXPECT_EQ(s.frameTop, 75);
    EXPECT_EQ(s.frameRight, 2700);
    EXPECT_EQ(s.frameBottom, 1445);
}

// The picture without a canvas pass before it: the titles' places settled as that pass would
// settle them give the very picture of the draw-then-copy sequence.
class SettledTitlesTest : public ::testing::TestWithParam<float> {};

TEST_P(SettledTitlesTest, GiveThePictureOfADrawBeforeTheCopy) {
    const float zoom = GetParam();
    FixedPitchMeasurer m;
    GraphSettings drawn = ruledSettings();
    drawn.zoom = zoom;
    drawn.frameLeft = static_cast<std::int32_t>(1200 * zoom);
    drawn.frameTop = static_cast<std::int32_t>(150 * zoom);
    drawn.frameRight = static_cast<std::int32_t>(5400 * zoom);
    drawn.frameBottom = static_cast<std::int32_t>(2890 * zoom);
    GraphSettings settled = drawn;

    Document first = squaresDocument();
    keepPassResults(first, drawn,
                    renderGraph(first, drawn, m, canvasRequest(drawn, CanvasSize{11907 * zoom, 16840 * zoom})));
    const ExportPictureResult twoPasses = renderExportPicture(first, drawn, m);

    settleTitlePlaces(settled, m, zoom, canvasFrame(settled));
    for (std::size_t k = 0; k < static_cast<std::size_t>(kTitleCount); ++k) {
        EXPECT_EQ(settled.titleOffset[k].dx, drawn.titleOffset[k].dx) << "title " << k;
        EXPECT_EQ(settled.titleOffset[k].dy, drawn.titleOffset[k].dy) << "title " << k;
        EXPECT_FALSE(settled.titleAtDefault[k]) << "title " << k;
    }
    Document second = squaresDocument();
    const ExportPictureResult onePass = renderExportPicture(second, settled, m);
    ASSERT_TRUE(twoPasses.render.picture && onePass.render.picture);
    EXPECT_EQ(onePass.widthTwips, twoPasses.widthTwips);
    EXPECT_EQ(onePass.heightTwips, twoPasses.heightTwips);
    expectSameDrawing(*twoPasses.render.picture->recording, *onePass.render.picture->recording);
}

INSTANTIATE_TEST_SUITE_P(Zooms, SettledTitlesTest, ::testing::Values(1.0f, 0.75f, 0.2f),
                         [](const auto& row) { return "zoom_" + numberRowName(row.param); });

}  // namespace
}  // namespace kelvaro
