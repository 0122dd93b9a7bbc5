// The curves of the fits and the spline worked out on their numbers alone, without a surface:
// the path in axis space, whether the fit completed, its text and its failure message.
#include "fit/series_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

// On log axes a path point holds the base-10 logarithms of x and y, so the expected first and last
// points are given in axis space too.
struct CurveCase {
    const char* name;
    int style;
    std::vector<FitPoint> points;
    bool xLog;
    bool yLog;
    bool complete;
    int pathSize;    // -1: not checked
    FitPoint first;  // checked when the path is not empty
    FitPoint last;
    const char* text;
    const char* failure;  // empty: no message for this style
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

const char kLineFailure[] = "１次関数で、近似中にエラーが発生しました。他の近似で試してください。";
const char kExpFailure[] =
    "これらのデータは指数関数で近似できません。\r\n（ｙ の値が正と負のデータを持つと指数関数で近似できません。）";
const char kSplineFailure[] = "スプライン補完中にエラーが発生しました。他の近似で試してください。";

// The log-Y line is y = x - 5, so samples at or below zero are dropped and the first kept one is x
// = 5.1, y = 0.1, whose log is -1; the log-log spline maps (10, 10) and (100, 1000) to (1, 1) and
// (2, 3); negative x on a log X axis leaves nothing to draw, yet the spline still counts as
// complete.
const CurveCase kCurveCases[] = {
    {"LineSampledOneHundredTimes",
     3,
     {{0, 1}, {10, 21}},
     false,
     false,
     true,
     101,
     {0, 1},
     {10, 21},
     "Y=(2.E+0)*X + (1.E+0)\r\n\r\n0.E+0 ≦ X ≦ 1.E+1",
     kLineFailure},
    {"LineOnLogYDropsSamplesNotAboveZero",
     3,
     {{0, -5}, {10, 5}},
     false,
     true,
     true,
     -1,
     {5.1, std::log10(0.1)},
     {10, std::log10(5.0)},
     "Y=(1.E+0)*X + (-5.E+0)\r\n\r\n0.E+0 ≦ X ≦ 1.E+1",
     kLineFailure},
    {"LineOfNoPointsFails", 3, {}, false, false, false, 0, {}, {}, "", kLineFailure},
    {"SingularLineFails", 3, {{2, 3}}, false, false, false, 0, {}, {}, "", kLineFailure},
    {"ExponentialOfMixedSignsFails", 6, {{0, 1}, {1, -1}, {2, 3}}, false, false, false, 0, {}, {}, "", kExpFailure},
    // h = 0.02 added up passes 2 before the 101st sample, so the last one is at 1.98.
    {"ExponentialOfGrowth",
     6,
     {{0, 1}, {1, 2.7182818}, {2, 7.3890560}},
     false,
     false,
     true,
     100,
     {0, 1},
     {1.98, 7.2427429},
     "Y=(1.E+0) * (2.7183E+0) ^ X\r\n\r\n0.E+0 ≦ X ≦ 2.E+0",
     kExpFailure},
    {"SplineOfThreePointsTenStepsBetweenTheEnds",
     2,
     {{0, 0}, {1, 2}, {2, 0}},
     false,
     false,
     true,
     12,
     {0, 0},
     {2, 0},
     "",
     kSplineFailure},
    {"SplineOnLogAxesInAxisSpace", 2, {{10, 10}, {100, 1000}}, true, true, true, 2, {1, 1}, {2, 3}, "", kSplineFailure},
    {"SplineOfPointsNoAxisShowsIsEmptyButComplete",
     2,
     {{-1, 1}, {-2, 2}},
     true,
     false,
     true,
     0,
     {},
     {},
     "",
     kSplineFailure},
    {"SplineOfNoPointsFails", 2, {}, false, false, false, 0, {}, {}, "", kSplineFailure},
    {"PolylineIsNoCurve", 1, {{0, 0}, {1, 1}}, false, false, false, 0, {}, {}, "", ""},
};

class FitCurveTest : public ::testing::TestWithParam<CurveCase> {};

// An empty case passes a null pointer rather than the empty vector's data.
TEST_P(FitCurveTest, PathTextAndFailure) {
    const CurveCase& c = GetParam();
    const FitCurve curve = fitSeriesCurve(static_cast<LineStyle>(c.style), c.points.empty() ? nullptr : c.points.data(),
                                          static_cast<int>(c.points.size()), c.xLog, c.yLog);
    EXPECT_EQ(curve.complete, c.complete);
    // Only the path's ends are compared, with a looser tolerance on the last y.
    if (c.pathSize >= 0) {
        EXPECT_EQ(curve.path.size(), static_cast<std::size_t>(c.pathSize));
    }
    if (!curve.path.empty()) {
        EXPECT_NEAR(curve.path.front().x, c.first.x, 1e-6);
        EXPECT_NEAR(curve.path.front().y, c.first.y, 1e-6);
        EXPECT_NEAR(curve.path.back().x, c.last.x, 1e-6);
        EXPECT_NEAR(curve.path.back().y, c.last.y, 1e-5);
    }
    // The failure text is compared even on success: each fitting style carries its message whether
    // or not the fit fails, and the polyline carries none.
    EXPECT_EQ(curve.text, c.text);
    EXPECT_EQ(curve.failureText, c.failure);
}

INSTANTIATE_TEST_SUITE_P(FitCurve, FitCurveTest, ::testing::ValuesIn(kCurveCases),
                         [](const ::testing::TestParamInfo<CurveCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
