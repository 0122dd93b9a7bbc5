// The normal-equation solver: solutions, pivoting, the single-precision singular threshold on the
// equilibrated system, and arithmetic faults.
#include "fit/normal_equations.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace kelvaro {
namespace {

struct SolverCase {
    const char* name;
    std::vector<std::vector<double>> rows;  // N rows of N + 1 entries
    bool singular;
    std::vector<double> solution;  // when not singular
};

NormalMatrix matrixOf(const std::vector<std::vector<double>>& rows) {
    NormalMatrix m;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < rows[r].size(); ++k) m.entry[r + 1][k + 1] = rows[r][k];
    return m;
}

// The next single-precision value above 1.0E-5, as a double.
const double kAboveThreshold = static_cast<double>(std::nextafter(1.0E-5f, 1.0f));

const SolverCase kSolverCases[] = {
    {"LineThroughThreePoints", {{3, 6, 15}, {6, 14, 34}}, false, {1, 2}},
    {"ZeroOnTheDiagonalSwapsRows", {{0, 1, 2}, {1, 0, 3}}, false, {3, 2}},
    // The second elimination step takes its pivot from the third column, then a lower row.
    {"ColumnAndRowSwapsUndone", {{5, 3, -1, 3}, {7, 5, 1, 2}, {3, 1, 4, 1}}, false, {39.0 / 28, -41.0 / 28, -3.0 / 7}},
    {"QuadraticThroughFourPoints", {{4, 6, 14, 18}, {6, 14, 36, 42}, {14, 36, 98, 112}}, false, {1, 0, 1}},
    {"DependentRows", {{1, 2, 3}, {2, 4, 6}}, true, {}},
    // The second row is divided by the 1000 carried down from the first, so its pivot falls to
    // 1E-6; divided by its own largest entry the system would be solvable.
    {"RowScaleCarriedDown", {{1000, 1000, 0}, {0.001, 0.002, 0.001}}, true, {}},
    // The second pivot is exactly d; the test is "at most 1.0E-5" taken in single precision.
    {"PivotAtThreshold", {{1, 1, 1}, {1, 1 - static_cast<double>(1.0E-5f), 1}}, true, {}},
    {"PivotOneStepAboveThreshold", {{1, 1, 1}, {1, 1 - kAboveThreshold, 1}}, false, {1, 0}},
};

void PrintTo(const SolverCase& c, std::ostream* os) { *os << c.name; }

class NormalEquationsCases : public ::testing::TestWithParam<SolverCase> {};

TEST_P(NormalEquationsCases, SolvesOrReportsSingular) {
    const SolverCase& c = GetParam();
    NormalMatrix m = matrixOf(c.rows);
    const auto n = static_cast<std::int16_t>(c.rows.size());
    std::int16_t singular = 0;
    ASSERT_TRUE(solveNormalEquations(m, n, singular));
    EXPECT_EQ(singular, c.singular ? -1 : 0);
    if (c.singular) return;
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(m.entry[k][n + 1], c.solution[static_cast<std::size_t>(k - 1)], 1e-12) << "c" << k - 1;
}

INSTANTIATE_TEST_SUITE_P(NormalEquations, NormalEquationsCases, ::testing::ValuesIn(kSolverCases),
                         [](const ::testing::TestParamInfo<SolverCase>& row) { return std::string(row.param.name); });

TEST(NormalEquations, ArithmeticFaultsAreReportedNotSolved) {
    // No points: every entry 0, the row scaling divides by zero.
    NormalMatrix empty;
    std::int16_t singular = 0;
    EXPECT_FALSE(solveNormalEquations(empty, 2, singular));
    // All x equal to 0: the x column is zero throughout.
    NormalMatrix zeroColumn = matrixOf({{3, 0, 6}, {0, 0, 0}});
    EXPECT_FALSE(solveNormalEquations(zeroColumn, 2, singular));
    NormalMatrix overflowed = matrixOf({{3, HUGE_VAL, 6}, {HUGE_VAL, 1, 0}});
    EXPECT_FALSE(solveNormalEquations(overflowed, 2, singular));
    EXPECT_EQ(singular, 0);
}

}  // namespace
}  // namespace kelvaro
