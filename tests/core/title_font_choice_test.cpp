// The title font dialog's lists and how its choice lands in a title's record.
#include "settings/title_font_choice.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(TitleFontChoiceTest, SizeListAsOffered) {
    const std::vector<std::string> expected = {"8",  "9",  "10", "11", "12", "13", "15", "17", "19", "21",
                                               "23", "25", "27", "29", "35", "47", "71"};
    EXPECT_EQ(titleFontSizeItems(), expected);
}

TEST(TitleFontChoiceTest, FreshRecordShowsItsFaceSizeAndNormal) {
    const TitleFontRecord fresh;
    EXPECT_EQ(fresh.fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(titleFontSizeText(fresh), " 14");
    EXPECT_EQ(titleFontStyle(fresh), TitleFontStyle::Normal);
}

struct ChoiceCase {
    const char* name;
    const char* sizeText;
    TitleFontStyle style;
    float sizePt;
    int bold;
    int italic;
};

class TitleFontChoiceApplyTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(TitleFontChoiceApplyTest, WritesFaceSizeAndStyle) {
    const ChoiceCase& c = GetParam();
    TitleFontRecord record;
    record.underline = -1;
    record.angleDeg = 90;
    applyTitleFontChoice(record, "IPAGothic", c.sizeText, c.style);
    EXPECT_EQ(record.fontName, "IPAGothic");
    EXPECT_EQ(record.sizePt, c.sizePt);
    EXPECT_EQ(record.bold, c.bold);
    EXPECT_EQ(record.italic, c.italic);
    EXPECT_EQ(record.underline, -1);  // the dialog leaves the other fields
    EXPECT_EQ(record.angleDeg, 90);
    EXPECT_EQ(titleFontStyle(record), c.style);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, TitleFontChoiceApplyTest,
    testing::Values(ChoiceCase{"Normal", "12", TitleFontStyle::Normal, 12, 0, 0},
                    ChoiceCase{"Bold", " 14", TitleFontStyle::Bold, 14, -1, 0},
                    ChoiceCase{"Italic", "20", TitleFontStyle::Italic, 20, 0, -1},
                    ChoiceCase{"ItalicBold", "47", TitleFontStyle::ItalicBold, 47, -1, -1},
                    ChoiceCase{"NoNumber", "big", TitleFontStyle::Normal, 0, 0, 0},
                    ChoiceCase{"NumberPrefix", "16pt", TitleFontStyle::Normal, 16, 0, 0},
                    ChoiceCase{"BeyondAFloat", "1e300", TitleFontStyle::Normal, 0, 0, 0}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

TEST(TitleFontChoiceTest, PreviewIsThreeQuartersOfTheSize) {
    EXPECT_DOUBLE_EQ(previewFontSize("47", 9), 35.25);
    EXPECT_DOUBLE_EQ(previewFontSize(" 14", 9), 10.5);
    EXPECT_DOUBLE_EQ(previewFontSize("abc", 9), 9);
    EXPECT_DOUBLE_EQ(previewFontSize("", 7.5), 7.5);
}

}  // namespace
}  // namespace kelvaro
