// The ruling of catalogue graph paper: ruled area, line positions by kind and orientation, and
// the split of every line into its part inside and outside the graph frame.
#include "render/graph_paper_ruling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "settings/graph_settings.h"

namespace kelvaro {
namespace {

// One drawn line with its two end points and the colour of the pen it was drawn with. Equality
// compares all five fields, so comparing whole vectors of segments checks both the clipping and
// the pen colour.
struct Segment {
    std::int32_t x1, y1, x2, y2;
    ColorRef color;
    bool operator==(const Segment& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && color == o.color;
    }
};

// Lets gtest print a Segment in failure messages, both for `<< s` and for vector comparisons. The
// colour is written in hex, and std::dec is restored afterwards so that later numbers on the same
// stream print in decimal again.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") #" << std::hex << s.color << std::dec;
}

// Every MoveTo/LineTo pair of the recording with the colour of the pen it was drawn in.
std::vector<Segment> segmentsOf(const Recording& rec) {
    std::vector<Segment> out;
    // The colour stays 0 until a pen is selected, so a line drawn before any pen selection is
    // reported with colour 0.
    ColorRef color = 0;
    std::int32_t x = 0, y = 0;
    for (const DrawRecord& r : rec.records) {
        // Only pen selections change the colour; selecting a brush, font or other object leaves
        // the last pen colour in place.
        if (r.op == OpCode::SelectObject && rec.object(r.a).kind == ObjectKind::Pen) color = rec.object(r.a).pen.color;
        // MoveTo only sets the current point and produces no segment.
        if (r.op == OpCode::MoveTo) x = r.a, y = r.b;
        if (r.op == OpCode::LineTo) {
            out.push_back(Segment{x, y, r.a, r.b, color});
            // LineTo moves the current point to its own end, so consecutive LineTo records chain
            // into a polyline, each link becoming one segment.
            x = r.a;
            y = r.b;
        }
    }
    return out;
}

// A segment with equal x's counts as vertical, even when it has zero length. horizontalYs leaves
// such point segments out by also requiring x1 != x2, so no segment lands in both lists.
std::vector<std::int32_t> verticalXs(const std::vector<Segment>& segs) {
    std::vector<std::int32_t> xs;
    for (const Segment& s : segs)
        if (s.x1 == s.x2) xs.push_back(s.x1);
    return xs;
}

std::vector<std::int32_t> horizontalYs(const std::vector<Segment>& segs) {
    std::vector<std::int32_t> ys;
    for (const Segment& s : segs)
        if (s.y1 == s.y2 && s.x1 != s.x2) ys.push_back(s.y1);
    return ys;
}

// Builds a 210 × 297 mm sheet with a different margin on each side. Because every margin differs,
// each border in a result can be traced to one margin, which the landscape checks rely on. The
// kind is cast straight to RulingKind; these tests use 0 for linear, 1 for semi-logarithmic and 2
// for logarithmic rulings.
PaperRecord a4Sheet(std::int16_t kind, std::int16_t verticalLines, std::int16_t horizontalLines) {
    PaperRecord p;
    p.name = "方眼";
    p.paperWidth = 210.0f;
    p.paperHeight = 297.0f;
    p.kind = static_cast<RulingKind>(kind);
    p.marginLeft = 15.0f;
    p.marginTop = 20.0f;
    p.marginRight = 10.0f;
    p.marginBottom = 17.5f;
    p.verticalLines = verticalLines;
    p.horizontalLines = horizontalLines;
    return p;
}

// A frame far larger than any sheet: the inner part is then the whole ruling.
constexpr FrameRect kEverything{-100000, -100000, 100000, 100000};

// Records the ruling of one sheet on a fresh surface and returns the segments drawn, in drawing
// order.
std::vector<Segment> draw(const PaperRecord& paper, const RulingPlacement& placement, const FrameRect& frame,
                          GridMode mode) {
    DrawingSurface surface(21000, 29700);
    drawPaperGrid(surface, paper, placement, frame, mode);
    return segmentsOf(surface.recording());
}

// At 56.7 twips per mm: top = 20 × 56.7 = 1134, and right = (210 − 10) × 56.7 = 11340.
TEST(GraphPaperRulingTest, RuledAreaInBothOrientations) {
    const PaperRecord p = a4Sheet(0, 17, 25);
    RuledArea portrait = ruledArea(p, RulingPlacement{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f});
    // c is the float nearest 56.7 (56.70000076...), so 15 mm is 850.50001 twips and rounds up.
    EXPECT_EQ(portrait.left, 851);
    EXPECT_EQ(portrait.top, 1134);
    EXPECT_EQ(portrait.right, 11340);
    EXPECT_EQ(portrait.bottom, std::lround((297 - 17.5) * 56.7));
    // In portrait, linesAcross comes from horizontalLines (25) and linesDown from verticalLines
    // (17). The landscape checks below show the two swapped.
    EXPECT_EQ(portrait.linesAcross, 25);
    EXPECT_EQ(portrait.linesDown, 17);

    // Turned a quarter turn clockwise: the sheet's bottom margin is on the left, its left on top.
    RuledArea landscape = ruledArea(p, RulingPlacement{PaperOrientation::Landscape, 1.0f, 0.0f, 0.0f});
    // In landscape, left is the 17.5 mm bottom margin (992.25, rounding to 992). Right is the
    // height less the top margin: (297 − 20) × 56.7 = 15705.9, rounding to 15706. Bottom is the
    // width less the right margin, 11340.
    EXPECT_EQ(landscape.left, std::lround(17.5 * 56.7));
    EXPECT_EQ(landscape.top, 851);
    EXPECT_EQ(landscape.right, std::lround((297 - 20) * 56.7));
    EXPECT_EQ(landscape.bottom, 11340);
    EXPECT_EQ(landscape.linesAcross, 17);
    EXPECT_EQ(landscape.linesDown, 25);
}

// The printer offsets are subtracted from the sheet positions. The left edge is 20 − 5 = 15 mm,
// giving the same 851 as the first test, and the top is 20 − 3 = 17 mm, giving 963.9, which rounds
// to 964.
TEST(GraphPaperRulingTest, PrinterOffsetsAndZoomShiftAndScaleTheArea) {
    PaperRecord p = a4Sheet(0, 17, 25);
    p.marginLeft = 20.0f;
    RuledArea a = ruledArea(p, RulingPlacement{PaperOrientation::Portrait, 1.0f, 5.0f, 3.0f});
    EXPECT_EQ(a.left, 851) << "20 mm from the edge, 5 mm offset";
    EXPECT_EQ(a.top, std::lround(17 * 56.7));
    RuledArea half = ruledArea(p, RulingPlacement{PaperOrientation::Portrait, 0.5f, 5.0f, 3.0f});
    // Zoom 0.5 halves the scale to 28.35 twips per mm. The right edge also loses the 5 mm offset:
    // 195 mm × 28.35 = 5528.25, which rounds to 5528.
    EXPECT_EQ(half.right, std::lround((210 - 10 - 5) * 28.35));
}

TEST(GraphPaperRulingTest, LinearSheetDrawsBothBordersAndTheMainLines) {
    const PaperRecord p = a4Sheet(0, 17, 25);
    const RulingPlacement placement{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f};
    const RuledArea a = ruledArea(p, placement);
    std::vector<Segment> segs = draw(p, placement, kEverything, GridMode::Inner);

    std::vector<std::int32_t> xs = verticalXs(segs);
    // 17 main lines plus the two borders give 19 vertical lines.
    ASSERT_EQ(xs.size(), 19u);
    // The spacing is the ruled width split into 18 gaps, rounded once: 10489 / 18 ≈ 582.7, which
    // becomes 583. Each line then sits at a whole-number multiple of it from the left.
    const std::int32_t f = static_cast<std::int32_t>(std::lround(static_cast<double>(a.right - a.left) / 18));
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], a.left + f * static_cast<std::int32_t>(i));
    std::vector<std::int32_t> ys = horizontalYs(segs);
    // 25 main lines plus the two borders give 27 horizontal lines.
    ASSERT_EQ(ys.size(), 27u);
    EXPECT_EQ(ys.front(), a.top);
    for (const Segment& s : segs) {
        // With a frame larger than the sheet, every line is an inner line and spans the whole
        // ruled area.
        EXPECT_EQ(s.color, kInnerRulingColor);
        if (s.x1 == s.x2) {
            EXPECT_EQ(s.y1, a.top);
            EXPECT_EQ(s.y2, a.bottom);
        } else {
            EXPECT_EQ(s.x1, a.left);
            EXPECT_EQ(s.x2, a.right);
        }
    }
    // Horizontal lines come first.
    EXPECT_EQ(segs.front().y1, segs.front().y2);
    EXPECT_EQ(segs.back().x1, segs.back().x2);

    // The landscape counts swap, because linesAcross and linesDown swap in ruledArea.
    std::vector<Segment> turned =
        draw(p, RulingPlacement{PaperOrientation::Landscape, 1.0f, 0.0f, 0.0f}, kEverything, GridMode::Inner);
    EXPECT_EQ(verticalXs(turned).size(), 27u);
    EXPECT_EQ(horizontalYs(turned).size(), 19u);
}

