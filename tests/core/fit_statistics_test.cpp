// Statistics of the built-in fits against independent computations.
//
// Iris rows: petal length (x) and width (y) of tests/data/iris_petals.csv; references from numpy
// 1.24, numpy.linalg.lstsq on the design matrix of each fit in its fitted space (1, x, x², x³;
// 1, x against ln y; 1, ln x, (ln x)² against y), covariance s²·inv(AᵀA), s² = rss / (n - p),
// R² = 1 - rss / Σ(t - mean t)², adjusted R² = 1 - (1 - R²)(n - 1)/(n - p).
// Norris row: the certified values of the NIST Statistical Reference Dataset (nist_norris.txt).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "fit/series_fit.h"
#include "nist_data.h"
#include "iris_petals.h"

namespace kelvaro {
namespace {

struct StatisticsCase {
    const char* name;
    const char* data;
    LineStyle style;
    std::vector<double> values;
    std::vector<double> stdErrors;
    // R², adjusted R² (NaN: not checked), rss (NaN: not checked), residual standard deviation.
    std::array<double, 4> summary;
    double relative;  // tolerance, relative
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const StatisticsCase kCases[] = {
    {"Line",
     "iris",
     LineStyle::LinearFit,
     {-0.36307552131903015, 0.41575541635241164},
     {0.039761989873096357, 0.0095824357907662652},
     {0.92710983899049271, 0.9266173379025906, 6.3100963792489759, 0.20648434891360862},
     1e-9},
    {"Quadratic",
     "iris",
     LineStyle::QuadraticFit,
     {-0.38678103123565755, 0.43383349454296927, -0.0025689241875871405},
     {0.079882663208636157, 0.053652107717299488, 0.0075007241795793482},
     {0.92716795574448363, 0.92617704357774189, 6.3050652157304299, 0.2071028732466301},
     1e-9},
    {"Cubic",
     "iris",
     LineStyle::CubicFit,
     {0.62803399074346189, -0.66092066915171621, 0.30855327639872732, -0.026103272361453822},
     {0.24655730968793116, 0.25823599704535605, 0.072309431767475119, 0.006037585585061774},
     {0.93543428025525055, 0.93410758738378308, 5.589450053921647, 0.19566273145112584},
     1e-9},
    {"ExponentialInLnY",
     "iris",
     LineStyle::ExponentialFit,
     {-2.1537560326778178, 0.52725741781604241},
     {0.061088622961479024, 0.014722045072265842},
     {0.89655072087165133, 0.89585173925591921, 14.89431186025412, 0.31723373449085507},
     1e-9},
    {"LogarithmicInLnX",
     "iris",
     LineStyle::LogarithmicFit,
     {0.21953700130411435, -0.23229268343906134, 0.72554144898627493},
     {0.06856949687887004, 0.18492959310396917, 0.091016416156803809},
     {0.92926251464050302, 0.9283000998737071, 6.1237393917392913, 0.2041031383890686},
     1e-9},
    {"NistNorris",
     "nist_norris.txt",
     LineStyle::LinearFit,
     {-0.262323073774029, 1.00211681802045},
     {0.232818234301152, 0.429796848199937E-03},
     {0.999993745883712, kNaN, kNaN, 0.884796396144373},
     1e-9},
};

class FitStatisticsTest : public ::testing::TestWithParam<StatisticsCase> {};

void expectRelative(double got, double want, double relative, const std::string& what) {
    if (std::isnan(want)) return;
    EXPECT_NEAR(got, want, relative * std::fabs(want)) << what;
}

TEST_P(FitStatisticsTest, AgreesWithReference) {
    const StatisticsCase& c = GetParam();
    const std::vector<FitPoint> points = std::string(c.data) == "iris" ? irisPetals() : nisttest::readNistData(c.data);
    ASSERT_FALSE(points.empty());
    const FitCurve curve = fitSeriesCurve(c.style, points.data(), static_cast<int>(points.size()), false, false);
    ASSERT_TRUE(curve.complete);
    ASSERT_TRUE(curve.statistics.has_value());
    const FitStatistics& s = *curve.statistics;
    EXPECT_EQ(s.n, static_cast<int>(points.size()));
    EXPECT_EQ(s.dof, s.n - static_cast<int>(c.values.size()));
    ASSERT_EQ(s.parameters.size(), c.values.size());
    for (std::size_t k = 0; k < c.values.size(); ++k) {
        expectRelative(s.parameters[k].value, c.values[k], c.relative, "value " + std::to_string(k));
        expectRelative(s.parameters[k].stdError, c.stdErrors[k], c.relative, "stdError " + std::to_string(k));
    }
    expectRelative(s.rSquared, c.summary[0], c.relative, "R²");
    expectRelative(s.adjustedRSquared, c.summary[1], c.relative, "adjusted R²");
    expectRelative(s.rss, c.summary[2], c.relative, "rss");
    expectRelative(s.residualStdDev, c.summary[3], c.relative, "residual sd");
}

INSTANTIATE_TEST_SUITE_P(FitStatistics, FitStatisticsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DegenerateCase {
    const char* name;
    std::vector<FitPoint> points;
    LineStyle style;
    int dof;
};

// No degrees of freedom left: the coefficients are there, their errors and s are not numbers.
const DegenerateCase kDegenerate[] = {
    {"TwoPointsLine", {{1, 2}, {3, 5}}, LineStyle::LinearFit, 0},
    {"ThreePointsQuadratic", {{1, 2}, {2, 1}, {3, 5}}, LineStyle::QuadraticFit, 0},
};

class FitStatisticsDegenerateTest : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(FitStatisticsDegenerateTest, ErrorsAreNotNumbers) {
    const DegenerateCase& c = GetParam();
    const FitCurve curve = fitSeriesCurve(c.style, c.points.data(), static_cast<int>(c.points.size()), false, false);
    ASSERT_TRUE(curve.statistics.has_value());
    EXPECT_EQ(curve.statistics->dof, c.dof);
    EXPECT_TRUE(std::isnan(curve.statistics->residualStdDev));
    for (const FitParameter& p : curve.statistics->parameters) EXPECT_TRUE(std::isnan(p.stdError)) << p.name;
    EXPECT_TRUE(curve.statistics->covariance.empty());
    EXPECT_NE(statisticsText(*curve.statistics).find("標準誤差 ―"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FitStatistics, FitStatisticsDegenerateTest, ::testing::ValuesIn(kDegenerate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FitStatistics, SplineHasNone) {
    const std::vector<FitPoint> points{{1, 2}, {2, 3}, {3, 1}};
    EXPECT_FALSE(fitSeriesCurve(LineStyle::Spline, points.data(), 3, false, false).statistics.has_value());
}

TEST(FitStatistics, StudentQuantileMatchesTables) {
    // t(0.975) for 1, 10 and 34 degrees of freedom, from printed tables of Student's t (six decimals).
    EXPECT_NEAR(studentQuantile(0.975, 1), 12.706205, 1e-6);
    EXPECT_NEAR(studentQuantile(0.975, 10), 2.228139, 1e-6);
    EXPECT_NEAR(studentQuantile(0.975, 34), 2.032245, 1e-6);
    EXPECT_TRUE(std::isnan(studentQuantile(0.975, 0)));
}

}  // namespace
}  // namespace kelvaro
