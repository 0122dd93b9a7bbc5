// The converter's table: X spacing, values against the C library, Null cells,
// limits and faults.
#include "formula/formula_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kelvaro {
namespace {

// This value is used to build the ends of the 0..2π range. The expected X of the last sine row is
// this same 2 * kPi, so the end can be compared exactly.
constexpr double kPi = 3.14159265358979323846;

// The x and y fields compute the expected table from the row index and the produced X. A relative
// tolerance of 0 asks for bit-for-bit equality with the C library result.
struct TableCase {
    const char* name;
    XRange range;
    std::vector<std::string> formulas;
    std::size_t rows;
    std::function<double(std::size_t)> x;  // expected X of row i
    std::function<double(double)> y;       // expected y of the first series; NaN for Null
    double relative;                       // 0: bit for bit
};

class FormulaTableValues : public ::testing::TestWithParam<TableCase> {};

// X is compared exactly row by row. The expected Y is computed from the X the run produced, so a Y
// mismatch points at the formula value and not at the spacing.
TEST_P(FormulaTableValues, AgreeWithTheLibrary) {
    const TableCase& c = GetParam();
    FormulaInput input;
    input.range = c.range;
    input.formulas = c.formulas;
    const FormulaRun run = evaluateFormulas(input);
    // gtest streams the message only when the assertion fails, which happens only when a problem
    // is present.
    ASSERT_FALSE(run.problem.has_value()) << run.problem->message;
    ASSERT_EQ(run.table.x.size(), c.rows);
    ASSERT_EQ(run.table.series.size(), 1u);
    for (std::size_t i = 0; i < c.rows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(run.table.x[i], c.x(i));
        const double expected = c.y(run.table.x[i]);
        const double value = run.table.series[0][i];
        // An expected NaN stands for a Null cell. The produced value must then be NaN too,
        // whatever the tolerance.
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(value)) << value;
        else if (c.relative == 0.0) EXPECT_EQ(value, expected);
        else EXPECT_LE(std::fabs(value - expected), c.relative * std::fabs(expected)) << value << " " << expected;
    }
}

