// The raster size limit: refused sizes are refused before anything is allocated.
#include "output/raster_limits.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvaro {
namespace {

// One width and height to test, and whether the size should be allowed.
struct SizeCase {
    const char* name;
    double width;
    double height;
    bool allowed;
};

class RasterSizeAllowed : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RasterSizeAllowed, WithinBothLimits) {
    EXPECT_EQ(rasterSizeAllowed(GetParam().width, GetParam().height), GetParam().allowed);
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A side may be at most 16384 and the area at most 134217728 pixels. 16384 × 8192 meets the area
// limit exactly, 11585² = 134212225 passes, and 12000² = 144000000 fails. Zero, negative, NaN and
// infinite sizes are all refused.
const SizeCase kCases[] = {
    {"A4Page", 794, 1123, true},
    {"OnePixel", 1, 1, true},
    {"SideAtLimit", 16384, 8192, true},
    {"PixelsAtLimit", 11585, 11585, true},
    {"SideOverLimit", 16385, 1, false},
    {"HeightOverLimit", 1, 16385, false},
    {"PixelsOverLimit", 12000, 12000, false},
    {"HugeCataloguePaper", 30240, 30240, false},
    {"Zero", 0, 100, false},
    {"Negative", 100, -5, false},
    {"NotANumber", kNan, 100, false},
    {"Infinite", 100, kInf, false},
    {"Enormous", 1e300, 1e300, false},
};
// The empty prefix gives the instantiation no name in front of the test names.
INSTANTIATE_TEST_SUITE_P(, RasterSizeAllowed, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RasterLimitText, NamesTheSizeAndTheLimits) {
    // The message quotes both limits as plain integers.
    EXPECT_EQ(rasterLimitText(30240, 30240),
              "the image of 30240 x 30240 pixels is larger than 16384 pixels a side or 134217728 pixels");
}

}  // namespace
}  // namespace kelvaro
