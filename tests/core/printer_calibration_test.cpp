// The calibration wizard's checks, what its finish writes, and its test sheets.
#include "config/printer_calibration.h"

#include <gtest/gtest.h>

#include "config/printer_offsets.h"
#include "scratch_folder.h"

namespace kelvaro {
namespace {

using Kind = MarginCheckStep::Kind;

// The four box texts in order, and the steps the check should produce.
struct CheckCase {
    const char* name;
    MarginTexts texts;
    std::vector<MarginCheckStep> expected;
};

class MarginCheckTest : public ::testing::TestWithParam<CheckCase> {};

// The steps must come in order, each with the same kind and box index as expected.
TEST_P(MarginCheckTest, StepsInBoxOrder) {
    const std::vector<MarginCheckStep> steps = checkMarginTexts(GetParam().texts);
    ASSERT_EQ(steps.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, GetParam().expected[i].kind) << i;
        EXPECT_EQ(steps[i].box, GetParam().expected[i].box) << i;
    }
}

// A value of 10 or more, or 0 or less, asks about its range, so "10" and "0" both ask while "9.99"
// and ".01" pass. A lone "." counts as zero. Steps follow box order, so a range question on box 0
// comes before the empty box 1.
INSTANTIATE_TEST_SUITE_P(
    MarginCheck, MarginCheckTest,
    ::testing::Values(
        CheckCase{"AllInRange", {"3", "3.2", "4.1", "2.9"}, {}},
        CheckCase{"LastEmpty", {"3", "3.2", "4.1", ""}, {{Kind::EmptyBox, 3}}},
        CheckCase{"OneTooLarge", {"3", "12", "3", "3"}, {{Kind::AskRange, 1}}},
        CheckCase{"ExactlyTenAndZero", {"10", "0", "9.99", ".01"}, {{Kind::AskRange, 0}, {Kind::AskRange, 1}}},
        CheckCase{"PointOnlyIsZero", {".", "3", "3", "3"}, {{Kind::AskRange, 0}}},
        CheckCase{"QuestionBeforeEmpty", {"12", "", "3", "3"}, {{Kind::AskRange, 0}, {Kind::EmptyBox, 1}}}),
    [](const ::testing::TestParamInfo<CheckCase>& row) { return row.param.name; });

TEST(PrinterCalibrationTest, MessagesAndCaptions) {
    EXPECT_EQ(emptyMarginMessage().title, "入力確認");
    EXPECT_EQ(emptyMarginMessage().text, "すべての項目に値を入力してください。");
    EXPECT_EQ(marginRangeQuestion().text,
              "10mm以上または0mm以下の数値があります。\r\n数値は正しいですか？(単位はミリです。)");
    // The page index counts from 0, while the caption shows it counted from 1 out of 4.
    EXPECT_EQ(calibrationCaption(0), "プリンター詳細設定ウィザード  1/4");
    EXPECT_EQ(calibrationCaption(3), "プリンター詳細設定ウィザード  4/4");
}

TEST(PrinterCalibrationTest, FinishWritesTheTextsAsTypedAndLoadsThemPerOrientation) {
    ScratchFolder folder;
    const SettingsFile file(folder.file("kelvaro.ini"));
    // The boxes go portrait top, portrait left, landscape top, landscape left. They are written
    // back as typed ("5" stays "5"), with each left key ahead of its top key under the "Portait"
    // spelling.
    ASSERT_TRUE(writePrinterOffsets(file, {"4.2", "3.1", "5", "2.9"}));
    EXPECT_EQ(ScratchFolder::read(file.path()),
              "[PrinterSetting]\r\nPortait_LM=3.1\r\nPortait_TM=4.2\r\nLandscape_LM=2.9\r\nLandscape_TM=5\r\n");
    float top = 0, left = 0;
    // Fills top and left from the keys of the chosen orientation only.
    loadPrinterOffsets(file, PaperOrientation::Portrait, top, left);
    EXPECT_FLOAT_EQ(top, 4.2f);
    EXPECT_FLOAT_EQ(left, 3.1f);
    loadPrinterOffsets(file, PaperOrientation::Landscape, top, left);
    EXPECT_FLOAT_EQ(top, 5.0f);
    EXPECT_FLOAT_EQ(left, 2.9f);
}

TEST(PrinterCalibrationTest, FinishIntoAnUnwritableFolderReportsIt) {
    const SettingsFile file("/nonexistent-kelvaro-folder/kelvaro.ini");
    // Writing into a folder that does not exist returns false rather than succeeding silently.
    EXPECT_FALSE(writePrinterOffsets(file, {"3", "3", "3", "3"}));
}

TEST(PrinterCalibrationTest, ArrowTipsTouchThePrintableBorders) {
    const std::array<CalibrationSheet, 2> sheets = calibrationSheets();
    EXPECT_FALSE(sheets[0].landscape);
    EXPECT_TRUE(sheets[1].landscape);
    for (const CalibrationSheet& sheet : sheets) {
        // Starts far above any coordinate so that the first line sets each minimum.
        double minX = 1e9, minY = 1e9;
        int linesAtTopTip = 0, linesAtLeftTip = 0;
        for (const SheetLine& line : sheet.lines) {
            minX = std::min({minX, line.x1, line.x2});
            minY = std::min({minY, line.y1, line.y2});
            // True when either end of the current line sits on the given point.
            const auto touches = [&](double x, double y) {
                return (line.x1 == x && line.y1 == y) || (line.x2 == x && line.y2 == y);
            };
            // A tip counts the lines that end on it: the shaft and the two head halves. The bar
            // passes through the tip, so it is not counted.
            linesAtTopTip += touches(25, 0);
            linesAtLeftTip += touches(0, 45);
        }
        // Nothing is drawn outside the printable area; the shaft and both halves of each head meet
        // at the tip, the bar passes through it.
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        EXPECT_EQ(linesAtTopTip, 3);
        EXPECT_EQ(linesAtLeftTip, 3);
        // Each sheet has six texts, and the first and last sit at the same spots on both sheets.
        ASSERT_EQ(sheet.texts.size(), 6u);
        EXPECT_EQ(sheet.texts[0].x, 27);
        EXPECT_EQ(sheet.texts[0].y, 10);
        EXPECT_EQ(sheet.texts[5].x, 13);
        EXPECT_EQ(sheet.texts[5].y, 55);
    }
    EXPECT_EQ(sheets[0].texts[2].text, "この値をウィザード３ページ目の「①縦 トップマージン」欄に入力してください。");
    EXPECT_EQ(sheets[1].texts[2].text, "この値をウィザード３ページ目の「③横 トップマージン」欄に入力してください");
    EXPECT_EQ(sheets[1].texts[5].text, "この値をウィザード３ページ目の「④横 レフトマージン」欄に入力してください");
}

}  // namespace
}  // namespace kelvaro
