// Stepping the zoom through the zoom list, as Ctrl+wheel does.
#include <gtest/gtest.h>

#include <string>

#include "settings/page_geometry.h"

namespace kelvaro {
namespace {

// Feeds zoomListStep a zoom factor and a direction, and expects the neighbouring zoom list item's
// text, or no step when item is nullptr. The rows put 1.0 at the top and 0.1 at the bottom, with
// no step beyond either. A typed factor between items, such as 0.33, steps out to 20 or in to 50,
// and 0.502 already counts as the 50 item.
struct StepCase {
    const char* name;
    float zoom;
    bool zoomIn;
    const char* item;  // nullptr: no step
};

class ZoomStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(ZoomStepTest, StepsToTheNeighbouringItem) {
    const StepCase& c = GetParam();
    const std::optional<std::string_view> item = zoomListStep(c.zoom, c.zoomIn);
    if (!c.item) {
        // The streamed value is evaluated only when the check fails, that is when item holds a
        // value, so the dereference does not meet an empty optional.
        EXPECT_FALSE(item) << *item;
    } else {
        ASSERT_TRUE(item);
        EXPECT_EQ(*item, c.item);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ZoomStepTest,
    testing::Values(StepCase{"OutFromFull", 1.0f, false, "75"}, StepCase{"InAtFull", 1.0f, true, nullptr},
                    StepCase{"OutFromThreeQuarters", 0.75f, false, "50"},
                    StepCase{"InFromThreeQuarters", 0.75f, true, "100"}, StepCase{"OutFromFifty", 0.5f, false, "20"},
                    StepCase{"InFromTwenty", 0.2f, true, "50"}, StepCase{"OutAtTen", 0.1f, false, nullptr},
                    StepCase{"InFromTen", 0.1f, true, "20"}, StepCase{"TypedBetweenGoesOut", 0.33f, false, "20"},
                    StepCase{"TypedBetweenGoesIn", 0.33f, true, "50"},
                    StepCase{"TypedJustAboveAnItem", 0.51f, false, "50"},
                    StepCase{"FloatNoiseCountsAsTheItem", 0.502f, false, "20"}),
    [](const testing::TestParamInfo<StepCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