// With horizontalLines = 2, the height holds 3 decades. Each decade is drawn as 10 lines (j = 1 to
// 10), giving 30 horizontal lines.
TEST(GraphPaperRulingTest, SemiLogarithmicSheetHasDecadesAlongItsHeight) {
    const PaperRecord p = a4Sheet(1, 4, 2);  // 3 decades, 4 main lines across them
    const RulingPlacement upright{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f};
    const RuledArea a = ruledArea(p, upright);
    std::vector<Segment> segs = draw(p, upright, kEverything, GridMode::Inner);
    std::vector<std::int32_t> ys = horizontalYs(segs);
    ASSERT_EQ(ys.size(), 30u);
    // Each decade is the whole height split into three and floored. Portrait: (15848 − 1134) / 3 =
    // 4904.67, so e = 4904. That puts the lowest line at 1134 + 3 × 4904 = 15846, two twips above
    // a.bottom.
    const double e = std::floor((a.bottom - a.top) / 3.0);
    // The first line drawn is k = 3, j = 10: the top of the lowest decade.
    EXPECT_EQ(ys[0], a.top + static_cast<std::int32_t>(2 * e));
    EXPECT_EQ(ys[9], a.top + static_cast<std::int32_t>(3 * e)) << "j = 1 is the decade's bottom";
    // j = 2 lies log10(2) of a decade above the decade's bottom: 15846 − 4904 × 0.30103 =
    // 14369.75, which nearbyint makes 14370.
    EXPECT_EQ(ys[8], static_cast<std::int32_t>(std::nearbyint(a.top + 3 * e - e * std::log10(2.0))));
    EXPECT_EQ(ys[29], a.top + static_cast<std::int32_t>(e));
    EXPECT_EQ(verticalXs(segs).size(), 6u) << "linear across: 4 lines and the borders";

    const RulingPlacement turned{PaperOrientation::Landscape, 1.0f, 0.0f, 0.0f};
    const RuledArea b = ruledArea(p, turned);
    std::vector<Segment> wide = draw(p, turned, kEverything, GridMode::Inner);
    std::vector<std::int32_t> xs = verticalXs(wide);
    ASSERT_EQ(xs.size(), 30u);
    // In landscape the decades run from left to right. Here b spans 992 to 15706, so d =
    // floor(14714 / 3) = 4904.
    const double d = std::floor((b.right - b.left) / 3.0);
    EXPECT_EQ(xs[0], b.left);
    // j = 2 lies log10(2) of a decade right of the left edge: 992 + 1476.25 = 2468.25, which
    // becomes 2468.
    EXPECT_EQ(xs[1], static_cast<std::int32_t>(std::nearbyint(b.left + d * std::log10(2.0))));
    // The last line drawn is the far edge of the third decade, at 992 + 14712 = 15704.
    EXPECT_EQ(xs[29], b.left + static_cast<std::int32_t>(3 * d));
    EXPECT_EQ(horizontalYs(wide).size(), 6u);
    EXPECT_EQ(wide.front().x1, wide.front().x2) << "decade lines come first";
}

