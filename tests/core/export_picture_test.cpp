// The export picture's bounds and pass, and the geometry of printing.
#include "output/export_picture.h"

#include <gtest/gtest.h>

#include "output/print_geometry.h"
#include "render/text_measurer.h"
#include "same_drawing.h"
#include "sample_documents.h"

namespace kelvaro {
namespace {

// Every pass test starts from the same settings, so differences in results come only from what
// each test changes afterwards.
GraphSettings plainSettings() { return linearAutoSettings(TickMode::ShortBoth, TickMode::Hidden); }

// The canvas pass that precedes a copy: it settles the titles' offsets.
void drawCanvas(Document& doc, GraphSettings& s, const TextMeasurer& m) {
    RenderTarget canvas;
    // The canvas page is the 11907 by 16840 twip sheet scaled by the zoom and rounded half up: at
    // zoom 0.5 the width is 5953.5 + 0.5, truncated to 5954.
    canvas.pageWidthTwips = static_cast<std::int32_t>(11907 * s.zoom + 0.5);
    canvas.pageHeightTwips = static_cast<std::int32_t>(16840 * s.zoom + 0.5);
    // The export pass reads the title offsets this leaves in the document and settings, so it must
    // run before renderExportPicture.
    keepPassResults(doc, s, renderGraph(doc, s, m, canvas));
}

// In the case with title points past both corners, the bounds reach 200 above and left of the
// highest and leftmost point (-500 - 200, -900 - 200), and 500 right of and 700 below the
// rightmost and lowest one (7000 + 500, 3500 + 700).
TEST(ExportPictureBounds, MarginsAroundFrameAndTitles) {
    const FrameRect frame{1200, 150, 5400, 2890};
    struct Case {
        const char* name;
        std::vector<TwipPoint> points;
        ExportBounds expected;
    } cases[] = {
        {"no title", {}, {{6600, 3390}, {0, -50}}},
        {"graph title below", {{2000, 3640}}, {{6900, 4340}, {0, -50}}},
        {"title points beyond every margin", {{-500, -900}, {7000, 3500}}, {{7500, 4200}, {-700, -1100}}},
        {"x and y sorted apart", {{6000, 3000}, {6500, 100}}, {{7000, 4390}, {0, -50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportBounds b = exportBounds(frame, c.points);
        EXPECT_EQ(b.lowerRight.x, c.expected.lowerRight.x);
        EXPECT_EQ(b.lowerRight.y, c.expected.lowerRight.y);
        EXPECT_EQ(b.upperLeft.x, c.expected.upperLeft.x);
        EXPECT_EQ(b.upperLeft.y, c.expected.upperLeft.y);
    }
}

// A title with empty text yields no point, so the second title's offset and width are ignored and
// three points come back in title order.
TEST(ExportPictureBounds, TitlePointsOfTheTitlesWithText) {
    const FrameRect frame{1200, 150, 5400, 2890};
    std::array<std::string, kTitleCount> texts{"Graph", "", "Y1", "Y2"};
    std::array<TitleOffset, kTitleCount> offsets{TitleOffset{800, 750}, TitleOffset{1, 1}, TitleOffset{-800, 1800},
                                                 TitleOffset{650, 1700}};
    std::array<double, kTitleCount> widths{900, 0, 1000.4, 500.5};
    std::vector<TwipPoint> p = titlePoints(frame, texts, offsets, widths);
    ASSERT_EQ(p.size(), 3u);
    // The graph title's point is the frame's left plus dx and its bottom plus dy: 1200 + 800 and
    // 2890 + 750.
    EXPECT_EQ(p[0].x, 2000);
    EXPECT_EQ(p[0].y, 3640);
    // The first upright title is placed from the frame's left edge: 1200 - 800.
    EXPECT_EQ(p[1].x, 400);
    EXPECT_EQ(p[1].y, 950);  // 150 + 1800 - 1000.4, rounded: the upper end of the upright title
    // The second upright title is placed from the frame's right edge: 5400 + 650.
    EXPECT_EQ(p[2].x, 6050);
    EXPECT_EQ(p[2].y, 1350);  // 1349.5 to the even neighbour
}

// The picture spans the bounds, so its height is 3390 - (-50) = 3440 and everything moves down by
// 50: the frame's top 150 lands at 200 and its bottom 2890 at 2940.
TEST(ExportPicturePass, PictureSizedToTheFrameWithoutTitles) {
    Document doc = squaresDocument();
    GraphSettings s = plainSettings();
    FixedPitchMeasurer m;
    drawCanvas(doc, s, m);
    ExportPictureResult r = renderExportPicture(doc, s, m);
    ASSERT_TRUE(r.render.picture);
    EXPECT_EQ(r.widthTwips, 6600);
    EXPECT_EQ(r.heightTwips, 3440);
    EXPECT_EQ(r.frameInPicture.left, 1200);
    EXPECT_EQ(r.frameInPicture.top, 200);
    EXPECT_EQ(r.frameInPicture.right, 5400);
    EXPECT_EQ(r.frameInPicture.bottom, 2940);
    const Recording& rec = *r.render.picture->recording;
    std::int32_t x, y, w, h;
    rec.windowArea(x, y, w, h);
    EXPECT_EQ(w, 6600);
    EXPECT_EQ(h, 3440);
    EXPECT_EQ(rec.frameRightHmm, 11583);  // 6600 / 0.5669292 x 0.995
    // The frame line of the pass lies where the picture's frame is.
    bool frameLine = false;
    // Look for a move to the frame's shifted upper-left corner followed directly by a line to its
    // upper-right corner; i + 1 < size keeps the look-ahead inside the records.
    for (std::size_t i = 0; i + 1 < rec.records.size(); ++i)
        frameLine = frameLine || (rec.records[i].op == OpCode::MoveTo && rec.records[i].a == 1200 &&
                                  rec.records[i].b == 200 && rec.records[i + 1].op == OpCode::LineTo &&
                                  rec.records[i + 1].a == 5400 && rec.records[i + 1].b == 200);
    EXPECT_TRUE(frameLine);
    // After the export the settings hold the canvas frame and zoom again, not the shifted picture
    // frame.
    EXPECT_EQ(s.frameLeft, 1200);
    EXPECT_EQ(s.frameTop, 150);
    EXPECT_EQ(s.zoom, 1.0f);
}

TEST(ExportPicturePass, GraphTitleWidensTheBounds) {
    Document doc = squaresDocument();
    GraphSettings s = plainSettings();
    s.titleText[kTitleGraph] = "グラフ";
    FixedPitchMeasurer m;
    drawCanvas(doc, s, m);
    // Default place: centred over the frame, 750 below it; the label is 3 x 210 twips wide.
    ASSERT_EQ(s.titleOffset[kTitleGraph].dx, 1785);
    ASSERT_EQ(s.titleOffset[kTitleGraph].dy, 750);
    ExportPictureResult r = renderExportPicture(doc, s, m);
    EXPECT_EQ(r.bounds.upperLeft.x, 0);
    EXPECT_EQ(r.bounds.upperLeft.y, -50);
    EXPECT_EQ(r.bounds.lowerRight.x, 6900);
    // The height again runs from -50 down to this lower edge: 4340 + 50 = 4390.
    EXPECT_EQ(r.bounds.lowerRight.y, 3640 + 700);
    EXPECT_EQ(r.heightTwips, 4390);
}

// Copies made at zoom 1 and at zoom 0.5 must match in size and drawing, and each must leave the
// canvas zoom, rescale ratio and frame as they were.
TEST(ExportPicturePass, HalfZoomGivesTheSamePictureAndRestoresTheCanvas) {
    FixedPitchMeasurer m;
    auto exportAt = [&m](float zoom) {
        Document doc = squaresDocument();
        GraphSettings s = plainSettings();
        s.titleText = {"グラフ", "X", "Y1 軸", ""};
        s.zoom = zoom;
        // The frame is scaled and truncated exactly as the checks below recompute it, so the
        // restored values can be compared for equality.
        s.frameLeft = static_cast<std::int32_t>(1200 * zoom);
        s.frameTop = static_cast<std::int32_t>(150 * zoom);
        s.frameRight = static_cast<std::int32_t>(5400 * zoom);
        s.frameBottom = static_cast<std::int32_t>(2890 * zoom);
        drawCanvas(doc, s, m);
        // The ratio is taken after the canvas pass, so only a change made by the export fails the
        // check.
        const float ratio = s.rescaleRatio;
        ExportPictureResult r = renderExportPicture(doc, s, m);
        EXPECT_EQ(s.zoom, zoom);
        EXPECT_EQ(s.rescaleRatio, ratio);
        EXPECT_EQ(s.frameLeft, static_cast<std::int32_t>(1200 * zoom));
        EXPECT_EQ(s.frameTop, static_cast<std::int32_t>(150 * zoom));
        EXPECT_EQ(s.frameRight, static_cast<std::int32_t>(5400 * zoom));
        EXPECT_EQ(s.frameBottom, static_cast<std::int32_t>(2890 * zoom));
        return r;
    };
    ExportPictureResult full = exportAt(1.0f);
    ExportPictureResult half = exportAt(0.5f);
    ASSERT_TRUE(full.render.picture && half.render.picture);
    EXPECT_EQ(half.widthTwips, full.widthTwips);
    EXPECT_EQ(half.heightTwips, full.heightTwips);
    expectSameDrawing(*full.render.picture->recording, *half.render.picture->recording);
}

// A Y1 minimum above its maximum gives a range error and no picture; even then the half-zoom frame
// (600 and 1445, half of 1200 and 2890) and the zoom come back unchanged.
TEST(ExportPicturePass, RangeErrorGivesNoPictureAndStillRestores) {
    Document doc = squaresDocument();
    GraphSettings s = plainSettings();
    zoomToHalf(s);
    s.sheetText[kRowY1Min] = "100";
    s.sheetText[kRowY1Max] = "1";
    readPassRows(s);
    FixedPitchMeasurer m;
    ExportPictureResult r = renderExportPicture(doc, s, m);
    EXPECT_FALSE(r.render.picture);
    EXPECT_TRUE(r.render.rangeError);
    EXPECT_EQ(s.frameLeft, 600);
    EXPECT_EQ(s.frameBottom, 1445);
    EXPECT_EQ(s.zoom, 0.5f);
}

// Printing uses the zoom-1 frame whatever the canvas zoom, draws no ruling and leaves the settings
// untouched; the paper is described upright, and only its orientation tells portrait from
// landscape.
TEST(PrintGeometry, PassAtZoomOneLeavesTheSettings) {
    GraphSettings s = plainSettings();
    zoomToHalf(s);
    s.rescaleRatio = 0.5f;
    struct Case {
        std::int16_t landscape;
        std::int32_t width, height;
        PaperOrientation orientation;
    } cases[] = {{0, 11907, 16840, PaperOrientation::Portrait}, {1, 11907, 16840, PaperOrientation::Landscape}};
    for (const Case& c : cases) {
        // The int16 flag is cast straight to PaperOrientation, so 0 and 1 pair with Portrait and
        // Landscape as the case table lists them.
        s.orientation = static_cast<PaperOrientation>(c.landscape);
        // The canvas holds the paper at zoom 0.5, turned when landscape.
        double canvasW = (c.landscape ? 16840 : 11907) * 0.5, canvasH = (c.landscape ? 11907 : 16840) * 0.5;
        const PrintPaper paper = printPaper(s, canvasW, canvasH);
        const RenderRequest request = printRequest(s, RenderTarget{});
        EXPECT_FALSE(request.drawsRuling());
        EXPECT_EQ(request.zoom, 1.0f);
        EXPECT_EQ(request.frame.left, 1200);
        EXPECT_EQ(request.frame.top, 150);
        EXPECT_EQ(request.frame.right, 5400);
        EXPECT_EQ(request.frame.bottom, 2890);
        EXPECT_EQ(paper.paperWidthTwips, c.width) << "the paper is described upright";
        EXPECT_EQ(paper.paperHeightTwips, c.height);
        EXPECT_EQ(paper.orientation, c.orientation);
        EXPECT_EQ(s.zoom, 0.5f);
        EXPECT_EQ(s.rescaleRatio, 0.5f);
        EXPECT_EQ(s.frameLeft, 600);
        EXPECT_EQ(s.frameBottom, 1445);
    }
}

// The rectangle starts at the origin and its far edges are the page in pixels scaled down and
// rounded to the nearest pixel; at 50 percent the right edge halves to 2468.58, which rounds to
// 2469.
TEST(PrintGeometry, TargetRectangleInPrinterPixels) {
    // A4 page at 600 dpi (2.4 twips per pixel): the frame 0.995 x 0.993 of it.
    DeviceRect r = printTargetRect(20898, 29497, 2.4, 2.4, 100);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 4937);   // 20898 / 2.4 x 0.567 = 4937.15
    EXPECT_EQ(r.bottom, 6969);  // 29497 / 2.4 x 0.567 = 6968.67
    DeviceRect half = printTargetRect(20898, 29497, 2.4, 2.4, 50);
    EXPECT_EQ(half.right, 2469);  // 2468.58
    // A horizontal twips-per-pixel of zero gives a right edge of 0.
    EXPECT_EQ(printTargetRect(100, 100, 0, 2.4, 100).right, 0);
}

}  // namespace
}  // namespace kelvaro
