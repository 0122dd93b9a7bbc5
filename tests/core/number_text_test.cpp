// Number texts: reading, the numeric test and every notation, as tables of cases.
#include "document/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <limits>
#include <string>

#include "row_name.h"

namespace kelvaro {
namespace {

// Expected result of overflowing texts, and an input the formatters turn into an empty text.
constexpr double kInf = std::numeric_limits<double>::infinity();

struct PrefixCase {
    const char* text;
    double expected;
};

class NumberTextPrefix : public ::testing::TestWithParam<PrefixCase> {};

// Infinities are compared exactly; finite results only need to agree within gtest's four-ULP
// tolerance.
TEST_P(NumberTextPrefix, ReadsTheLeadingNumber) {
    const PrefixCase& c = GetParam();
    double v = numericPrefix(c.text);
    if (std::isinf(c.expected)) EXPECT_EQ(v, c.expected) << c.text;
    else EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
}

// Reading stops at the first character that cannot continue a number ("12abc" gives 12, "1,5"
// gives 1, "1.2.3" gives 1.2) and blanks anywhere are skipped (" 1 2 " gives 12, "1 e 2" gives
// 100). E or D in either case starts an exponent, and one without digits is dropped ("1E+" gives
// 1). &H and &O read hex and octal, stopping at an out-of-range digit ("&o178" gives 15); a sign
// before & and words such as NaN or inf give 0; overflow gives ±infinity and underflow 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextPrefix,
    ::testing::Values(PrefixCase{"12abc", 12}, PrefixCase{"abc", 0}, PrefixCase{"1,5", 1}, PrefixCase{"", 0},
                      PrefixCase{" 1 2 ", 12}, PrefixCase{"\t-\n3.5", -3.5}, PrefixCase{"+7", 7}, PrefixCase{".5", 0.5},
                      PrefixCase{"-.25", -0.25}, PrefixCase{"5.", 5}, PrefixCase{".", 0}, PrefixCase{"-", 0},
                      PrefixCase{"--5", 0}, PrefixCase{"1.2.3", 1.2}, PrefixCase{"1E3", 1000},
                      PrefixCase{"1e-3", 0.001}, PrefixCase{"2D2", 200}, PrefixCase{"2d+2", 200}, PrefixCase{"1E", 1},
                      PrefixCase{"1E+", 1}, PrefixCase{"1 e 2", 100}, PrefixCase{"E5", 0}, PrefixCase{"&HFF", 255},
                      PrefixCase{"&hff", 255}, PrefixCase{"&O17", 15}, PrefixCase{"&o178", 15},
                      PrefixCase{"&HFFFFFFFFFFFF", 281474976710655.0}, PrefixCase{"&X1", 0}, PrefixCase{"-&H10", 0},
                      PrefixCase{"NaN", 0}, PrefixCase{"Infinity", 0}, PrefixCase{"inf", 0}, PrefixCase{"-nan", 0},
                      PrefixCase{"1e400", kInf}, PrefixCase{"-1e400", -kInf}, PrefixCase{"1e-400", 0},
                      PrefixCase{"1e99999999999999999999", kInf}, PrefixCase{"0.000000000000000000001e21", 1},
                      PrefixCase{"1.7976931348623157e308", 1.7976931348623157e308},
                      PrefixCase{"123456789012345678901234567890", 1.2345678901234568e29}, PrefixCase{"0012", 12},
                      PrefixCase{"1\x00"
                                 "2",
                                 1}),
    [](const auto& row) { return textRowName(row.param.text); });

// Ten million ones overflow to infinity, a 1 after a million zeros past the point underflows to 0,
// a million leading zeros still leave 1.5, 5000 decimals round to the nearest double and a
// thousand hex F overflow.
TEST(NumberTextPrefix, LongTextsStayCorrectAndFast) {
    std::string ones(10'000'000, '1');
    EXPECT_EQ(numericPrefix(ones), kInf);
    std::string tiny = "0." + std::string(1'000'000, '0') + "1";
    EXPECT_EQ(numericPrefix(tiny), 0.0);
    std::string zerosThenOne = std::string(1'000'000, '0') + "1.5";
    EXPECT_DOUBLE_EQ(numericPrefix(zerosThenOne), 1.5);
    std::string manyDecimals = "2." + std::string(5000, '5');
    EXPECT_DOUBLE_EQ(numericPrefix(manyDecimals), 2.5555555555555555);
    std::string hex = "&H" + std::string(1000, 'F');
    EXPECT_EQ(numericPrefix(hex), kInf);
}

// Every decimal text reads to the correctly rounded double, the one from_chars gives.
TEST(NumberTextPrefix, RoundsDecimalsCorrectly) {
    // Seed 3 makes the 100 000 texts the same on each run.
    std::mt19937_64 random(3);
    for (int i = 0; i < 100000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        int integerDigits = static_cast<int>(random() % 10);
        int decimals = static_cast<int>(random() % 12);
        for (int k = 0; k < integerDigits; ++k) text += static_cast<char>('0' + random() % 10);
        // A point only when there are decimals or no integer digits; with no integer digits one
        // decimal always follows, so a bare "." or "-." never occurs.
        if (decimals > 0 || integerDigits == 0) text += '.';
        for (int k = 0; k < decimals || (integerDigits == 0 && k == 0); ++k)
            text += static_cast<char>('0' + random() % 10);
        // Every fourth text gets an exponent from −30 to 29.
        if (i % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
        double expected;
        // from_chars gives the correctly rounded double, so the comparison is exact rather than
        // within a tolerance.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(numericPrefix(text), expected) << text;
    }
}

struct NumericCase {
    const char* text;
    bool numeric;
};

class NumberTextNumeric : public ::testing::TestWithParam<NumericCase> {};

// Unlike numericPrefix, the whole text must be one number, with blanks allowed only around it.
TEST_P(NumberTextNumeric, TestsTheWholeText) {
    EXPECT_EQ(isNumeric(GetParam().text), GetParam().numeric) << '"' << GetParam().text << '"';
}

// Commas count only between digits before the point: "1,5" passes though numericPrefix reads it as
// 1, while ",5", "5,", "1,,5" and "1.5,0" fail. An exponent needs digits, &H and &O need a valid
// digit, an overflowing "1e400" fails while an underflowing "1e-400" passes, and a newline is not
// taken as a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextNumeric,
    ::testing::Values(NumericCase{"", false}, NumericCase{" ", false}, NumericCase{"1", true},
                      NumericCase{"  -1.5  ", true}, NumericCase{"\t2\t", true}, NumericCase{"+.5", true},
                      NumericCase{"5.", true}, NumericCase{".", false}, NumericCase{"-", false},
                      NumericCase{"1e5", true}, NumericCase{"1D-5", true}, NumericCase{"1e", false},
                      NumericCase{"1e+", false}, NumericCase{"1,234", true}, NumericCase{"1,234,567.25", true},
                      NumericCase{"1,5", true}, NumericCase{",5", false}, NumericCase{"5,", false},
                      NumericCase{"1,,5", false}, NumericCase{"1.5,0", false}, NumericCase{"1 2", false},
                      NumericCase{"- 5", false}, NumericCase{"12abc", false}, NumericCase{"abc", false},
                      NumericCase{"x", false}, NumericCase{"&HFF", true}, NumericCase{"&hG", false},
                      NumericCase{"&O8", false}, NumericCase{"&H", false}, NumericCase{"NaN", false},
                      NumericCase{"Infinity", false}, NumericCase{"inf", false}, NumericCase{"1e400", false},
                      NumericCase{"1e-400", true}, NumericCase{"1\n", false}, NumericCase{"\xE3\x81\x82", false}),
    [](const auto& row) { return textRowName(row.param.text); });

// Shared by the formatter tables; an empty expected text is what a non-finite value gives.
struct FormatCase {
    double value;
    const char* expected;
};

class NumberTextCsv : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextCsv, WritesTheCellNotation) { EXPECT_EQ(formatCsvNumber(GetParam().value), GetParam().expected); }

