// The title font dialog's lists and how its choice lands in a title's record.
#include "settings/title_font_choice.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// The list is compared whole, so every entry and its order count: 17 size texts from 8 to 71, with
// uneven steps between them.
TEST(TitleFontChoiceTest, SizeListAsOffered) {
    const std::vector<std::string> expected = {"8",  "9",  "10", "11", "12", "13", "15", "17", "19",
                                               "21", "23", "25", "27", "29", "35", "47", "71"};
    EXPECT_EQ(titleFontSizeItems(), expected);
}

// A default record is what the dialog shows first. Its size text " 14" starts with a blank, so it
// is not the bare digits of the size.
TEST(TitleFontChoiceTest, FreshRecordShowsItsFaceSizeAndNormal) {
    const TitleFontRecord fresh;
    EXPECT_EQ(fresh.fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(titleFontSizeText(fresh), " 14");
    EXPECT_EQ(titleFontStyle(fresh), TitleFontStyle::Normal);
}

// One row per choice: the size text typed or picked, the style picked, and the point size and two
// flags the record must hold afterwards.
struct ChoiceCase {
    const char* name;
    const char* sizeText;
    TitleFontStyle style;
    float sizePt;
    bool bold;
    bool italic;
};

class TitleFontChoiceApplyTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(TitleFontChoiceApplyTest, WritesFaceSizeAndStyle) {
    const ChoiceCase& c = GetParam();
    TitleFontRecord record;
    // Underline and angle get values other than their defaults first, so the checks below can show
    // that applying a choice writes only the face, size, bold and italic.
    record.underline = true;
    record.angleDeg = 90;
    applyTitleFontChoice(record, "IPAGothic", c.sizeText, c.style);
    EXPECT_EQ(record.fontName, "IPAGothic");
    EXPECT_EQ(record.sizePt, c.sizePt);
    EXPECT_EQ(record.bold, c.bold);
    EXPECT_EQ(record.italic, c.italic);
    EXPECT_TRUE(record.underline);  // the dialog leaves the other fields
    EXPECT_EQ(record.angleDeg, 90);
    // Reading the style back must give the style that was written, so the four styles map onto the
    // bold and italic pair in both directions.
    EXPECT_EQ(titleFontStyle(record), c.style);
}

// The last three rows show how size text is read. A leading number is taken ("16pt" gives 16).
// Text with no number gives 0. "1e300", beyond a float's range, also gives 0.
INSTANTIATE_TEST_SUITE_P(Choices, TitleFontChoiceApplyTest,
                         testing::Values(ChoiceCase{"Normal", "12", TitleFontStyle::Normal, 12, false, false},
                                         ChoiceCase{"Bold", " 14", TitleFontStyle::Bold, 14, true, false},
                                         ChoiceCase{"Italic", "20", TitleFontStyle::Italic, 20, false, true},
                                         ChoiceCase{"ItalicBold", "47", TitleFontStyle::ItalicBold, 47, true, true},
                                         ChoiceCase{"NoNumber", "big", TitleFontStyle::Normal, 0, false, false},
                                         ChoiceCase{"NumberPrefix", "16pt", TitleFontStyle::Normal, 16, false, false},
                                         ChoiceCase{"BeyondAFloat", "1e300", TitleFontStyle::Normal, 0, false, false}),
                         [](const testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

// The preview size is the size times 0.75: 47 gives 35.25 and 14 gives 10.5. Text with no number,
// empty text included, falls back to the second argument.
TEST(TitleFontChoiceTest, PreviewIsThreeQuartersOfTheSize) {
    EXPECT_DOUBLE_EQ(previewFontSize("47", 9), 35.25);
    EXPECT_DOUBLE_EQ(previewFontSize(" 14", 9), 10.5);
    EXPECT_DOUBLE_EQ(previewFontSize("abc", 9), 9);
    EXPECT_DOUBLE_EQ(previewFontSize("", 7.5), 7.5);
}

}  // namespace
}  // namespace kelvaro
