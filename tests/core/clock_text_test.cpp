// The status clock's texts and mode steps.
#include "config/clock_text.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// One row of the clock table: a mode, a local time written as year, month, day, hour, minute and
// second, and the exact text clockText must return for them; the name becomes the suffix of the
// test's name.
struct ClockCase {
    const char* name;
    ClockMode mode;
    LocalTime now;
    const char* expected;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

// The whole strings are compared, so the zero padding of the date and time and the full-width
// space after the label are checked as well.
TEST_P(ClockTextTest, TextOfModeAtTime) { EXPECT_EQ(clockText(GetParam().mode, GetParam().now), GetParam().expected); }

// In the countdown rows each figure is what is left of its unit until the end of 2000. The days
// are 366 minus the day of the year, so the leap day, day 60, gives 306. The hours are 23 minus
// the hour, the minutes 59 minus the minute, and the seconds 60 minus the second, so 00:00:00
// shows 60 seconds. January of 2001 shows the greeting, and any other year or month gives empty
// text.
INSTANTIATE_TEST_SUITE_P(
    ClockText, ClockTextTest,
    ::testing::Values(
        ClockCase{"HintAnyTime",
                  ClockMode::Hint,
                  {2026, 5, 1, 12, 0, 0},
                  "ここを何度かクリックすると、21世紀カウントダウン時計が出てきます"},
        ClockCase{"DateTimePadded", ClockMode::DateTime, {2026, 3, 4, 5, 6, 7}, "現在時刻　2026年03月04日 05:06:07"},
        ClockCase{
            "DateTimeEvening", ClockMode::DateTime, {2000, 12, 31, 23, 59, 59}, "現在時刻　2000年12月31日 23:59:59"},
        ClockCase{"LastSecondOfCentury",
                  ClockMode::Countdown,
                  {2000, 12, 31, 23, 59, 59},
                  "21世紀まであと、 0日と 0時間 0分 1秒"},
        ClockCase{"FirstSecondOf2000",
                  ClockMode::Countdown,
                  {2000, 1, 1, 0, 0, 0},
                  "21世紀まであと、 365日と 23時間 59分 60秒"},
        ClockCase{
            "LeapDay", ClockMode::Countdown, {2000, 2, 29, 12, 30, 15}, "21世紀まであと、 306日と 11時間 29分 45秒"},
        ClockCase{"JanuaryOf2001",
                  ClockMode::Countdown,
                  {2001, 1, 17, 8, 0, 0},
                  "あけましておめでとうございます。祝！西暦21世紀！！"},
        ClockCase{"FebruaryOf2001", ClockMode::Countdown, {2001, 2, 1, 0, 0, 0}, ""},
        ClockCase{"Year1999", ClockMode::Countdown, {1999, 12, 31, 23, 59, 59}, ""},
        ClockCase{"TodaysYear", ClockMode::Countdown, {2026, 12, 13, 4, 30, 0}, ""},
        ClockCase{"Blank", ClockMode::Blank, {2000, 6, 1, 0, 0, 0}, ""}),
    [](const ::testing::TestParamInfo<ClockCase>& row) { return row.param.name; });

// The clicks cycle through the four modes from Hint back to Hint; only the two modes that show the
// time report that they need ticking.
TEST(ClockModeTest, FourClicksComeBackAndOnlyTwoModesTick) {
    ClockMode mode = ClockMode::Hint;
    const ClockMode expected[] = {ClockMode::DateTime, ClockMode::Countdown, ClockMode::Blank, ClockMode::Hint};
    for (ClockMode next : expected) {
        mode = nextClockMode(mode);
        EXPECT_EQ(mode, next);
    }
    EXPECT_FALSE(clockTicks(ClockMode::Hint));
    EXPECT_TRUE(clockTicks(ClockMode::DateTime));
    EXPECT_TRUE(clockTicks(ClockMode::Countdown));
    EXPECT_FALSE(clockTicks(ClockMode::Blank));
}

// A stored 2 maps to Countdown, and a value above or below the modes, such as 4 or -1, falls back
// to Hint rather than being rejected.
TEST(ClockModeTest, StoredValuesOutsideTheModesShowTheHint) {
    EXPECT_EQ(clockModeFromSetting(2), ClockMode::Countdown);
    EXPECT_EQ(clockModeFromSetting(4), ClockMode::Hint);
    EXPECT_EQ(clockModeFromSetting(-1), ClockMode::Hint);
}

}  // namespace
}  // namespace kelvaro