// The 0 before a point is dropped and −0 writes as "0". At most 15 significant digits (1/3 gives
// .333333333333333, 0.1 + 0.2 gives .3); 1E+15 and up and small values such as 1E-05 take the E
// form with a signed exponent of two digits or more, while .0001 and 123456789012345 stay fixed.
// The largest double keeps 17 digits; rounded to 15 it would read 1.79769313486232E+308, beyond
// the largest double.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextCsv,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{-0.0, "0"}, FormatCase{3, "3"},
                                           FormatCase{-3, "-3"}, FormatCase{0.5, ".5"}, FormatCase{-0.5, "-.5"},
                                           FormatCase{-0.25, "-.25"}, FormatCase{1.25, "1.25"},
                                           FormatCase{1e-20, "1E-20"}, FormatCase{1e-5, "1E-05"},
                                           FormatCase{0.0001, ".0001"}, FormatCase{1.5e20, "1.5E+20"},
                                           FormatCase{1e15, "1E+15"}, FormatCase{123456789012345.0, "123456789012345"},
                                           FormatCase{0.1 + 0.2, ".3"}, FormatCase{1.0 / 3.0, ".333333333333333"},
                                           FormatCase{2.0 / 3.0, ".666666666666667"}, FormatCase{-1e300, "-1E+300"},
                                           FormatCase{1.7976931348623157e308, "1.7976931348623157E+308"},
                                           FormatCase{5e-324, "4.94065645841247E-324"}, FormatCase{kInf, ""},
                                           FormatCase{std::numeric_limits<double>::quiet_NaN(), ""}),
                         [](const auto& row) { return numberRowName(row.param.value); });

