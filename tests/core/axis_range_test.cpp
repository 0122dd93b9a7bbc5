// Axis ranges and tick layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render/axis_layout.h"

namespace kelvaro {
namespace {

// Checks how axis limits become a tick layout and how a sheet's data becomes axis limits.
// layoutAxis is driven directly with chosen limits and the shared frame kFrame, whose X span is
// 1200..5400 (4200 units) and whose Y span is 150..2890 (2740 units); the expected scales are
// worked from those widths. computeAxisRange is driven with documents built by makeDocument and
// limit texts read by limitsOf, and one test feeds its result back into layoutAxis to show where
// an out-of-order range is caught. spanMantissa is checked on its own because the step exponents
// in the linear rows follow from it.
const FrameRect kFrame{1200, 150, 5400, 2890};

// An axis's limits as its two sheet rows read.
AxisLimits limitsOf(const char* minText, const char* maxText) {
    // readAxisLimit takes any case of auto as automatic (auto, AUTO and Auto are all used below)
    // and otherwise the text's leading number.
    return AxisLimits{readAxisLimit(minText), readAxisLimit(maxText)};
}

// A document with X in column 0 and the given series columns (axis per column).
Document makeDocument(const std::vector<std::vector<double>>& columns, const std::vector<int>& axes) {
    Document doc;
    // lastColumn is the index of the last column, so a call with an X column and one series sets
    // 1; callers always pass at least the X column.
    doc.table.lastColumn = static_cast<std::int16_t>(columns.size() - 1);
    std::size_t rows = 0;
    // Column c's axis goes into records[c + 1], one place above the column index, so axes needs an
    // entry for every column, its first for the X column.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // rows tracks the longest column; shorter columns keep their default cells below their
        // last value.
        rows = std::max(rows, columns[c].size());
        for (std::size_t r = 0; r < columns[c].size(); ++r)
            doc.table.at(static_cast<int>(c), static_cast<int>(r)) = Cell{CellState::Number, columns[c][r]};
        doc.records[c + 1].axis = static_cast<SeriesAxis>(axes[c]);
    }
    // lastRow is the last index of the longest column, e.g. 3 for a four-value column; tests may
    // raise it afterwards to add Empty rows.
    doc.table.lastRow = static_cast<std::int16_t>(rows - 1);
    return doc;
}

struct LinearCase {
    const char* name;
    double min, max;
    std::vector<double> ticks;
    int exponent;
};

class AxisRangeLinearTest : public ::testing::TestWithParam<LinearCase> {};

TEST_P(AxisRangeLinearTest, TicksAndScale) {
    const LinearCase& c = GetParam();
    AxisLayout layout = layoutAxis(kAxisX, c.min, c.max, false, kFrame);
    // Both flags are checked because a layout can be not laid out without any error, as the
    // equal-limits test shows.
    ASSERT_TRUE(layout.laidOut);
    ASSERT_FALSE(layout.error);
    ASSERT_EQ(layout.ticks.size(), c.ticks.size());
    // The index is streamed so a failure names the tick that differs.
    for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_DOUBLE_EQ(layout.ticks[i], c.ticks[i]) << i;
    EXPECT_EQ(layout.stepExponent, c.exponent);
    // Values land on their ticks: t(N) maps to the right edge, t(0) to the left.
    double n = static_cast<double>(c.ticks.size() - 1);
    // With n intervals of one step filling the 4200-unit frame width, scale is 4200 / (n × step);
    // for 0..10, seven ticks give n = 6, step 2 and scale 350. The comparison is in float because
    // map.scale is a float.
    EXPECT_FLOAT_EQ(layout.map.scale, static_cast<float>(4200 / (n * layout.step)));
    // The offset puts the first tick on the left edge: 0 × 350 + offset = 1200, and 12 × 350 +
    // 1200 = 5400 on the right. The right edge gets the looser tolerance because the float scale's
    // rounding is multiplied by the larger tick value there.
    EXPECT_NEAR(c.ticks.front() * layout.map.scale + layout.map.offset, 1200, 1e-3);
    EXPECT_NEAR(c.ticks.back() * layout.map.scale + layout.map.offset, 5400, 1e-2);
}

// The rows pin the tick ends: in every row the last tick is one step past the largest multiple of
// the step not above max, so an exact 10 still gets 12, while a zero or positive min on a step is
// itself the first tick (3, 0.1) and a negative one gets a step below it (−3 gives −4).
INSTANTIATE_TEST_SUITE_P(Cases, AxisRangeLinearTest,
                         ::testing::Values(LinearCase{"zero_to_ten", 0, 10, {0, 2, 4, 6, 8, 10, 12}, 1},
                                           LinearCase{"zero_to_fifteen", 0, 15, {0, 5, 10, 15, 20}, 1},
                                           LinearCase{"minus3_to_3", -3, 3, {-4, -2, 0, 2, 4}, 0},
                                           LinearCase{"exact_minus3_step1", -3, 1, {-4, -3, -2, -1, 0, 1, 2}, 0},
                                           LinearCase{"exact_3_step1", 3, 7, {3, 4, 5, 6, 7, 8}, 0},
                                           LinearCase{"tenths", 0.1, 0.25, {0.1, 0.15, 0.2, 0.25, 0.3}, -1},
                                           LinearCase{"thousand", 0, 1000, {0, 200, 400, 600, 800, 1000, 1200}, 3},
                                           LinearCase{"quarters", 0, 0.96, {0, 0.2, 0.4, 0.6, 0.8, 1.0}, 0}),
                         [](const ::testing::TestParamInfo<LinearCase>& row) { return std::string(row.param.name); });

// spanMantissa rounds a span to one significant digit, half up, and returns the digit and the
// power of ten apart: 15 gives 2 × 10^1, 14 gives 1 × 10^1, 0.96 carries to 1 × 10^0, and 2e300 is
// handled near the top of the double range.
TEST(AxisRangeSpanTest, OneDigitMantissaRoundsHalfUp) {
    struct Case {
        double span;
        int digit;
        int exponent;
    };
    const Case cases[] = {{0.96, 1, 0}, {15, 2, 1}, {14, 1, 1}, {0.15, 2, -1}, {6, 6, 0}, {2e300, 2, 300}};
    for (const Case& c : cases) {
        int digit = 0, exponent = 0;
        spanMantissa(c.span, digit, exponent);
        EXPECT_EQ(digit, c.digit) << c.span;
        EXPECT_EQ(exponent, c.exponent) << c.span;
    }
}

// low and high are the decade exponents the layout widens min and max to: 3..250 becomes
// 10^0..10^3 and 2e-5..3e-3 becomes 10^-5..10^-2, while a typed 0 or a negative minimum yields −31
// and −32 as the rows show.
struct LogCase {
    const char* name;
    double min, max;
    int low, high;
};

class AxisRangeLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(AxisRangeLogTest, Decades) {
    const LogCase& c = GetParam();
    AxisLayout layout = layoutAxis(kAxisY1, c.min, c.max, true, kFrame);
    ASSERT_TRUE(layout.laidOut);
    EXPECT_EQ(layout.lowDecade, c.low);
    EXPECT_EQ(layout.highDecade, c.high);
    // The 2740-unit frame height is shared out by decade, e.g. 2740 / 3 ≈ 913.3 per decade for
    // 3..250.
    EXPECT_FLOAT_EQ(layout.map.scale, static_cast<float>(2740.0 / (c.high - c.low)));
    // On Y a device point is offset − value × scale, the form AxisMap::deviceY takes in the map
    // test, so this puts the low decade on the frame bottom at 2890.
    EXPECT_NEAR(layout.map.offset - static_cast<float>(c.low) * layout.map.scale, 2890, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisRangeLogTest,
                         ::testing::Values(LogCase{"three_to_250", 3, 250, 0, 3}, LogCase{"one_to_100", 1, 100, 0, 2},
                                           LogCase{"typed_zero", 0, 100, -31, 2},
                                           LogCase{"negative_min", -5, 100, -32, 2},
                                           LogCase{"tiny", 2e-5, 3e-3, -5, -2}),
                         [](const ::testing::TestParamInfo<LogCase>& row) { return std::string(row.param.name); });

TEST(AxisRangeLayoutTest, EqualLimitsLayNothingOutWithoutError) {
    AxisLayout layout = layoutAxis(kAxisY2, 0, 0, false, kFrame);
    // Equal limits are no error here; the reversed pair 4..3 in the tick tests is.
    EXPECT_FALSE(layout.laidOut);
    EXPECT_FALSE(layout.error);
    // An all-zero map is what AxisMap::laidOut reads as not laid out.
    EXPECT_EQ(layout.map.scale, 0);
    EXPECT_EQ(layout.map.offset, 0);
}

TEST(AxisRangeLayoutTest, AbsurdLimitsEndInTheErrorOrASoundLayout) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double min, max;
        bool log;
        bool error;
    };
    // Each row gives the limits, whether the axis is logarithmic and whether error is expected:
    // reversed, NaN and infinite limits fail, as do spans whose scale or steps break down, while
    // the log rows spanning hundreds of decades lay out because the map works in exponents.
    const Case cases[] = {
        {5, 1, false, true},         {nan, 1, false, true},        {0, inf, false, true},
        {-inf, 0, true, true},       {-1e300, 1e300, false, true},  // the scale leaves float range
        {1, 1 + 1e-15, false, true},                                // ticks no longer advance
        {1e300, 1e301, true, false}, {-1e308, 1e308, false, true}, {1e-300, 1e300, true, false},
    };
    for (const Case& c : cases) {
        AxisLayout layout = layoutAxis(kAxisX, c.min, c.max, c.log, kFrame);
        EXPECT_EQ(layout.error, c.error) << c.min << " " << c.max;
        // The map is checked only when error is clear.
        if (!layout.error) {
            EXPECT_TRUE(std::isfinite(layout.map.scale));
            EXPECT_TRUE(std::isfinite(layout.map.offset));
        }
        // Every row, error or not, stays within 11 ticks, including the 600-decade log row.
        EXPECT_LE(layout.ticks.size(), 11u);
    }
}

