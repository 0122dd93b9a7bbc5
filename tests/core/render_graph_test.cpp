// The rendering pass: order of drawing, titles, mask, range errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/render_graph.h"
#include "render/text_measurer.h"

namespace kelvaro {
namespace {

GraphSettings defaultSettings() {
    GraphSettings s;
    s.sheetText[kRowXKind] = s.sheetText[kRowY1Kind] = s.sheetText[kRowY2Kind] = "線形目盛り";
    for (int r = kRowXMin; r <= kRowY2Max; ++r) s.sheetText[r] = "Auto";
    s.sheetText[kRowMainTicks] = "ｸﾞﾘｯﾄﾞ表示(両軸)";
    s.sheetText[kRowMinorTicks] = "小さく表示(両軸)";
    return s;
}

Document lineDocument() {
    Document doc;
    doc.table.lastColumn = 1;
    doc.table.lastRow = 10;
    for (int r = 0; r <= 10; ++r) {
        doc.table.at(0, r) = Cell{CellState::Number, static_cast<double>(r)};
        doc.table.at(1, r) = Cell{CellState::Number, static_cast<double>(r * r)};
    }
    doc.records[1].axis = 0;
    doc.records[2].axis = 1;
    doc.records[2].mark = 1;
    doc.records[2].style = 1;
    doc.records[2].color = -8;
    return doc;
}

RenderTarget a4Canvas(float zoom = 1) {
    RenderTarget t;
    t.pageWidthTwips = static_cast<std::int32_t>(11907 * zoom + 0.5);
    t.pageHeightTwips = static_cast<std::int32_t>(16839.9 * zoom + 0.5);
    return t;
}

std::vector<std::string> textsOf(const Recording& r) { return r.texts; }

TEST(RenderGraphTest, DrawsAPictureWithLabelsAndTitles) {
    Document doc = lineDocument();
    GraphSettings s = defaultSettings();
    s.titleText[kTitleGraph] = "グラフ";
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas());
    ASSERT_TRUE(result.picture.has_value());
    EXPECT_FALSE(result.rangeError);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(s.renderError, 0);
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
    FixedPitchMeasurer measurer;
    RenderResult result = renderGraph(doc, s, measurer, a4Canvas());
    EXPECT_FALSE(result.picture.has_value());
    EXPECT_TRUE(result.rangeError);
    EXPECT_EQ(s.renderError, -1);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].title, "設定エラー");
    EXPECT_EQ(result.messages[0].text, "指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。");
    // The X axis was laid out before the error and keeps its labels.
    EXPECT_FALSE(result.axes[kAxisX].labels.empty());
}

}  // namespace
}  // namespace kelvaro