TEST(GraphPaperRulingTest, LogarithmicSheetHasDecadesBothWays) {
    // The number of decades along each way is its line count plus one.
    const PaperRecord p = a4Sheet(2, 1, 2);  // 2 decades across, 3 decades down
    const RulingPlacement upright{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f};
    std::vector<Segment> segs = draw(p, upright, kEverything, GridMode::Inner);
    EXPECT_EQ(verticalXs(segs).size(), 20u);
    EXPECT_EQ(horizontalYs(segs).size(), 30u);
    EXPECT_EQ(segs.front().x1, segs.front().x2) << "vertical lines come first";
    // A decade border is drawn once by each neighbouring decade.
    std::vector<std::int32_t> xs = verticalXs(segs);
    // xs[9] is the last line of the first decade and xs[10] the first line of the second. Both lie
    // on the shared border, so 20 lines occupy only 19 distinct positions.
    EXPECT_EQ(xs[9], xs[10]);
    EXPECT_EQ(std::set<std::int32_t>(xs.begin(), xs.end()).size(), 19u);
}

TEST(GraphPaperRulingTest, InnerAndOuterPartsTogetherMakeTheWholeRuling) {
    const PaperRecord p = a4Sheet(0, 17, 25);
    const RulingPlacement placement{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f};
    // This is the frame that GraphSettings starts with, so it lies partly inside the ruled area
    // and cuts many lines.
    const FrameRect frame{1200, 150, 5400, 2890};
    std::vector<Segment> inner = draw(p, placement, frame, GridMode::Inner);
    std::vector<Segment> outer = draw(p, placement, frame, GridMode::Outer);
    ASSERT_FALSE(inner.empty());
    for (const Segment& s : inner) {
        EXPECT_EQ(s.color, kInnerRulingColor);
        EXPECT_TRUE(s.x1 >= frame.left && s.x2 <= frame.right && s.y1 >= frame.top && s.y2 <= frame.bottom) << s;
    }
    // Every segment is axis-aligned and runs rightward or downward, so (x2 − x1) + (y2 − y1) is
    // its length.
    double innerLength = 0, outerLength = 0, wholeLength = 0;
    for (const Segment& s : inner) innerLength += (s.x2 - s.x1) + (s.y2 - s.y1);
    for (const Segment& s : outer) {
        EXPECT_EQ(s.color, kOuterRulingColor);
        outerLength += (s.x2 - s.x1) + (s.y2 - s.y1);
    }
    for (const Segment& s : draw(p, placement, kEverything, GridMode::Inner))
        wholeLength += (s.x2 - s.x1) + (s.y2 - s.y1);
    // If the inner and outer lengths add up to the length of the whole ruling, then no part of a
    // line is lost or drawn twice at the frame's edges.
    EXPECT_EQ(innerLength + outerLength, wholeLength);
}