TEST(AxisRangeLayoutTest, ZeroWidthFrameGivesAZeroScale) {
    // A zero-width frame is still laid out: the scale is 0 / span = 0 and the offset is left −
    // first tick × 0 = 100.
    AxisLayout layout = layoutAxis(kAxisX, 0, 10, false, FrameRect{100, 100, 100, 100});
    EXPECT_TRUE(layout.laidOut);
    EXPECT_EQ(layout.map.scale, 0);
    EXPECT_EQ(layout.map.offset, 100);
}

TEST(AxisRangeComputeTest, AutomaticXRangeSkipsNullAndEmptyCells) {
    Document doc = makeDocument({{3, 1, 7, 5}, {1, 2, 3, 4}}, {0, 1});
    doc.table.at(0, 1).state = CellState::Null;  // the 1 is gone
    doc.table.lastRow = 5;                       // rows 4 and 5 are Empty
    // Only Number cells of column 0 count: of 3, 1, 7, 5 the 1 is nulled and the Empty rows 4..5
    // are passed over, leaving 3..7. The two spellings show auto is read without regard to case.
    AxisRange r = computeAxisRange(doc, limitsOf("auto", "AUTO"), false, kAxisX);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.min, 3);
    EXPECT_EQ(r.max, 7);
}

TEST(AxisRangeComputeTest, SeveralSeriesShareOneRange) {
    // axes {0, 1, 1, 2} put the second and third columns on one axis and the fourth on another; Y1
    // takes the extremes across 5..7 and −2..9, Y2 only 100..300.
    Document doc = makeDocument({{0, 1, 2}, {5, 6, 7}, {-2, 9, 3}, {100, 200, 300}}, {0, 1, 1, 2});
    AxisRange y1 = computeAxisRange(doc, limitsOf("Auto", "Auto"), false, kAxisY1);
    EXPECT_EQ(y1.min, -2);
    EXPECT_EQ(y1.max, 9);
    AxisRange y2 = computeAxisRange(doc, limitsOf("Auto", "Auto"), false, kAxisY2);
    EXPECT_EQ(y2.min, 100);
    EXPECT_EQ(y2.max, 300);
}