// Written and read back, each value stays finite, within a relative 1E-14, and passes isNumeric;
// the largest double checks that its text does not overflow on reading.
TEST(NumberTextCsv, ReadsBackToFifteenDigits) {
    const double values[] = {1.0 / 3.0, -2.5e-7, 6.02214076e23, 1.7976931348623157e308, 123.456, -0.001};
    for (double v : values) {
        double back = numericPrefix(formatCsvNumber(v));
        EXPECT_TRUE(std::isfinite(back)) << v;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
        EXPECT_TRUE(isNumeric(formatCsvNumber(v))) << v;
    }
}

// The notation equals printf's "%.15G" with the "0" before the point dropped.
TEST(NumberTextCsv, AgreesWithFifteenDigitPrintf) {
    // Seed 11; odd i draw exponents from −320 to 307, even i from −16 to 15 (the draw divided by
    // 20), so ordinary magnitudes get as many draws as extreme ones.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 307);
    for (int i = 0; i < 200000; ++i) {
        double v = mantissa(random) * std::pow(10.0, i % 2 ? exponent(random) : exponent(random) / 20);
        if (i % 5 == 0) v = std::round(v * 1000.0) / 1000.0;  // short decimals, as data files hold
        // Zero and magnitudes above 1.7E+308 are skipped here; the case table covers 0 and the
        // largest double.
        if (v == 0.0 || std::fabs(v) > 1.7e308) continue;
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.15G", v);
        std::string expected = reference;
        // The 0 is removed only where "0." opens the text or follows its minus: "0.25" becomes
        // ".25" and "-0.001" "-.001", while "10.5" keeps the "0." it has at position 1.
        std::size_t zero = expected.find("0.");
        if (zero == 0 || (zero == 1 && expected[0] == '-')) expected.erase(zero, 1);
        ASSERT_EQ(formatCsvNumber(v), expected) << i;
    }
}

