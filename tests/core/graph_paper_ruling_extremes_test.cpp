// Ruling of catalogue papers with values the catalogue accepts but no sheet has: the ruled area
// saturates at the 32-bit range and the lines are drawn without overflowing arithmetic (the
// sanitizer build checks the latter).
#include "render/graph_paper_ruling.h"

#include <gtest/gtest.h>

#include <limits>

#include "paper/paper_catalogue.h"
#include "recorded_lines.h"

namespace kelvaro {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One table row: the paper record, its orientation as a raw integer cast to the enum in the test,
// and the expected ruled area.
struct ExtremeCase {
    const char* name;
    PaperRecord paper;
    std::int16_t landscape;
    RuledArea area;  // expected left, top, right, bottom
};

class ExtremeRuling : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeRuling, SaturatesAndDraws) {
    const ExtremeCase& c = GetParam();
    // Every case shares the same placement values; only the orientation varies, taken from the row
    // (0 or 1 in the table).
    RulingPlacement placement{static_cast<PaperOrientation>(c.landscape), 1.0f, 0.0f, 0.0f};
    const RuledArea a = ruledArea(c.paper, placement);
    EXPECT_EQ(a.left, c.area.left);
    EXPECT_EQ(a.top, c.area.top);
    EXPECT_EQ(a.right, c.area.right);
    EXPECT_EQ(a.bottom, c.area.bottom);
    for (GridMode mode : {GridMode::Inner, GridMode::Outer}) {
        // A fresh surface for each mode keeps lines drawn in Inner mode from counting against
        // Outer's bound.
        DrawingSurface surface(21000, 29700);
        drawPaperGrid(surface, c.paper, placement, FrameRect{1000, 1000, 5000, 5000}, mode);
        // An upper bound, not an exact count, worked out in size_t: 10 lines each way gives
        // 2*(10*12+10*12) = 480, and 32767 gives 1310760.
        const std::size_t maxLines = 2 * (10 * (static_cast<std::size_t>(c.paper.verticalLines) + 2) +
                                          10 * (static_cast<std::size_t>(c.paper.horizontalLines) + 2));
        EXPECT_LE(linesOf(surface.recording()).size(), maxLines);
    }
}

PaperRecord paper(float width, float height, std::int16_t kind, float margin, std::int16_t lines) {
    // All four margins share one value and both line counts share one count.
    return PaperRecord{"x", width, height, static_cast<RulingKind>(kind), margin, margin, margin, margin, lines, lines};
}

// Huge negative margins expect the full int32 span, while huge positive ones expect it inverted
// (left and top at max, right and bottom at min). Only the first four fields are compared, so the
// trailing zeros go unchecked.
const ExtremeCase kCases[] = {
    {"HugeNegativeMargins", paper(200, 280, 0, -1e30f, 10), 0, {kMin, kMin, kMax, kMax, 0, 0}},
    {"HugeNegativeMarginsLog", paper(200, 280, 2, -1e30f, 10), 0, {kMin, kMin, kMax, kMax, 0, 0}},
    {"HugeNegativeMarginsSemiLogLandscape", paper(200, 280, 1, -1e30f, 10), 1, {kMin, kMin, kMax, kMax, 0, 0}},
    {"HugePositiveMargins", paper(200, 280, 0, 1e30f, 10), 0, {kMax, kMax, kMin, kMin, 0, 0}},
    {"HugeSheet", paper(3e38f, 3e38f, 2, 0, 3), 0, {0, 0, kMax, kMax, 0, 0}},
    {"ManyLines", paper(200, 280, 2, 10, 32767), 0, {567, 567, 10773, 15309, 0, 0}},
};
// Each instance is named from its row's name, so names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(, ExtremeRuling, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
