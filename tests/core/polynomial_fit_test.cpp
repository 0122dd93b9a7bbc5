// Polynomial fits of order 1 to 3: coefficients, singular systems, the sampled curve, the text
// and the failure message.
#include "fit/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_test_support.h"

namespace kelvaro {
namespace {

using fittest::FitRun;
using fittest::PathStep;

// Samples f at each integer from firstX to lastX inclusive. For example, onCurve(10, 14,
// parabola10) gives (10,1), (11,2), (12,5), (13,10), (14,17).
std::vector<FitPoint> onCurve(int firstX, int lastX, double (*f)(double)) {
    std::vector<FitPoint> points;
    for (int x = firstX; x <= lastX; ++x) points.push_back({double(x), f(x)});
    return points;
}

double line2x1(double x) { return 2 * x + 1; }
// Expands to x² − 20x + 101, hence the expected coefficients {101, −20, 1}.
double parabola10(double x) { return (x - 10) * (x - 10) + 1; }
double parabola1000(double x) { return (x - 1000) * (x - 1000) + 1; }

// `c` lists coefficients from the constant term upward. An empty `c` means polynomialCoefficients
// must report failure, and `tolerance` widens for data far from x = 0.
struct CoefficientCase {
    const char* name;
    std::vector<FitPoint> points;
    int order;
    std::vector<double> c;  // c0.. ; empty: singular
    double tolerance;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const CoefficientCase& c, std::ostream* os) { *os << c.name; }

// The singular rows cover fewer points than order + 1 unknowns, x all zero, and points far from
// zero. The last kind is refused even when the points are exact, like the line of eleven points
// from 2000 and the cubic fitted to five parabola points.
const CoefficientCase kCoefficientCases[] = {
    {"LineOfThreePoints", {{1, 3}, {2, 5}, {3, 7}}, 1, {1, 2}, 1e-12},
    {"RowOrderDoesNotMatter", {{5, 11}, {1, 3}, {3, 7}}, 1, {1, 2}, 1e-12},
    {"QuadraticOfFourPoints", {{0, 1}, {1, 2}, {2, 5}, {3, 10}}, 2, {1, 0, 1}, 1e-12},
    {"QuadraticAtTen", onCurve(10, 14, parabola10), 2, {101, -20, 1}, 1e-8},
    {"CubicOfFourPoints", {{-1, -1}, {0, 0}, {1, 1}, {2, 8}}, 3, {0, 0, 0, 1}, 1e-12},
    // Second pivot about 2E-5 after equilibration: just solvable.
    {"LineOf31PointsFromYear1990", onCurve(1990, 2020, line2x1), 1, {1, 2}, 1e-7},
    // Second pivot about 2.5E-6: reported singular, although the points lie on a line.
    {"LineOf11PointsFromYear2000", onCurve(2000, 2010, line2x1), 1, {}, 0},
    {"CubicAtTen", onCurve(10, 14, parabola10), 3, {}, 0},
    {"QuadraticAtThousand", onCurve(1000, 1004, parabola1000), 2, {}, 0},
    {"QuadraticOfTwoPoints", {{1, 1}, {2, 4}}, 2, {}, 0},
    {"CubicOfThreePoints", {{1, 1}, {2, 8}, {3, 27}}, 3, {}, 0},
    {"LineOfOnePoint", {{2, 3}}, 1, {}, 0},
    {"LineWithAllXZero", {{0, 1}, {0, 2}, {0, 3}}, 1, {}, 0},
};

class PolynomialFitCoefficients : public ::testing::TestWithParam<CoefficientCase> {};

// Success must match whether coefficients were expected, and only then is each coefficient
// compared within the case's tolerance.
TEST_P(PolynomialFitCoefficients, MatchTheLeastSquaresPolynomial) {
    const CoefficientCase& c = GetParam();
    // Four slots hold up to the cubic's c0..c3; they start at zero.
    std::array<double, 4> got{};
    const bool solved = polynomialCoefficients(c.points.data(), int(c.points.size()), c.order, got);
    ASSERT_EQ(solved, !c.c.empty());
    for (std::size_t k = 0; k < c.c.size(); ++k) EXPECT_NEAR(got[k], c.c[k], c.tolerance) << "c" << k;
}

INSTANTIATE_TEST_SUITE_P(PolynomialFit, PolynomialFitCoefficients, ::testing::ValuesIn(kCoefficientCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Style 3 fits a line. The device x is offset + scale·x, and the device y is offset − scale·y, so
// y grows upward.
TEST(PolynomialFit, LineDrawsOneHundredAndOneSamplesAndStoresItsText) {
    std::vector<FitPoint> points;
    for (int x = 0; x <= 100; x += 10) points.push_back({double(x), 2.0 * x + 1});
    FitRun run(points);
    run.record.pattern = LinePattern::Dash;
    run.record.lineWidth = 25;
    run.record.color = 4;
    run.request.x.scale = 10;
    run.request.x.offset = 500;
    run.request.y.scale = 5;
    run.request.y.offset = 3000;
    run.run(3);

    const std::vector<PathStep> path = run.path();
    // Sample k lies at x = k across the range 0..100. For example, k = 3 gives device (530, 3000 −
    // 5·7 = 2965). Only the first step is a move.
    ASSERT_EQ(path.size(), 101u);
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathStep expected{k == 0, int(500 + 10 * k), int(3000 - 5 * (2 * k + 1))};
        ASSERT_EQ(path[k], expected) << "sample " << k;
    }
    // The last object recorded is the curve's pen, and colour index 4 is expected to come out red.
    const GdiObject& pen = run.surface->recording().objects.back();
    EXPECT_EQ(pen.pen.style, PenStyle::Dash);
    EXPECT_EQ(pen.pen.width, 25);
    EXPECT_EQ(pen.pen.color, rgbColor(255, 0, 0));
    EXPECT_TRUE(run.penRestored());
    EXPECT_TRUE(run.messages.empty());
    // The text gives each coefficient as a mantissa with an exponent, highest power first, then a
    // blank line and the X range, joined by CR LF.
    EXPECT_EQ(run.record.fitText, "Y=(2.E+0)*X + (1.E+0)\r\n\r\n0.E+0 ≦ X ≦ 1.E+2");
    EXPECT_EQ(run.request.fitButton, FitButtonEffect::Shown);
}

TEST(PolynomialFit, TextsOfTheThreeOrders) {
    struct TextCase {
        int style;
        std::vector<FitPoint> points;
        const char* text;
    };
    // Styles 3, 4 and 5 give orders 1, 2 and 3. The cubic case passes exactly through its four
    // points: at x = 2, 8 + 1 − 0.5 + 0.5 = 9.
    const TextCase cases[] = {
        {3, {{1, 3}, {2, 5}, {3, 7}}, "Y=(2.E+0)*X + (1.E+0)\r\n\r\n1.E+0 ≦ X ≦ 3.E+0"},
        {4, onCurve(10, 14, parabola10), "Y=(1.E+0)*X*X + (-2.E+1)*X + (1.01E+2)\r\n\r\n1.E+1 ≦ X ≦ 1.4E+1"},
        {5,
         {{-1, 0}, {0, 0.5}, {1, 1.5}, {2, 9}},
         "Y=(1.E+0)*X*X*X + (2.5E-1)*X*X + (-2.5E-1)*X + (5.E-1)\r\n\r\n-1.E+0 ≦ X ≦ 2.E+0"},
    };
    for (const TextCase& c : cases) {
        FitRun run(c.points);
        run.run(c.style);
        EXPECT_EQ(run.record.fitText, c.text) << "style " << c.style;
    }
}

// The range runs between the first point's x (5) and the last point's x (3), listed low to high;
// the point at x = 1 lies outside it. The last sample may stop just short of x = 5, so device x
// 498..500 is accepted.
TEST(PolynomialFit, RangeIsThatOfTheFirstAndLastPoint) {
    FitRun run({{5, 11}, {1, 3}, {3, 7}});
    run.request.x.scale = 100;
    run.run(3);
    const std::vector<PathStep> path = run.path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front().x, 300);
    EXPECT_GE(path.back().x, 498);
    EXPECT_LE(path.back().x, 500);
    EXPECT_EQ(run.record.fitText, "Y=(2.E+0)*X + (1.E+0)\r\n\r\n3.E+0 ≦ X ≦ 5.E+0");
}

// The first and last x are both 1, so the curve is a single move to device (100, 1000 − 100·3 =
// 700).
TEST(PolynomialFit, SameFirstAndLastXDrawsTheOneSample) {
    FitRun run({{1, 3}, {2, 5}, {3, 7}, {1, 3}});
    run.request.x.scale = 100;
    run.request.y.scale = 100;
    run.request.y.offset = 1000;
    run.run(3);
    EXPECT_EQ(run.path(), (std::vector<PathStep>{{true, 100, 700}}));
    EXPECT_EQ(run.record.fitText, "Y=(2.E+0)*X + (1.E+0)\r\n\r\n1.E+0 ≦ X ≦ 1.E+0");
}

// A refused fit shows one warning worded for its order. It draws nothing, restores the pen, and
// leaves both the fit text and the button as they were. An empty series fails the same way as a
// singular one.
TEST(PolynomialFit, SingularAndEmptySeriesReportTheMessageOfTheirOrder) {
    struct FailureCase {
        int style;
        std::vector<FitPoint> points;
        const char* message;
    };
    const FailureCase cases[] = {
        {3, onCurve(2000, 2010, line2x1), "１次関数で、近似中にエラーが発生しました。他の近似で試してください。"},
        {3, {}, "１次関数で、近似中にエラーが発生しました。他の近似で試してください。"},
        {4, {{1, 1}, {2, 4}}, "２次関数で、近似中にエラーが発生しました。他の近似で試してください。"},
        {5, onCurve(10, 14, parabola10), "３次関数で、近似中にエラーが発生しました。他の近似で試してください。"},
    };
    for (const FailureCase& c : cases) {
        FitRun run(c.points);
        run.run(c.style);
        ASSERT_EQ(run.messages.size(), 1u) << "style " << c.style;
        EXPECT_EQ(run.messages[0].title, "近似エラー");
        EXPECT_EQ(run.messages[0].text, c.message);
        EXPECT_EQ(run.messages[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(run.path().empty());
        EXPECT_TRUE(run.penRestored());
        EXPECT_EQ(run.record.fitText, "before") << "a failed fit leaves the text alone";
        EXPECT_EQ(run.request.fitButton, FitButtonEffect::Untouched);
    }
}

// Over 0..10 the samples fall 0.1 apart, so about 50 lie at x > 5. The first drawn sample is a
// move even though earlier samples were skipped, and every later one joins the line.
TEST(PolynomialFit, LogarithmicAxesSkipSamplesWithoutBreakingTheLine) {
    // y = x - 5 on x = 0..10: on a logarithmic Y axis only the samples above x = 5 are drawn.
    FitRun logY(onCurve(0, 10, [](double x) { return x - 5; }));
    logY.request.x.scale = 100;
    logY.request.y.isLog = true;
    logY.run(3);
    std::vector<PathStep> path = logY.path();
    ASSERT_GE(path.size(), 49u);
    EXPECT_LE(path.size(), 50u);
    EXPECT_TRUE(path[0].move);
    EXPECT_GT(path[0].x, 500);
    for (std::size_t k = 1; k < path.size(); ++k) EXPECT_FALSE(path[k].move);
    // At x = 10, log10(10 − 5) ≈ 0.699 rounds to device y −1 with the default scale.
    EXPECT_EQ(path.back().y, -1) << "log10(5) rounded";
    EXPECT_FALSE(logY.record.fitText.empty());

    // x = -5..5 on a logarithmic X axis: the samples at x <= 0 are skipped.
    FitRun logX(onCurve(-5, 5, line2x1));
    logX.request.x.scale = 1000;
    logX.request.x.isLog = true;
    logX.run(3);
    path = logX.path();
    ASSERT_GE(path.size(), 49u);
    EXPECT_TRUE(path[0].move);
    // The last sample is x = 5: log10(5)·1000 ≈ 698.97 rounds to 699, and y = 11 gives device y
    // −11.
    EXPECT_EQ(path.back(), (PathStep{false, 699, -11}));
}

// The line is y = 1E7 x, so the device y is −1E8 x. That stays within the 32-bit range only while
// x ≤ 21.47, so the samples at x = 0..21 are drawn. The fit then fails as a whole: a message, the
// text unchanged, and the pen restored.
TEST(PolynomialFit, DeviceCoordinateBeyond32BitsEndsTheFitAfterTheSamplesBeforeIt) {
    // The line rises to 1E9; at a Y scale of 10 the device y leaves the 32-bit range mid-curve.
    FitRun run({{0, 0}, {100, 1e9}});
    run.request.y.scale = 10;
    run.run(3);
    const std::vector<PathStep> path = run.path();
    // y = 1E7 x: the device y -1E8 x fits down to x = 21.47..., so the samples 0..21 are drawn.
    EXPECT_EQ(path.size(), 22u);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, "１次関数で、近似中にエラーが発生しました。他の近似で試してください。");
    EXPECT_EQ(run.record.fitText, "before");
    EXPECT_TRUE(run.penRestored());
}

}  // namespace
}  // namespace kelvaro