// Two decimals, trailing zeros dropped but the point kept: 1200 / 56.7 ≈ 21.164 gives "21.16",
// 0.996 rounds up to "1.", and values that round to zero, −0.001 included, give "." with no sign.
class NumberTextMillimetres : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextMillimetres, WritesTheMillimetrePattern) {
    EXPECT_EQ(formatMillimetres(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberTextMillimetres,
                         ::testing::Values(FormatCase{21.164, "21.16"}, FormatCase{74.0741, "74.07"},
                                           FormatCase{20, "20."}, FormatCase{0.5, ".5"}, FormatCase{0, "."},
                                           FormatCase{-0.5, "-.5"}, FormatCase{-0.001, "."}, FormatCase{2.65, "2.65"},
                                           FormatCase{1200.0 / 56.7, "21.16"}, FormatCase{1701.0 / 56.7, "30."},
                                           FormatCase{5670.0 / 56.7, "100."}, FormatCase{48.318, "48.32"},
                                           FormatCase{0.996, "1."}, FormatCase{123456.789, "123456.79"},
                                           FormatCase{kInf, ""}),
                         [](const auto& row) { return numberRowName(row.param.value); });

class NumberTextFit : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextFit, WritesTheCoefficientPattern) {
    EXPECT_EQ(formatFitNumber(GetParam().value), GetParam().expected);
}

// One digit before the point, at most five significant digits and a signed unpadded exponent:
// 1234.5 gives 1.2345E+3, 1.23456789E-100 gives 1.2346E-100, and 99999.9 rounds up into the next
// exponent as 1.E+5.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextFit,
                         ::testing::Values(FormatCase{1234.5, "1.2345E+3"}, FormatCase{-0.000123, "-1.23E-4"},
                                           FormatCase{2.5, "2.5E+0"}, FormatCase{2, "2.E+0"}, FormatCase{0, "0.E+0"},
                                           FormatCase{-0.0, "0.E+0"}, FormatCase{1, "1.E+0"}, FormatCase{3, "3.E+0"},
                                           FormatCase{99999.9, "1.E+5"}, FormatCase{1.23456789e-100, "1.2346E-100"},
                                           FormatCase{-1e300, "-1.E+300"},
                                           FormatCase{std::numeric_limits<double>::quiet_NaN(), ""}),
                         [](const auto& row) { return numberRowName(row.param.value); });

class NumberTextCoordinate : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextCoordinate, WritesTheFixedMonitorPattern) {
    EXPECT_EQ(formatCoordinate(GetParam().value), GetParam().expected);
}

// At most four decimals with trailing zeros dropped and the point kept: 1.23456 gives 1.2346, 100
// gives "100." and 0 gives ".".
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextCoordinate,
                         ::testing::Values(FormatCase{100, "100."}, FormatCase{0.25, ".25"},
                                           FormatCase{1.23456, "1.2346"}, FormatCase{-12.5, "-12.5"},
                                           FormatCase{0, "."}, FormatCase{9999, "9999."}),
                         [](const auto& row) { return numberRowName(row.param.value); });

struct ExpCase {
    double value;
    ExponentSign sign;
    const char* expected;
};

class NumberTextCoordinateExp : public ::testing::TestWithParam<ExpCase> {};

TEST_P(NumberTextCoordinateExp, WritesTheExponentMonitorPatterns) {
    EXPECT_EQ(formatCoordinateExp(GetParam().value, GetParam().sign), GetParam().expected);
}

// At most four significant digits (12345.6 gives 1.235E+4); Always writes + on a positive
// exponent, NegativeOnly writes only a minus, so 500 gives 5.E2 and 1 gives 1.E0.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextCoordinateExp,
                         ::testing::Values(ExpCase{50000, ExponentSign::Always, "5.E+4"},
                                           ExpCase{12345.6, ExponentSign::Always, "1.235E+4"},
                                           ExpCase{0.00005, ExponentSign::Always, "5.E-5"},
                                           ExpCase{0.00005, ExponentSign::NegativeOnly, "5.E-5"},
                                           ExpCase{500, ExponentSign::NegativeOnly, "5.E2"},
                                           ExpCase{1, ExponentSign::NegativeOnly, "1.E0"},
                                           ExpCase{-0.0000123456, ExponentSign::NegativeOnly, "-1.235E-5"},
                                           ExpCase{0, ExponentSign::NegativeOnly, "0.E0"}),
                         [](const auto& row) {
                             const bool always = row.param.sign == ExponentSign::Always;
                             return numberRowName(row.param.value) + (always ? "_sign_always" : "_sign_if_negative");
                         });

