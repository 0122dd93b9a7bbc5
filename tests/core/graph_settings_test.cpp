// Graph settings: start values, sheet captions and the operations that turn rows into settings.
#include "settings/graph_settings.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(GraphSettingsTest, StartValues) {
    GraphSettings s;
    EXPECT_EQ(s.frameLeft, 1200);
    EXPECT_EQ(s.frameTop, 150);
    EXPECT_EQ(s.frameRight, 5400);
    EXPECT_EQ(s.frameBottom, 2890);
    EXPECT_EQ(s.paperIndex, 2);
    EXPECT_EQ(s.titleAtDefault[3], -1);
    EXPECT_EQ(s.titleFonts[0].fontName, "ＭＳ Ｐゴシック");
    EXPECT_FLOAT_EQ(s.titleFonts[2].sizePt, 14.0f);
    EXPECT_FLOAT_EQ(s.markerSizePercent, 2.0f);
    EXPECT_TRUE(s.sheetText[kRowGraphHeight].empty());
}

}  // namespace
}  // namespace kelvaro
