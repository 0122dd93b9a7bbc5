// Fits of real measured data against an independent least-squares computation.
//
// Data: petal length (x) and petal width (y) of the 150 iris flowers measured by E. Anderson
// (1935), tests/data/iris_petals.csv. The reference coefficients came from numpy 1.24 on the same
// file, by SVD least squares rather than normal equations:
//   numpy.polyfit(x, y, order)[::-1]           for orders 1, 2, 3
//   numpy.polyfit(x, numpy.log(y), 1)[::-1]    for the exponential fit's c0, c1
//   numpy.polyfit(numpy.log(x), y, 2)[::-1]    for the logarithmic fit's c0, c1, c2
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "fit/exp_log_fit.h"
#include "fit/polynomial_fit.h"
#include "fit_test_support.h"
#include "iris_petals.h"

namespace kelvaro {
namespace {

// Normal equations lose a few digits against SVD; far more than the texts' four decimals keep.
constexpr double kRelativeTolerance = 1e-9;

void expectClose(double got, double reference, const char* what) {
    EXPECT_NEAR(got, reference, kRelativeTolerance * std::fabs(reference)) << what;
}

TEST(FitReference, PolynomialsMatchNumpyPolyfit) {
    const std::vector<FitPoint> points = irisPetals();
    ASSERT_EQ(points.size(), 150u);
    const std::vector<std::vector<double>> reference = {
        {-0.3630755213190293, 0.41575541635241114},
        {-0.3867810312356536, 0.4338334945429673, -0.002568924187586965},
        {0.6280339907434639, -0.6609206691517138, 0.3085532763987258, -0.02610327236145354},
    };
    for (int order = 1; order <= 3; ++order) {
        std::array<double, 4> c{};
        ASSERT_TRUE(polynomialCoefficients(points.data(), 150, order, c)) << "order " << order;
        for (int k = 0; k <= order; ++k)
            expectClose(c[std::size_t(k)], reference[std::size_t(order - 1)][std::size_t(k)], "coefficient");
    }
}

TEST(FitReference, ExponentialAndLogarithmicMatchNumpyOnTheLinearisedData) {
    const std::vector<FitPoint> points = irisPetals();
    double c0 = 0, c1 = 0, sign = 0;
    ASSERT_TRUE(exponentialCoefficients(points.data(), 150, c0, c1, sign));
    EXPECT_EQ(sign, 1);
    expectClose(c0, -2.1537560326778156, "exponential c0");
    expectClose(c1, 0.5272574178160419, "exponential c1");

    std::array<double, 3> c{};
    ASSERT_TRUE(logarithmicCoefficients(points.data(), 150, c));
    expectClose(c[0], 0.219537001304114, "logarithmic c0");
    expectClose(c[1], -0.23229268343905923, "logarithmic c1");
    expectClose(c[2], 0.7255414489862736, "logarithmic c2");
}

TEST(FitReference, CubicTextOfTheMeasuredData) {
    fittest::FitRun run(irisPetals());
    run.run(5);
    // Reference to four decimals; the range is that of the first (1.4) and the last flower (5.1).
    EXPECT_EQ(run.record.fitText,
              "Y=(-2.6103E-2)*X*X*X + (3.0855E-1)*X*X + (-6.6092E-1)*X + (6.2803E-1)\r\n\r\n1.4E+0 ≦ X ≦ 5.1E+0");
}

}  // namespace
}  // namespace kelvaro
