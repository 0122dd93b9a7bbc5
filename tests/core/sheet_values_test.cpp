// How the sheet's tick mode and limit texts read as types.
#include "settings/sheet_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvaro {
namespace {

// One caption and the tick mode it must read as.
struct TickModeCase {
    const char* name;
    const char* text;
    TickMode mode;
};

class ReadTickModeTest : public testing::TestWithParam<TickModeCase> {};

TEST_P(ReadTickModeTest, CaptionGivesItsMode) {
    const TickModeCase& c = GetParam();
    EXPECT_EQ(readTickMode(c.text), c.mode);
}

// A caption is read only on an exact match. Empty text, a full-width X or a trailing blank all
// read as Hidden.
INSTANTIATE_TEST_SUITE_P(Texts, ReadTickModeTest,
                         testing::Values(TickModeCase{"Hidden", "非表示", TickMode::Hidden},
                                         TickModeCase{"ShortBoth", "小さく表示(両軸)", TickMode::ShortBoth},
                                         TickModeCase{"ShortX", "小さく表示(X軸)", TickMode::ShortX},
                                         TickModeCase{"ShortY", "小さく表示(Y軸)", TickMode::ShortY},
                                         TickModeCase{"GridBoth", "ｸﾞﾘｯﾄﾞ表示(両軸)", TickMode::GridBoth},
                                         TickModeCase{"GridX", "ｸﾞﾘｯﾄﾞ表示(X軸)", TickMode::GridX},
                                         TickModeCase{"GridY", "ｸﾞﾘｯﾄﾞ表示(Y軸)", TickMode::GridY},
                                         TickModeCase{"EmptyShowsNone", "", TickMode::Hidden},
                                         TickModeCase{"FullWidthXIsNoCaption", "小さく表示(Ｘ軸)", TickMode::Hidden},
                                         TickModeCase{"TrailingBlankIsNoCaption", "ｸﾞﾘｯﾄﾞ表示(両軸) ",
                                                      TickMode::Hidden}),
                         [](const testing::TestParamInfo<TickModeCase>& row) { return std::string(row.param.name); });

// Every mode's caption reads back as that mode, so caption and reading cannot drift apart.
TEST(TickModeCaptionTest, EveryModeReadsBackFromItsCaption) {
    for (int i = 0; i < kTickModeCount; ++i) {
        const auto mode = static_cast<TickMode>(i);
        EXPECT_EQ(readTickMode(tickModeCaption(mode)), mode) << i;
    }
}

// automatic and value are the two fields readAxisLimit must produce; value is 0 whenever no number
// is read.
struct LimitCase {
    const char* name;
    const char* text;
    bool automatic;
    double value;
};

class ReadAxisLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(ReadAxisLimitTest, AutoInAnyCaseOrTheNumericPrefix) {
    const LimitCase& c = GetParam();
    const AxisLimit limit = readAxisLimit(c.text);
    EXPECT_EQ(limit.automatic, c.automatic);
    EXPECT_EQ(limit.value, c.value);
}

// "Auto" matches in any letter case, but only on its own. Anything else reads its numeric prefix,
// "&H" starts a hexadecimal number, and an overflow gives HUGE_VAL.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAxisLimitTest,
    testing::Values(LimitCase{"Auto", "Auto", true, 0}, LimitCase{"UpperCase", "AUTO", true, 0},
                    LimitCase{"MixedCase", "aUtO", true, 0}, LimitCase{"BlankAfterIsNoAuto", "Auto ", false, 0},
                    LimitCase{"Decimal", "12.5", false, 12.5}, LimitCase{"Negative", "-3", false, -3},
                    LimitCase{"Exponent", "1e3", false, 1000},
                    LimitCase{"GroupedDigitsStopAtTheComma", "1,000", false, 1},
                    LimitCase{"LettersAfter", "12abc", false, 12}, LimitCase{"Letters", "abc", false, 0},
                    LimitCase{"Empty", "", false, 0}, LimitCase{"Hex", "&HFF", false, 255},
                    LimitCase{"Overflow", "1e400", false, HUGE_VAL}),
    [](const testing::TestParamInfo<LimitCase>& row) { return std::string(row.param.name); });

// Two automatic limits are equal whatever value they hold. "-0" equals a typed 0, since -0.0 ==
// 0.0. A typed 0 is not automatic, and an axis's pair of limits compares min with min and max with
// max.
TEST(AxisLimitTest, AutomaticLimitsCompareEqualWhateverWasTyped) {
    EXPECT_EQ(readAxisLimit("auto"), AxisLimit::fromData());
    EXPECT_EQ(readAxisLimit("-0"), AxisLimit::typed(0));
    EXPECT_NE(readAxisLimit("0"), AxisLimit::fromData());
    EXPECT_NE((AxisLimits{AxisLimit::typed(1), AxisLimit::fromData()}),
              (AxisLimits{AxisLimit::fromData(), AxisLimit::typed(1)}));
}

}  // namespace
}  // namespace kelvaro