// Each case below is traced here. sin_over_a_period: X of row i is i·2π/100, with the last row
// pinned to exactly 2π. Log spacing: row i is 10^(3i/9), with the ends pinned to 1 and 1000. 1/x
// at 0 gives a Null cell rather than infinity. With a count of 0, the step decides the number of
// points: 0..1 by 0.1 gives 11 rows, and 5 down to 1 by 2 gives 5, 3, 1. Under log spacing the
// step is a factor: 1, 10, 100.
INSTANTIATE_TEST_SUITE_P(
    Acceptance, FormulaTableValues,
    ::testing::Values(TableCase{
                          "sin_over_a_period",
                          XRange{0.0, 2 * kPi, 101, 0.0, XSpacing::Linear},
                          {"sin(x)"},
                          101,
                          [](std::size_t i) { return i == 100 ? 2 * kPi : static_cast<double>(i) * (2 * kPi) / 100; },
                          [](double x) { return std::sin(x); },
                          1e-15},
                      TableCase{"square_over_log_points",
                                XRange{1.0, 1000.0, 10, 0.0, XSpacing::Logarithmic},
                                {"x^2"},
                                10,
                                [](std::size_t i) {
                                    // Only the inner rows are computed. The first and last rows
                                    // must equal the range's ends exactly.
                                    return i == 0   ? 1.0
                                           : i == 9 ? 1000.0
                                                    : std::pow(10.0, static_cast<double>(i) * 3.0 / 9);
                                },
                                [](double x) { return std::pow(x, 2.0); },
                                0.0},
                      TableCase{"reciprocal_null_at_zero",
                                XRange{-1.0, 1.0, 3, 0.0, XSpacing::Linear},
                                {"1/x"},
                                3,
                                [](std::size_t i) { return -1.0 + static_cast<double>(i); },
                                [](double x) { return x == 0.0 ? std::nan("") : 1.0 / x; },
                                0.0},
                      TableCase{"step_reaches_the_end",
                                XRange{0.0, 1.0, 0, 0.1, XSpacing::Linear},
                                {"x"},
                                11,
                                [](std::size_t i) { return static_cast<double>(i) * 0.1; },
                                [](double x) { return x; },
                                0.0},
                      TableCase{"step_downward",
                                XRange{5.0, 1.0, 0, 2.0, XSpacing::Linear},
                                {"x"},
                                3,
                                [](std::size_t i) { return 5.0 - 2.0 * static_cast<double>(i); },
                                [](double x) { return x; },
                                0.0},
                      TableCase{"factor_per_decade",
                                XRange{1.0, 100.0, 0, 10.0, XSpacing::Logarithmic},
                                {"log10(x)"},
                                3,
                                [](std::size_t i) { return std::pow(10.0, static_cast<double>(i)); },
                                [](double x) { return std::log10(x); },
                                0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Part and line say where the refusal points. Line is the 1-based input line, or 0 when the fault
// is in the range or in no single line. The message is compared as a whole text.
struct ProblemCase {
    const char* name;
    XRange range;
    std::vector<std::string> constants;
    std::vector<std::string> formulas;
    FormulaPart part;
    std::size_t line;
    const char* message;
};

class FormulaTableProblems : public ::testing::TestWithParam<ProblemCase> {};

// A refused run must also leave the table empty, so no partial table reaches the caller.
TEST_P(FormulaTableProblems, AreRefusedWithAMessage) {
    const ProblemCase& c = GetParam();
    // The aggregate order is range, constants, formulas.
    const FormulaRun run = evaluateFormulas(FormulaInput{c.range, c.constants, c.formulas});
    ASSERT_TRUE(run.problem.has_value());
    EXPECT_EQ(run.problem->part, c.part);
    EXPECT_EQ(run.problem->line, c.line);
    EXPECT_EQ(run.problem->message, c.message);
    EXPECT_TRUE(run.table.x.empty());
}

std::vector<std::string> manyFormulas(std::size_t count) { return std::vector<std::string>(count, "x"); }

INSTANTIATE_TEST_SUITE_P(
    Limits, FormulaTableProblems,
    ::testing::Values(
        ProblemCase{"syntax_error_names_its_place",
                    XRange{},
                    {},
                    {"x", "", "sin(x"},
                    FormulaPart::Formula,
                    3,
                    "式 3行目: 式の終わり: 括弧が閉じていません。"},
        ProblemCase{"constant_fault",
                    XRange{},
                    {"a = 1", "b = a +* 2"},
                    {"x"},
                    FormulaPart::Constant,
                    2,
                    "定数 2行目: 8文字目「*」: ここに演算子は置けません。"},
        ProblemCase{"more_than_3000_points",
                    XRange{0, 1, 3001, 0.0, XSpacing::Linear},
                    {},
                    {"x"},
                    FormulaPart::Range,
                    0,
                    "Ｘのデータ数は3000点までです。"},
        ProblemCase{"step_gives_too_many",
                    XRange{0, 1, 0, 1e-4, XSpacing::Linear},
                    {},
                    {"x"},
                    FormulaPart::Range,
                    0,
                    "Ｘのデータ数は3000点までです。"},
        ProblemCase{"one_point",
                    XRange{0, 1, 1, 0.0, XSpacing::Linear},
                    {},
                    {"x"},
                    FormulaPart::Range,
                    0,
                    "Ｘのデータ数が2点に足りません。"},
        ProblemCase{"log_of_zero",
                    XRange{0, 1, 10, 0.0, XSpacing::Logarithmic},
                    {},
                    {"x"},
                    FormulaPart::Range,
                    0,
                    "対数間隔ではＸの開始値と終了値を正の数にしてください。"},
        ProblemCase{
            "more_than_99_series", XRange{}, {}, manyFormulas(100), FormulaPart::Formula, 100, "式は99個までです。"},
        ProblemCase{"no_formula", XRange{}, {}, {" "}, FormulaPart::Formula, 0, "式を入力してください。"}),
    [](const auto& info) { return std::string(info.param.name); });

// This runs both limits at once: 99 series at 3000 points. The last series uses the constant k =
// 3, so at the end X = 1 it must give exactly 3.
TEST(FormulaTable, NinetyNineSeriesAndPreviewRows) {
    FormulaInput input{XRange{0, 1, 3000, 0.0, XSpacing::Linear}, {"k = 3"}, manyFormulas(99)};
    // Index 98 is the 99th formula.
    input.formulas[98] = "k*x";
    const FormulaRun full = evaluateFormulas(input);
    ASSERT_FALSE(full.problem.has_value());
    EXPECT_EQ(full.table.series.size(), 99u);
    EXPECT_EQ(full.table.series[98][2999], 3.0);
    // A preview of 5 rows must match the first rows of the full run. The full run's row 4 lies at
    // 4/2999, so a preview re-spaced to 5 points over 0..1 would give a different value.
    const FormulaRun preview = evaluateFormulas(input, 5);
    ASSERT_EQ(preview.table.x.size(), 5u);
    EXPECT_EQ(preview.table.series[98][4], full.table.series[98][4]);
}

}  // namespace
}  // namespace kelvaro
