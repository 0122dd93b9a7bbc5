// The quadratic B-spline of line style 2: its path, single-precision parameter, logarithmic axes
// and failure.
#include "fit/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit_test_support.h"

namespace kelvaro {
namespace {

using fittest::FitRun;
using fittest::PathStep;

// Axis unit 100 device units, y upward from 1000.
void scaleBy100(FitRun& run) {
    // Device x is 100·X and device y is 1000 − 100·Y, so the point (0, 0) lands at (0, 1000) and
    // (1, 2) lands at (100, 800).
    run.request.x.scale = 100;
    run.request.y.scale = 100;
    run.request.y.offset = 1000;
}

// The curve first runs to the midpoint of the first pair, (0.5, 1) → (50, 900), and then takes ten
// samples of the one segment. At t = 0.5 that is X = 1, Y = 1.5 → (100, 850), short of the middle
// point's 800. A last straight line reaches (2, 0).
TEST(Spline, ThreePointsBendBelowTheMiddlePoint) {
    FitRun run({{0, 0}, {1, 2}, {2, 0}});
    scaleBy100(run);
    // A fit text set beforehand shows that drawing the spline clears it.
    run.record.fitText = "Y=(2.E+0)*X + (1.E+0)";
    run.run(2);
    // Move to (0, 0); ten samples X = t + 0.5, Y = 2 (1 - t) t + 1 for t = 0 .. 0.9; then (2, 0).
    const std::vector<PathStep> expected{
        {true, 0, 1000},   {false, 50, 900},  {false, 60, 882},  {false, 70, 868},
        {false, 80, 858},  {false, 90, 852},  {false, 100, 850}, {false, 110, 852},
        {false, 120, 858}, {false, 130, 868}, {false, 140, 882}, {false, 200, 1000},
    };
    EXPECT_EQ(run.path(), expected);
    EXPECT_TRUE(run.penRestored());
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.record.fitText, "") << "a spline empties the fit text";
    EXPECT_EQ(run.request.fitButton, FitButtonEffect::Hidden);
}

// With n points there are n − 2 segments between midpoints, ten lines each, plus the closing line:
// 10 · 10 + 1 = 101 lines after one move, 102 steps. The last point (11, 2) maps to (1100, 800).
TEST(Spline, TwelvePointsDrawOneHundredAndOneLines) {
    std::vector<FitPoint> points;
    for (int k = 0; k < 12; ++k) points.push_back({double(k), double(k % 3)});
    FitRun run(points);
    scaleBy100(run);
    run.run(2);
    const std::vector<PathStep> path = run.path();
    ASSERT_EQ(path.size(), 102u);
    EXPECT_TRUE(path.front().move);
    for (std::size_t k = 1; k < path.size(); ++k) ASSERT_FALSE(path[k].move) << k;
    EXPECT_EQ(path[1], (PathStep{false, 50, 950})) << "the midpoint of the first two points";
    EXPECT_EQ(path.back(), (PathStep{false, 1100, 800}));
}

// Below three points there is no segment: two points give one straight line, one point gives a
// line onto itself, and no points give the error message.
TEST(Spline, FewPointsAndNoPoints) {
    FitRun two({{0, 0}, {3, 1}});
    scaleBy100(two);
    two.run(2);
    EXPECT_EQ(two.path(), (std::vector<PathStep>{{true, 0, 1000}, {false, 300, 900}}));

    FitRun one({{1, 1}});
    scaleBy100(one);
    one.run(2);
    EXPECT_EQ(one.path(), (std::vector<PathStep>{{true, 100, 900}, {false, 100, 900}})) << "a line of no length";
    EXPECT_TRUE(one.messages.empty());

    FitRun none({});
    none.run(2);
    ASSERT_EQ(none.messages.size(), 1u);
    EXPECT_EQ(none.messages[0].title, "近似エラー");
    EXPECT_EQ(none.messages[0].text, "スプライン補完中にエラーが発生しました。他の近似で試してください。");
    EXPECT_TRUE(none.path().empty());
    EXPECT_TRUE(none.penRestored());
    EXPECT_EQ(none.record.fitText, "before") << "a failed spline leaves the text alone";
    EXPECT_EQ(none.request.fitButton, FitButtonEffect::Untouched);
}

// The points keep their input order. The first midpoint, between (0, 0) and (2, 0), lies at X = 1,
// and the path ends back at the third point, also at X = 1.
TEST(Spline, NeverSortsThePoints) {
    FitRun run({{0, 0}, {2, 0}, {1, 0}});
    scaleBy100(run);
    run.run(2);
    const std::vector<PathStep> path = run.path();
    ASSERT_EQ(path.size(), 12u);
    EXPECT_EQ(path[1].x, 100);
    EXPECT_EQ(path.back().x, 100) << "the curve doubles back to the last point";
}

TEST(Spline, LogarithmicAxisWeighsLogValuesAndLeavesOutPointsItCannotShow) {
    // On a logarithmic Y axis the 0 is left out; the control points are log10 10, 100, 1000.
    FitRun run({{0, 10}, {1, 0}, {2, 100}, {4, 1000}});
    scaleBy100(run);
    run.request.y.isLog = true;
    run.run(2);
    // Dropping the 0 leaves X = 0, 2, 4 with log10 values 1, 2, 3, so a linear run on exactly
    // those points must draw the same path.
    FitRun same({{0, 1}, {2, 2}, {4, 3}});
    scaleBy100(same);
    same.run(2);
    EXPECT_EQ(run.path(), same.path());
    EXPECT_TRUE(run.messages.empty());

    // Nothing a logarithmic axis can show: nothing is drawn, and there is no error either.
    FitRun hidden({{1, -1}, {2, 0}});
    hidden.request.y.isLog = true;
    hidden.run(2);
    EXPECT_TRUE(hidden.path().empty());
    EXPECT_TRUE(hidden.messages.empty());
}

TEST(Spline, CoordinatesBeyondSinglePrecisionEndInTheMessage) {
    FitRun run({{0, 0}, {1, 1e300}, {2, 0}});
    // A Y scale of 0 makes 1e300 times the scale 0, so the message comes from the value exceeding
    // single precision rather than from the device mapping.
    run.request.y.scale = 0;
    run.run(2);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.path().size(), 1u) << "the move to the first point stays";
    EXPECT_TRUE(run.penRestored());
}

}  // namespace
}  // namespace kelvaro