TEST(AxisRangeComputeTest, TypedMinimumLetsTheMaximumStartFromZero) {
    Document doc = makeDocument({{0, 1, 2}, {-5, -6, -7}}, {0, 1});
    // The data alone would give a maximum of −5; with the minimum typed, the automatic maximum
    // starts at 0 and only values above it could raise it.
    AxisRange r = computeAxisRange(doc, limitsOf("-10", "Auto"), false, kAxisY1);
    EXPECT_EQ(r.min, -10);
    EXPECT_EQ(r.max, 0);  // never below 0
}

TEST(AxisRangeComputeTest, NoSeriesOnTheAxis) {
    Document doc = makeDocument({{0, 1, 2}, {5, 6, 7}}, {0, 1});
    // With no series on Y2 and both limits automatic the range is 0..0 without error, which
    // layoutAxis then treats as nothing to lay out.
    AxisRange both = computeAxisRange(doc, limitsOf("Auto", "Auto"), false, kAxisY2);
    EXPECT_FALSE(both.error);
    EXPECT_EQ(both.min, 0);
    EXPECT_EQ(both.max, 0);
    // Typed 5 with an automatic maximum: the maximum stays 0, below the minimum.
    AxisRange typed = computeAxisRange(doc, limitsOf("5", "Auto"), false, kAxisY2);
    EXPECT_FALSE(typed.error);
    // computeAxisRange accepts the 5..0 pair; only layoutAxis reports it.
    EXPECT_TRUE(layoutAxis(kAxisY2, typed.min, typed.max, false, kFrame).error);
}