struct MonitorCase {
    double u;
    bool logarithmic;
    const char* expected;
};

class NumberTextMonitor : public ::testing::TestWithParam<MonitorCase> {};

TEST_P(NumberTextMonitor, ChoosesThePatternFromU) {
    EXPECT_EQ(formatMonitorValue(GetParam().u, GetParam().logarithmic), GetParam().expected);
}

// With logarithmic set, u is the power of ten shown: 2 gives "100." and −3 gives ".001". In these
// cases the pattern follows |u|: fixed from .0001 up to below 9999.5, the exponent pattern with a
// signed exponent at 9999.5 and above, and below .0001, zero included, the exponent pattern
// without +, so u = 0.00002 on a log axis shows 10^0.00002 as "1.E0".
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextMonitor,
                         ::testing::Values(MonitorCase{2, true, "100."}, MonitorCase{12.5, false, "12.5"},
                                           MonitorCase{49876.4, false, "4.988E+4"}, MonitorCase{9999, false, "9999."},
                                           MonitorCase{9999.5, false, "1.E+4"}, MonitorCase{0.00005, false, "5.E-5"},
                                           MonitorCase{0.0001, false, ".0001"}, MonitorCase{0, false, "0.E0"},
                                           MonitorCase{0.00002, true, "1.E0"}, MonitorCase{0.1, false, ".1"},
                                           MonitorCase{-3, true, ".001"}, MonitorCase{-20000, false, "-2.E+4"}),
                         [](const auto& row) {
                             return numberRowName(row.param.u) + (row.param.logarithmic ? "_logarithmic" : "");
                         });

class NumberTextLabelProbe : public ::testing::TestWithParam<FormatCase> {};

// A blank stands where a minus would be, so " 100" and "-100" have equal width; the number is in
// the CSV notation, as .25 and 1E+20 show.
TEST_P(NumberTextLabelProbe, WritesTheSignedProbe) { EXPECT_EQ(labelProbeText(GetParam().value), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, NumberTextLabelProbe,
                         ::testing::Values(FormatCase{1200, " 1200"}, FormatCase{-100, "-100"}, FormatCase{100, " 100"},
                                           FormatCase{0.25, " .25"}, FormatCase{0, " 0"}, FormatCase{-0.5, "-.5"},
                                           FormatCase{1e20, " 1E+20"}),
                         [](const auto& row) { return numberRowName(row.param.value); });

struct FactorCase {
    double first;
    double last;
    bool needsFactor;
};

class NumberTextCommonFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(NumberTextCommonFactor, DecidesFromTheLongerEndLabel) {
    EXPECT_EQ(labelsNeedCommonFactor(GetParam().first, GetParam().last), GetParam().needsFactor);
}

// In each case the answer is yes exactly when the longer of the two probe texts has five
// characters or more: 0 to 1200 (" 1200"), −1000 to 0 ("-1000") and 0 to .125 (" .125") need a
// factor, while −100 to 100 stays at four.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextCommonFactor,
                         ::testing::Values(FactorCase{0, 12, false}, FactorCase{0, 1200, true},
                                           FactorCase{-100, 100, false}, FactorCase{0, 1, false},
                                           FactorCase{-1000, 0, true}, FactorCase{0, 0.125, true},
                                           FactorCase{0.1, 0.25, false}),
                         [](const auto& row) {
                             return numberRowName(row.param.first) + "_to_" + numberRowName(row.param.last);
                         });

class NumberTextTickLabel : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextTickLabel, WritesShortestWithLeadingZero) {
    EXPECT_EQ(tickLabelText(GetParam().value), GetParam().expected);
}

// Unlike the CSV notation the 0 before the point is kept, and 0.1 × 3 comes out 0.3 where
// shortestDecimal writes 0.30000000000000004; E forms carry a two-digit exponent.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextTickLabel,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{0.2, "0.2"}, FormatCase{-0.75, "-0.75"},
                                           FormatCase{12, "12"}, FormatCase{0.1 * 3, "0.3"}, FormatCase{1e20, "1E+20"},
                                           FormatCase{1e-7, "1E-07"}),
                         [](const auto& row) { return numberRowName(row.param.value); });

