// Exponential and logarithmic fits: coefficients, the sign rule, the single-precision base, the
// texts and the failures.
#include "fit/exp_log_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit_test_support.h"

namespace kelvaro {
namespace {

using fittest::FitRun;
using fittest::PathStep;

const char* const kExponentialMessage =
    "これらのデータは指数関数で近似できません。\r\n（ｙ の値が正と負のデータを持つと指数関数で近似できません。）";
const char* const kLogarithmicMessage =
    "これらのデータは対数関数で近似できません。\r\n（ｘ の値に、負のデータが存在すると対数関数で近似できません。）";

TEST(ExpLogFit, BaseIsTheSinglePrecisionE) { EXPECT_EQ(kFitBaseE, 2.7182817459106445); }

TEST(ExpLogFit, ExponentialCoefficientsAndSign) {
    struct Case {
        std::vector<FitPoint> points;
        double sign;
    };
    const Case cases[] = {{{{1, 2}, {2, 4}, {3, 8}}, 1}, {{{1, -2}, {2, -4}, {3, -8}}, -1}};
    for (const Case& c : cases) {
        double c0 = 0, c1 = 0, sign = 0;
        ASSERT_TRUE(exponentialCoefficients(c.points.data(), 3, c0, c1, sign));
        EXPECT_EQ(sign, c.sign);
        // ln|y| = x ln 2, fitted with natural logarithms.
        EXPECT_NEAR(c0, 0, 1e-14);
        EXPECT_NEAR(c1, std::log(2.0), 1e-14);
    }
}

TEST(ExpLogFit, ExponentialTextUsesTheSignAndTheBaseE) {
    FitRun rising({{1, 2}, {2, 4}, {3, 8}});
    rising.run(6);
    EXPECT_EQ(rising.record.fitText, "Y=(1.E+0) * (2.E+0) ^ X\r\n\r\n1.E+0 ≦ X ≦ 3.E+0");
    EXPECT_EQ(rising.request.fitButton, FitButtonEffect::Shown);
    EXPECT_TRUE(rising.penRestored());

    // The same fit below the X axis: every drawn sample lies below the offset line y = 1000.
    FitRun falling({{1, -2}, {2, -4}, {3, -8}});
    falling.request.x.scale = 100;
    falling.request.y.scale = 100;
    falling.request.y.offset = 1000;
    falling.run(6);
    EXPECT_EQ(falling.record.fitText, "Y=(-1.E+0) * (2.E+0) ^ X\r\n\r\n1.E+0 ≦ X ≦ 3.E+0");
    const std::vector<PathStep> path = falling.path();
    // h = 0.02 added a hundred times passes 3, so the last of the 100 samples is at x = 2.98.
    ASSERT_EQ(path.size(), 100u);
    EXPECT_EQ(path.front(), (PathStep{true, 100, 1200}));
    for (const PathStep& step : path) EXPECT_GT(step.y, 1000);
    EXPECT_NEAR(path.back().y, 1000 + 100 * std::pow(2.0, 2.98), 1);
}

TEST(ExpLogFit, ExponentialPowersUseTheBaseEOfTheFit) {
    // y = e^x: the fit gives c1 = 1 in natural logarithms, but B = E^1 is written from the
    // single-precision E, and the curve is drawn with it too.
    std::vector<FitPoint> points;
    for (int x = 0; x <= 4; ++x) points.push_back({double(x), std::exp(double(x))});
    FitRun run(points);
    run.request.x.scale = 25;
    run.request.y.scale = 1e6f;
    run.run(6);
    EXPECT_EQ(run.record.fitText, "Y=(1.E+0) * (2.7183E+0) ^ X\r\n\r\n0.E+0 ≦ X ≦ 4.E+0");
    const std::vector<PathStep> path = run.path();
    // h = 0.04 added a hundred times passes 4: the last sample is at 3.96. With the exact e the
    // device y would be 6 units further up.
    ASSERT_EQ(path.size(), 100u);
    EXPECT_EQ(path.back().x, 99);
    EXPECT_NEAR(path.back().y, -std::pow(kFitBaseE, 3.96) * 1e6, 1);
    EXPECT_GT(std::fabs(path.back().y + std::exp(3.96) * 1e6), 5);
}

TEST(ExpLogFit, FailuresReportTheirMessageAndDrawNothing) {
    struct Case {
        const char* name;
        int style;
        std::vector<FitPoint> points;
        const char* message;
    };
    const Case cases[] = {
        {"mixed signs", 6, {{1, 3}, {2, -1}, {3, 2}}, kExponentialMessage},
        {"a zero", 6, {{1, 3}, {2, 0}, {3, 2}}, kExponentialMessage},
        {"all zero", 6, {{1, 0}, {2, 0}}, kExponentialMessage},
        {"no points", 6, {}, kExponentialMessage},
        {"one point", 6, {{1, 3}}, kExponentialMessage},
        {"x zero", 7, {{0, 1}, {1, 2}, {2, 3}}, kLogarithmicMessage},
        {"x negative", 7, {{1, 1}, {-1, 2}, {2, 3}, {3, 4}}, kLogarithmicMessage},
        {"too few points", 7, {{1, 1}, {2, 2}}, kLogarithmicMessage},
    };
    for (const Case& c : cases) {
        FitRun run(c.points);
        run.run(c.style);
        ASSERT_EQ(run.messages.size(), 1u) << c.name;
        EXPECT_EQ(run.messages[0].title, "近似エラー") << c.name;
        EXPECT_EQ(run.messages[0].text, c.message) << c.name;
        EXPECT_TRUE(run.path().empty()) << c.name;
        EXPECT_TRUE(run.penRestored()) << c.name;
        EXPECT_EQ(run.record.fitText, "before") << c.name;
        EXPECT_EQ(run.request.fitButton, FitButtonEffect::Untouched) << c.name;
    }
}

TEST(ExpLogFit, AllNegativeDataOnALogarithmicAxisFitsButDrawsNothing) {
    FitRun run({{1, -2}, {2, -4}, {3, -8}});
    run.request.y.isLog = true;
    run.run(6);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(run.path().empty());
    EXPECT_EQ(run.record.fitText, "Y=(-1.E+0) * (2.E+0) ^ X\r\n\r\n1.E+0 ≦ X ≦ 3.E+0");
    EXPECT_EQ(run.request.fitButton, FitButtonEffect::Shown);
}

TEST(ExpLogFit, LogarithmicFitOfTheSquaredLogarithm) {
    const double e = std::exp(1.0);
    const std::vector<FitPoint> points{{1, 0}, {e, 1}, {e * e, 4}};
    std::array<double, 3> c{};
    ASSERT_TRUE(logarithmicCoefficients(points.data(), 3, c));
    EXPECT_NEAR(c[0], 0, 1e-12);
    EXPECT_NEAR(c[1], 0, 1e-12);
    EXPECT_NEAR(c[2], 1, 1e-12);

    // A fit with exact text: y = 3 + 2 ln x - 0.5 (ln x)^2 at x = 1, 2, 4, 8 (ln x = k ln 2).
    std::vector<FitPoint> exact;
    for (double x : {1.0, 2.0, 4.0, 8.0}) {
        const double lx = std::log(x);
        exact.push_back({x, 3 + 2 * lx - 0.5 * lx * lx});
    }
    FitRun run(exact);
    run.request.x.scale = 100;
    run.request.y.scale = 100;
    run.request.y.offset = 1000;
    run.run(7);
    EXPECT_EQ(run.record.fitText,
              "Y=(-5.E-1) * (LogX) ^ 2 + (2.E+0) * (LogX) + (3.E+0)\r\n（対数の底はe=2.7182818..です。）\r\n"
              "1.E+0 ≦ X ≦ 8.E+0");
    const std::vector<PathStep> path = run.path();
    ASSERT_GE(path.size(), 100u);
    EXPECT_EQ(path.front(), (PathStep{true, 100, 700}));
    EXPECT_TRUE(run.penRestored());
}

}  // namespace
}  // namespace kelvaro
