// The map of one axis: device points across and down, and the value back at a device point.
#include "settings/axis_map.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

struct MapCase {
    const char* name;
    AxisMap map;
    double value;
    double across;  // deviceX
    double down;    // deviceY
};

class AxisMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(AxisMapTest, DevicePointsAndTheValueBack) {
    const MapCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.map.deviceX(c.value), c.across);
    EXPECT_DOUBLE_EQ(c.map.deviceY(c.value), c.down);
    EXPECT_NEAR(c.map.valueAtX(c.across), c.value, 1e-9);
    EXPECT_NEAR(c.map.valueAtY(c.down), c.value, 1e-9);
    EXPECT_TRUE(c.map.laidOut());
}

INSTANTIATE_TEST_SUITE_P(
    Maps, AxisMapTest,
    ::testing::Values(
        MapCase{"Origin", {420, 1200, false}, 0, 1200, 1200}, MapCase{"TenUnits", {420, 1200, false}, 10, 5400, -3000},
        MapCase{"Negative", {100, 2890, false}, -2.5, 2640, 3140},
        // A logarithmic axis maps the exponent: 100 is 2 decades from 10^0.
        MapCase{"Decades", {1000, 1200, true}, 2, 3200, -800},
        // The float scale is widened as it is, not as the decimal reads.
        MapCase{"FloatScale", {0.1f, 0, false}, 10, 10 * static_cast<double>(0.1f), -10 * static_cast<double>(0.1f)}),
    [](const ::testing::TestParamInfo<MapCase>& row) { return std::string(row.param.name); });

TEST(AxisMapLaidOut, AnAxisNotLaidOutHasNoScale) {
    EXPECT_FALSE(AxisMap{}.laidOut());
    EXPECT_FALSE((AxisMap{0, 500, true}.laidOut()));
}

}  // namespace
}  // namespace kelvaro