TEST(NumberTextTickLabel, ScalesByTheCommonFactor) {
    const char* expected[] = {"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2"};
    // The value is divided by ten to the given power: 800 over 10³ gives "0.8", 1200 gives "1.2",
    // and 0.0003 over 10⁻⁴ gives "3".
    for (int j = 0; j <= 6; ++j) EXPECT_EQ(scaledTickLabelText(j * 200.0, 3), expected[j]) << j;
    EXPECT_EQ(scaledTickLabelText(0.0003, -4), "3");
    EXPECT_EQ(exponentLabelText(3), "3");
    EXPECT_EQ(exponentLabelText(-4), "-4");
    EXPECT_STREQ(kCommonFactorText, "×10");
    EXPECT_STREQ(kDecadeBaseText, "10");
}

class NumberTextShortest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberTextShortest, WritesTheShortestDecimal) {
    EXPECT_EQ(shortestDecimal(GetParam().value), GetParam().expected);
}

// Fewest digits that read back to the same double, so 0.1 + 0.2 keeps all 17; −0 writes as 0.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextShortest,
                         ::testing::Values(FormatCase{2, "2"}, FormatCase{2.5, "2.5"}, FormatCase{0.1, "0.1"},
                                           FormatCase{-0.0, "0"}, FormatCase{0.1 + 0.2, "0.30000000000000004"},
                                           FormatCase{1e20, "1E+20"}, FormatCase{150, "150"}),
                         [](const auto& row) { return numberRowName(row.param.value); });

struct RoundCase {
    double value;
    std::int32_t expected32;
    std::int16_t expected16;
};

class NumberTextRound : public ::testing::TestWithParam<RoundCase> {};

// Halves go to the even neighbour in both directions (2.5 gives 2, −2.5 gives −2, 3.5 gives 4);
// out-of-range values and infinities clamp to the type's limits and NaN gives 0.
TEST_P(NumberTextRound, RoundsHalvesToEvenAndSaturates) {
    EXPECT_EQ(roundHalfEven(GetParam().value), GetParam().expected32) << GetParam().value;
    EXPECT_EQ(roundHalfEven16(GetParam().value), GetParam().expected16) << GetParam().value;
}

// 0.49999999999999994 is the largest double below one half; plus 0.5 it rounds to 1.0 in double
// arithmetic, yet it must give 0. 2147483646.5 is a half that fits 32 bits and goes to the even
// 2147483646, while the 16-bit result clamps to 32767.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextRound,
                         ::testing::Values(RoundCase{0.5, 0, 0}, RoundCase{1.5, 2, 2}, RoundCase{2.5, 2, 2},
                                           RoundCase{3.5, 4, 4}, RoundCase{-0.5, 0, 0}, RoundCase{-1.5, -2, -2},
                                           RoundCase{-2.5, -2, -2}, RoundCase{2.4999, 2, 2}, RoundCase{2.5001, 3, 3},
                                           RoundCase{0.49999999999999994, 0, 0}, RoundCase{-0.49999999999999994, 0, 0},
                                           RoundCase{-2.6, -3, -3}, RoundCase{32767.4, 32767, 32767},
                                           RoundCase{32768, 32768, 32767}, RoundCase{-40000, -40000, -32768},
                                           RoundCase{3e9, 2147483647, 32767}, RoundCase{-3e9, -2147483647 - 1, -32768},
                                           RoundCase{kInf, 2147483647, 32767},
                                           RoundCase{-kInf, -2147483647 - 1, -32768},
                                           RoundCase{std::numeric_limits<double>::quiet_NaN(), 0, 0},
                                           RoundCase{2147483646.5, 2147483646, 32767}),
                         [](const auto& row) { return numberRowName(row.param.value); });

}  // namespace
}  // namespace kelvaro
