// The fits' 95 % confidence bands against numpy's least squares (the references below) and the
// straight line's closed form: the band's half-width and centre at three X values of the curve.
#include "fit/confidence_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit/exp_log_fit.h"
#include "fit/series_fit.h"

namespace kelvaro {
namespace {

// x = 1..12, y = 3 e^(0.2x) (1 + 0.05 sin 2.3x): positive, so every fit takes it.
std::vector<FitPoint> growthPoints() {
    std::vector<FitPoint> points;
    for (int i = 1; i <= 12; ++i) {
        const double x = i;
        points.push_back(FitPoint{x, 3 * std::exp(0.2 * x) * (1 + 0.05 * std::sin(2.3 * x))});
    }
    return points;
}

struct Reference {
    double value;      // the fitted value, in the fitted space
    double halfWidth;  // t(0.975, dof) x its standard error
};

struct BandCase {
    const char* name;
    LineStyle style;
    const char* formula;  // the formula fit's model
    bool lnSpace;         // the band was worked out for ln Y
    // numpy (lstsq, s² (AᵀA)⁻¹, t from the table of t(0.975, dof)) at samples 0, 37 and 100,
    // x = 1 + k * 0.11.
    Reference at[3];
    double tolerance;  // relative
};

class ConfidenceBandTable : public ::testing::TestWithParam<BandCase> {};

TEST_P(ConfidenceBandTable, HalfWidthAndCentreAgreeWithNumpy) {
    const BandCase& c = GetParam();
    const std::vector<FitPoint> points = growthPoints();
    const UserFitModel model{c.formula, {}};
    const FitCurve curve =
        fitSeriesCurve(c.style, points.data(), static_cast<int>(points.size()), false, false, &model, true);
    ASSERT_TRUE(curve.complete) << curve.failureText;
    ASSERT_EQ(curve.bandLower.size(), 101u);
    ASSERT_EQ(curve.bandUpper.size(), 101u);
    const int samples[3] = {0, 37, 100};
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(samples[k]);
        EXPECT_NEAR(curve.bandLower[i].x, 1 + samples[k] * 0.11, 1e-12);
        EXPECT_EQ(curve.bandLower[i].x, curve.bandUpper[i].x);
        double low = curve.bandLower[i].y;
        double high = curve.bandUpper[i].y;
        if (c.lnSpace) {
            // The exponential fit's curve takes its powers of kFitBaseE; so does its band.
            low = std::log(low) / std::log(kFitBaseE);
            high = std::log(high) / std::log(kFitBaseE);
        }
        const Reference& r = c.at[k];
        EXPECT_NEAR((high - low) / 2, r.halfWidth, r.halfWidth * c.tolerance) << "sample " << samples[k];
        EXPECT_NEAR((high + low) / 2, r.value, std::fabs(r.value) * c.tolerance + 1e-12) << "sample " << samples[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fits, ConfidenceBandTable,
    ::testing::Values(BandCase{"Linear",
                               LineStyle::LinearFit,
                               "",
                               false,
                               {{-0.1986023738122884, 3.756815699910018},
                                {10.233117360752273, 2.1617343919641545},
                                {27.995234746632473, 3.7568156999100175}},
                               1e-9},
                      BandCase{"Quadratic",
                               LineStyle::QuadraticFit,
                               "",
                               false,
                               {{4.5257728207851518, 1.5551724856759608},
                                {7.6892302934693557, 0.86886996098229319},
                                {32.719609941229876, 1.5551724856759641}},
                               1e-9},
                      BandCase{"Cubic",
                               LineStyle::CubicFit,
                               "",
                               false,
                               {{3.5142854058065582, 1.2180937951460107},
                                {8.2504176721234259, 0.67922896332888172},
                                {33.731097356208366, 1.2180937951460171}},
                               1e-8},
                      BandCase{"Logarithmic",
                               LineStyle::LogarithmicFit,
                               "",
                               false,
                               {{5.902349302172218, 6.2682544693928808},
                                {8.7108392947305546, 2.7616977854057407},
                                {28.632546251967305, 3.863377586284328}},
                               1e-9},
                      BandCase{"ExponentialInLnSpace",
                               LineStyle::ExponentialFit,
                               "",
                               true,
                               {{1.2980898762385076, 0.046606941395545123},
                                {2.1142072719341716, 0.026818411167047911},
                                {3.5038125673078695, 0.046606941395545116}},
                               1e-6},
                      // The formula fit's band comes from GSL's solution and a numerical gradient: a formula
                      // linear in its parameters must give the quadratic's band.
                      BandCase{"FormulaLinearInParameters",
                               LineStyle::FormulaFit,
                               "a + b*x + c*x^2",
                               false,
                               {{4.5257728207851518, 1.5551724856759608},
                                {7.6892302934693557, 0.86886996098229319},
                                {32.719609941229876, 1.5551724856759641}},
                               1e-6}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// The straight line's band in closed form: t(0.975, n - 2) s sqrt(1/n + (x - mean)² / Sxx).
TEST(ConfidenceBand, StraightLineClosedForm) {
    const std::vector<FitPoint> points = {{0, 1.1}, {1, 2.9}, {2, 5.2}, {3, 6.8}, {4, 9.3}, {5, 10.9}, {6, 13.2}};
    const int n = static_cast<int>(points.size());
    double mean = 0;
    for (const FitPoint& p : points) mean += p.x;
    mean /= n;
    double sxx = 0, sxy = 0, my = 0;
    for (const FitPoint& p : points) my += p.y / n;
    for (const FitPoint& p : points) {
        sxx += (p.x - mean) * (p.x - mean);
        sxy += (p.x - mean) * (p.y - my);
    }
    const double slope = sxy / sxx;
    const double intercept = my - slope * mean;
    double rss = 0;
    for (const FitPoint& p : points) rss += std::pow(p.y - intercept - slope * p.x, 2);
    const double s = std::sqrt(rss / (n - 2));
    const double t5 = 2.5705818366147395;  // t(0.975, 5)

    const FitCurve curve = fitSeriesCurve(LineStyle::LinearFit, points.data(), n, false, false, nullptr, true);
    ASSERT_EQ(curve.bandUpper.size(), curve.path.size());
    for (std::size_t i = 0; i < curve.path.size(); i += 10) {
        const double x = curve.path[i].x;
        const double expected = t5 * s * std::sqrt(1.0 / n + (x - mean) * (x - mean) / sxx);
        EXPECT_NEAR(curve.bandUpper[i].y - curve.path[i].y, expected, 1e-9) << "x " << x;
        EXPECT_NEAR(curve.path[i].y - curve.bandLower[i].y, expected, 1e-9) << "x " << x;
    }
}

struct NoBandCase {
    const char* name;
    LineStyle style;
    std::vector<FitPoint> points;
    bool withBand;
};

class NoBandTable : public ::testing::TestWithParam<NoBandCase> {};

// No band where it is not asked for, for the spline, or where the fit has no degrees of freedom.
TEST_P(NoBandTable, DrawsNoBand) {
    const NoBandCase& c = GetParam();
    const FitCurve curve =
        fitSeriesCurve(c.style, c.points.data(), static_cast<int>(c.points.size()), false, false, nullptr, c.withBand);
    EXPECT_TRUE(curve.bandLower.empty());
    EXPECT_TRUE(curve.bandUpper.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoBandTable,
    ::testing::Values(NoBandCase{"NotAsked", LineStyle::LinearFit, {{0, 1}, {1, 3}, {2, 4}, {3, 7}}, false},
                      NoBandCase{"Spline", LineStyle::Spline, {{0, 1}, {1, 3}, {2, 4}, {3, 7}}, true},
                      NoBandCase{"TwoPointsOnALine", LineStyle::LinearFit, {{0, 1}, {1, 3}}, true},
                      NoBandCase{"ThreePointsOnAQuadratic", LineStyle::QuadraticFit, {{0, 1}, {1, 3}, {2, 4}}, true}),
    [](const ::testing::TestParamInfo<NoBandCase>& info) { return std::string(info.param.name); });

// On a logarithmic Y axis the band's lines are the decimal logarithms of the bounds.
TEST(ConfidenceBand, LogarithmicAxisTakesTheBoundsLogarithms) {
    const std::vector<FitPoint> points = growthPoints();
    const int n = static_cast<int>(points.size());
    const FitCurve linear = fitSeriesCurve(LineStyle::QuadraticFit, points.data(), n, false, false, nullptr, true);
    const FitCurve logY = fitSeriesCurve(LineStyle::QuadraticFit, points.data(), n, false, true, nullptr, true);
    ASSERT_EQ(linear.bandUpper.size(), logY.bandUpper.size());
    for (std::size_t i = 0; i < linear.bandUpper.size(); i += 25) {
        EXPECT_DOUBLE_EQ(logY.bandUpper[i].y, std::log10(linear.bandUpper[i].y));
        EXPECT_DOUBLE_EQ(logY.bandLower[i].y, std::log10(linear.bandLower[i].y));
    }
}

}  // namespace
}  // namespace kelvaro
