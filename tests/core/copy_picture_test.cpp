// The picture of a copy after a draw, made with one pass.
#include "output/export_picture.h"

#include <gtest/gtest.h>

#include "render/text_measurer.h"
#include "sample_documents.h"
#include "same_drawing.h"

namespace kelvaro {
namespace {

// Counts what a pass asks of the measurer: a second pass would ask it all again.
class CountingMeasurer : public TextMeasurer {
public:
    // Each of the three overrides counts one call and forwards to the fixed-pitch measurer. The
    // measurements match a plain measurer, and only the count is added.
    TextExtent measure(const LogFont& font, const std::string& utf8Text) const override {
        ++calls;
        return inner.measure(font, utf8Text);
    }
    double averageCharWidth(const LogFont& font) const override {
        ++calls;
        return inner.averageCharWidth(font);
    }
    FontLineMetrics lineMetrics(const LogFont& font) const override {
        ++calls;
        return inner.lineMetrics(font);
    }
    // It is mutable because the overridden methods are const.
    mutable int calls = 0;

private:
    FixedPitchMeasurer inner;
};

// Titles on every axis give settleTitlePlaces text to measure, so settling makes measurer calls of
// its own.
GraphSettings titledSettings() {
    GraphSettings s = linearAutoSettings(TickMode::ShortBoth, TickMode::Hidden);
    s.titleText = {"グラフ", "X 軸", "Y1 軸", "Y2"};
    return s;
}

// This builds the reference by hand: the titles are settled once, then one export pass runs with
// the settled settings. The copy must ask exactly the sum of those calls, which shows it settles
// and draws once.
TEST(CopyPicture, OnePassAfterSettlingTheTitles) {
    const RenderRequest canvas = canvasRequest(titledSettings(), CanvasSize{11907, 16840});

    GraphSettings settled = titledSettings();
    CountingMeasurer settling;
    settleTitlePlaces(settled, settling, canvas.zoom, canvas.frame);
    ASSERT_GT(settling.calls, 0);
    Document exportedDoc = squaresDocument();
    CountingMeasurer exporting;
    const ExportPictureResult exported = renderExportPicture(exportedDoc, settled, exporting);
    // Exporting asks more than settling, so a second drawing pass inside the copy would push its
    // count above the sum.
    ASSERT_GT(exporting.calls, settling.calls);

    // The settings are fresh and unsettled, so renderCopyPicture must do the settling itself.
    GraphSettings s = titledSettings();
    Document doc = squaresDocument();
    CountingMeasurer copying;
    const ExportPictureResult copied = renderCopyPicture(doc, s, copying, canvas);
    EXPECT_EQ(copying.calls, settling.calls + exporting.calls);

    ASSERT_TRUE(copied.render.picture && exported.render.picture);
    EXPECT_EQ(copied.widthTwips, exported.widthTwips);
    EXPECT_EQ(copied.heightTwips, exported.heightTwips);
    expectSameDrawing(*exported.render.picture->recording, *copied.render.picture->recording);
}

}  // namespace
}  // namespace kelvaro
