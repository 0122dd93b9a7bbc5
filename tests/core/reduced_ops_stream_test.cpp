// The reduced operations handed out one by one are those of the whole reduction, in its order,
// each LinesTo with its points at hand; and the walk stops when asked.
#include "output/metafile_ops.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kelvaro {
namespace {

// Two polylines in two pens with a filled marker between them, a line in the null pen and a text.
std::shared_ptr<const Recording> mixedRecording() {
    DrawingSurface s(10531, 5254);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 400, 200);
    s.setWindowArea(0, 0, 6000, 3000);
    const ObjectHandle red = s.createPen(PenStyle::Solid, 0, rgbColor(255, 0, 0));
    const ObjectHandle blue = s.createPen(PenStyle::Dash, 1, rgbColor(0, 0, 255));
    s.selectObject(red);
    s.moveTo(100, 100);
    s.lineTo(200, 300);
    s.lineTo(400, 250);
    s.selectObject(s.createSolidBrush(rgbColor(0, 255, 0)));
    s.ellipse(380, 230, 420, 270);
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.lineTo(500, 500);
    s.selectObject(blue);
    s.lineTo(600, 400);
    s.lineTo(700, 450);
    s.lineTo(800, 420);
    s.textOut(50, 60, "ラベル");
    return s.close();
}

using Drawn = std::tuple<int, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

// An operation with what it refers to spelled out: the pen, brush or font itself, a run's points.
std::vector<Drawn> spelledOut(const MetaOps& tables, const MetaOp& op) {
    std::vector<Drawn> out{{static_cast<int>(op.kind), 0, 0, 0, 0}};
    switch (op.kind) {
    case MetaOpKind::UsePen: {
        const PenDef& pen = tables.pens[static_cast<std::size_t>(op.a)];
        out.emplace_back(0, static_cast<std::int32_t>(pen.style), pen.width, static_cast<std::int32_t>(pen.color), 0);
        break;
    }
    case MetaOpKind::UseBrush: {
        const BrushDef& brush = tables.brushes[static_cast<std::size_t>(op.a)];
        out.emplace_back(0, static_cast<std::int32_t>(brush.style), static_cast<std::int32_t>(brush.color), 0, 0);
        break;
    }
    case MetaOpKind::LinesTo:
        for (std::int32_t i = 0; i < op.b; ++i) {
            const MetaPoint& p = tables.points[static_cast<std::size_t>(op.a + i)];
            out.emplace_back(1, p.x, p.y, 0, 0);
        }
        break;
    default: out.emplace_back(2, op.a, op.b, op.c, op.d); break;
    }
    return out;
}

TEST(ReducedOpsStreamTest, HandsOutTheWholeReductionInOrder) {
    const auto recording = mixedRecording();
    const MetaOps whole = reduceRecording(*recording);
    std::vector<Drawn> expected;
    for (const MetaOp& op : whole.ops)
        for (const Drawn& d : spelledOut(whole, op)) expected.push_back(d);

    std::vector<Drawn> streamed;
    std::size_t mostPoints = 0;
    forEachReducedOp(*recording, [&](const MetaOps& tables, const MetaOp& op) {
        EXPECT_TRUE(tables.ops.empty());  // nothing of the whole picture is kept
        mostPoints = std::max(mostPoints, tables.points.size());
        for (const Drawn& d : spelledOut(tables, op)) streamed.push_back(d);
        return true;
    });
    EXPECT_EQ(streamed, expected);
    EXPECT_EQ(mostPoints, 3u);  // one run's points at a time
    EXPECT_EQ(whole.points.size(), 5u);
}

TEST(ReducedOpsStreamTest, StopsWhenAsked) {
    const auto recording = mixedRecording();
    const std::size_t all = reduceRecording(*recording).ops.size();
    ASSERT_GT(all, 4u);
    std::size_t calls = 0;
    forEachReducedOp(*recording, [&](const MetaOps&, const MetaOp&) { return ++calls < 3; });
    EXPECT_EQ(calls, 3u);
}

}  // namespace
}  // namespace kelvaro