TEST(AxisRangeComputeTest, LogarithmicRangesUseOnlyValuesAboveZero) {
    Document doc = makeDocument({{-1, 0, 3, 250, 10}, {0, -4, 2, 8, 5}}, {0, 1});
    // Log ranges skip values not above 0: X keeps 3, 250 and 10 of its column, Y1 keeps 2, 8 and
    // 5.
    AxisRange x = computeAxisRange(doc, limitsOf("Auto", "Auto"), true, kAxisX);
    EXPECT_FALSE(x.error);
    EXPECT_EQ(x.min, 3);
    EXPECT_EQ(x.max, 250);
    AxisRange y = computeAxisRange(doc, limitsOf("Auto", "Auto"), true, kAxisY1);
    EXPECT_EQ(y.min, 2);
    EXPECT_EQ(y.max, 8);
}

TEST(AxisRangeComputeTest, RangeErrors) {
    Document noPositive = makeDocument({{1, 2, 3}, {0, -1, -2}}, {0, 1});
    // A log axis whose series has no positive value reports error.
    EXPECT_TRUE(computeAxisRange(noPositive, limitsOf("Auto", "Auto"), true, kAxisY1).error);
    Document noNumbers = makeDocument({{1, 2, 3}, {1, 2, 3}}, {0, 1});
    for (int r = 0; r < 3; ++r) noNumbers.table.at(1, r).state = CellState::Null;
    // A series of only Null cells is an error, unlike the Empty-only columns in the next test.
    EXPECT_TRUE(computeAxisRange(noNumbers, limitsOf("Auto", "Auto"), false, kAxisY1).error);
    // A typed limit beyond the double range, 1e400, is an error even though the X column holds
    // numbers.
    EXPECT_TRUE(computeAxisRange(noNumbers, limitsOf("1e400", "Auto"), false, kAxisX).error);
    Document nan = makeDocument({{1, std::nan(""), 3}, {1, 2, 3}}, {0, 1});
    AxisRange r = computeAxisRange(nan, limitsOf("Auto", "Auto"), false, kAxisX);
    // A NaN cell neither raises an error nor becomes the maximum, which stays 3.
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.max, 3);
}

TEST(AxisRangeComputeTest, ColumnsWithoutNumbersTakeNoPart) {
    Document empty;  // as after clearDocument: one Empty cell
    // A default document yields 0..0 without error.
    AxisRange x = computeAxisRange(empty, limitsOf("Auto", "Auto"), false, kAxisX);
    EXPECT_FALSE(x.error);
    EXPECT_EQ(x.min, 0);
    EXPECT_EQ(x.max, 0);
    // A first series of Empty cells leaves the start to the next one.
    Document doc = makeDocument({{1, 2, 3}, {0, 0, 0}, {4, 6, 5}}, {0, 1, 1});
    for (int r = 0; r < 3; ++r) doc.table.at(1, r) = Cell{};
    // The first Y1 column was filled with zeros and then reset to default cells; none of those
    // zeros reach the range, which comes from 4, 6 and 5.
    AxisRange y = computeAxisRange(doc, limitsOf("Auto", "Auto"), false, kAxisY1);
    EXPECT_FALSE(y.error);
    EXPECT_EQ(y.min, 4);
    EXPECT_EQ(y.max, 6);
}

TEST(AxisRangeComputeTest, TypedTextsAreNumericPrefixes) {
    Document doc = makeDocument({{1, 2, 3}, {1, 2, 3}}, {0, 1});
    // "abc" has no leading number and reads as 0, not as automatic, and "12abc" reads as 12.
    AxisRange r = computeAxisRange(doc, limitsOf("abc", "12abc"), false, kAxisX);
    EXPECT_EQ(r.min, 0);
    EXPECT_EQ(r.max, 12);
}

}  // namespace
}  // namespace kelvaro