// One call of drawGridLine: the mode, the line's end points, and the segments it should leave in
// the recording.
struct LineCase {
    const char* label;
    GridMode mode;
    std::int32_t x1, y1, x2, y2;
    std::vector<Segment> expected;
};

class GraphPaperRulingLineTest : public ::testing::TestWithParam<LineCase> {};

// The frame spans x from 1000 to 5000 and y from 2000 to 6000 for every LineCase.
constexpr FrameRect kFrame{1000, 2000, 5000, 6000};
constexpr ColorRef kIn = kInnerRulingColor;
constexpr ColorRef kOut = kOuterRulingColor;

TEST_P(GraphPaperRulingLineTest, ClipsToItsPart) {
    const LineCase& c = GetParam();
    DrawingSurface surface(100, 100);
    const ObjectHandle penBefore = surface.currentPen();
    drawGridLine(surface, c.mode, kFrame, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(segmentsOf(surface.recording()), c.expected);
    EXPECT_EQ(surface.currentPen(), penBefore) << "the previous pen is selected again";
    // The comparisons are bool and add as 0 or 1, so these lines count the CreateObject and
    // DeleteObject records.
    int created = 0, deleted = 0;
    for (const DrawRecord& r : surface.recording().records) {
        created += r.op == OpCode::CreateObject;
        deleted += r.op == OpCode::DeleteObject;
    }
    EXPECT_EQ(created, deleted) << "the line's own pen is deleted";
}

// A line lying on the frame's edge counts as inside, so the outer mode keeps only the parts
// strictly beyond the frame. A line ending inside the frame is split at the edge it crosses. Outer
// segments keep the line's own direction, listing the part before the frame first.
INSTANTIATE_TEST_SUITE_P(
    GraphPaperRuling, GraphPaperRulingLineTest,
    ::testing::Values(
        LineCase{"CrossingInner", GridMode::Inner, 0, 3000, 9000, 3000, {{1000, 3000, 5000, 3000, kIn}}},
        LineCase{"CrossingOuter",
                 GridMode::Outer,
                 0,
                 3000,
                 9000,
                 3000,
                 {{0, 3000, 1000, 3000, kOut}, {5000, 3000, 9000, 3000, kOut}}},
        LineCase{"VerticalCrossingInner", GridMode::Inner, 2000, 0, 2000, 9000, {{2000, 2000, 2000, 6000, kIn}}},
        LineCase{"VerticalCrossingOuter",
                 GridMode::Outer,
                 2000,
                 0,
                 2000,
                 9000,
                 {{2000, 0, 2000, 2000, kOut}, {2000, 6000, 2000, 9000, kOut}}},
        LineCase{"BesideTheFrameInner", GridMode::Inner, 500, 0, 500, 9000, {}},
        LineCase{"BesideTheFrameOuter", GridMode::Outer, 500, 0, 500, 9000, {{500, 0, 500, 9000, kOut}}},
        LineCase{"OnTheEdgeInner", GridMode::Inner, 0, 6000, 9000, 6000, {{1000, 6000, 5000, 6000, kIn}}},
        LineCase{"OnTheEdgeOuterOnlyBeyond",
                 GridMode::Outer,
                 0,
                 6000,
                 9000,
                 6000,
                 {{0, 6000, 1000, 6000, kOut}, {5000, 6000, 9000, 6000, kOut}}},
        LineCase{"EndsInsideOuter", GridMode::Outer, 3000, 0, 3000, 4000, {{3000, 0, 3000, 2000, kOut}}},
        LineCase{"EndsInsideInner", GridMode::Inner, 3000, 0, 3000, 4000, {{3000, 2000, 3000, 4000, kIn}}},
        LineCase{"WhollyInsideOuter", GridMode::Outer, 2000, 3000, 4000, 3000, {}},
        LineCase{"WhollyBeyondInner", GridMode::Inner, 6000, 3000, 9000, 3000, {}}),
    [](const ::testing::TestParamInfo<LineCase>& row) { return std::string(row.param.label); });

TEST(GraphPaperRulingTest, SettingsPickTheCatalogueEntry) {
    GraphSettings settings;
    // Both catalogue sheets are linear: the first has 1 vertical line, the second 3.
    settings.papers = {a4Sheet(0, 1, 1), a4Sheet(0, 3, 1)};
    // A frame larger than any sheet makes the whole ruling count as inner.
    settings.frameLeft = -100000;
    settings.frameTop = -100000;
    settings.frameRight = 100000;
    settings.frameBottom = 100000;

    // The lambda captures settings by reference, so each call changes paperIndex on the same
    // settings before drawing.
    auto verticalCount = [&settings](std::int16_t paperIndex) {
        settings.paperIndex = paperIndex;
        DrawingSurface surface(100, 100);
        drawPaperGrid(surface, settings, GridMode::Inner);
        return verticalXs(segmentsOf(surface.recording())).size();
    };
    EXPECT_EQ(verticalCount(2), 0u) << "a standard paper has no ruling";
    // Index 8 picks papers[0]: 1 line plus 2 borders gives 3 verticals. Index 9 picks papers[1]: 3
    // lines plus 2 borders gives 5.
    EXPECT_EQ(verticalCount(8), 3u);
    EXPECT_EQ(verticalCount(9), 5u);
    EXPECT_EQ(verticalCount(10), 0u) << "past the catalogue";
}

TEST(GraphPaperRulingTest, AbsurdSheetsDrawNothingOfWhatTheyCannotHold) {
    for (std::int16_t kind : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
        // Negative line counts produce no lines for any of the three ruled kinds.
        PaperRecord p = a4Sheet(kind, -1, -1);
        EXPECT_TRUE(draw(p, RulingPlacement{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f}, kEverything, GridMode::Inner)
                        .empty())
            << kind;
    }
    // A kind of 3 draws nothing, even with positive line counts.
    EXPECT_TRUE(draw(a4Sheet(3, 5, 5), RulingPlacement{PaperOrientation::Portrait, 1.0f, 0.0f, 0.0f}, kEverything,
                     GridMode::Inner)
                    .empty());
}

}  // namespace
}  // namespace kelvaro
