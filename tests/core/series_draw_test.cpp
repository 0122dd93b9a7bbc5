// The series loop: markers, polylines, gaps and logarithmic rejections.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/series_draw.h"
#include "recorded_lines.h"

namespace kelvaro {
namespace {

// Frame edges in the order left, top, right, bottom. Marker sizes are derived from its width of
// 4200.
const FrameRect kFrame{1200, 150, 5400, 2890};

// A flattened copy of one draw record: its opcode and its four operands. It lets a test index what
// one kind of operation drew.
struct Op {
    OpCode op;
    int a, b, c, d;
};

// Keeps only the records of the given opcode, in recording order, so the first element is the
// first such drawing.
std::vector<Op> opsOf(const Recording& r, OpCode which) {
    std::vector<Op> out;
    for (const DrawRecord& d : r.records)
        if (d.op == which) out.push_back({d.op, d.a, d.b, d.c, d.d});
    return out;
}

// X 0..n-1 in column 0, ys in column 1 (NaN marks an Empty cell), on Y1 with scale 1, offset 0.
Document seriesDocument(const std::vector<double>& ys, int mark, int style) {
    Document doc;
    doc.table.lastColumn = 1;
    // The last row is one less than the count of values, so every caller passes at least one
    // value.
    doc.table.lastRow = static_cast<std::int16_t>(ys.size() - 1);
    for (std::size_t r = 0; r < ys.size(); ++r) {
        doc.table.at(0, static_cast<int>(r)) = Cell{CellState::Number, static_cast<double>(r)};
        // A NaN leaves the Y cell as the table's default cell, and the series loop treats that
        // cell as a gap.
        if (!std::isnan(ys[r])) doc.table.at(1, static_cast<int>(r)) = Cell{CellState::Number, ys[r]};
    }
    // Record 1 describes column 0 and record 2 describes column 1, matching where the loop above
    // puts X and Y.
    doc.records[1].axis = SeriesAxis::X;
    doc.records[2].axis = SeriesAxis::Y1;
    doc.records[2].mark = static_cast<MarkerKind>(mark);
    doc.records[2].style = static_cast<LineStyle>(style);
    // The tests below expect colour code 4 to come out as red.
    doc.records[2].color = 4;
    return doc;
}

// A value v maps to x = 1000 + 100 v and y = 2000 - 100 v. For example, row 4 with y = 5 lands at
// (1400, 1500). On a log axis the value's base-10 logarithm is mapped instead, so y = 100 lands at
// 2000 - 200.
SeriesPassContext unitContext(bool xLog = false, bool yLog = false) {
    SeriesPassContext c;
    c.frame = kFrame;
    c.axes[kAxisX].scale = 100;
    c.axes[kAxisX].offset = 1000;
    c.axes[kAxisY1].scale = 100;
    c.axes[kAxisY1].offset = 2000;
    c.axes[kAxisX].isLog = xLog;
    c.axes[kAxisY1].isLog = yLog;
    return c;
}

// Selecting the null pen first gives a known stock pen that the series loop must leave current.
// close() hands back the finished recording.
std::shared_ptr<const Recording> run(Document& doc, const SeriesPassContext& context) {
    DrawingSurface surface(1000, 1000);
    surface.selectObject(surface.stockObject(StockObject::NullPen));
    drawAllSeries(surface, doc, context);
    return surface.close();
}

TEST(SeriesDrawTest, MarkerHalfSize) {
    // The half size scales with the frame width: width 4200 gives 42, and width 1050 gives 10.5,
    // which rounds to 10.
    EXPECT_EQ(markerHalfSize(kFrame, 2), 42);
    EXPECT_EQ(markerHalfSize(FrameRect{0, 0, 1050, 0}, 2), 10);  // 10.5 goes to the even 10
}

// Each mark code draws one ellipse, one rectangle, or three or four LineTo records. Code 0 and the
// out-of-list code 9 draw nothing.
TEST(SeriesDrawTest, MarkerShapes) {
    struct Case {
        int mark;
        OpCode op;
        int count;  // records of that op
    };
    const Case cases[] = {{1, OpCode::Ellipse, 1},   {2, OpCode::Rectangle, 1}, {3, OpCode::LineTo, 3},
                          {4, OpCode::LineTo, 3},    {5, OpCode::LineTo, 4},    {6, OpCode::Ellipse, 1},
                          {7, OpCode::Rectangle, 1}, {0, OpCode::LineTo, 0},    {9, OpCode::LineTo, 0}};
    for (const Case& c : cases) {
        DrawingSurface surface(100, 100);
        ObjectHandle nullPen = surface.stockObject(StockObject::NullPen);
        surface.selectObject(nullPen);
        ObjectHandle brush = surface.currentBrush();
        SeriesRecord record;
        record.color = 4;
        {
            // The braces end the ink's lifetime before the checks, so the pen and brush it
            // selected must already be restored at that point.
            SeriesInk ink(surface, record);
            // The centre x of 1000.5 puts each edge on a half, which tests the round-half-to-even
            // rule.
            drawMarker(ink, 1000.5, 2000, static_cast<MarkerKind>(c.mark), 42);
        }
        auto ops = opsOf(surface.recording(), c.op);
        ASSERT_EQ(static_cast<int>(ops.size()), c.count) << c.mark;
        EXPECT_EQ(surface.currentPen(), nullPen) << "pen restored";
        EXPECT_EQ(surface.currentBrush(), brush) << "brush restored";
        if (c.mark == 1 || c.mark == 2) {
            // 1000.5 - 42 = 958.5 -> 958, 1042.5 -> 1042 (halves to even).
            EXPECT_EQ(ops[0].a, 958);
            EXPECT_EQ(ops[0].b, 1958);
            EXPECT_EQ(ops[0].c, 1042);
            EXPECT_EQ(ops[0].d, 2042);
        }
        if (c.mark == 6 || c.mark == 7) {
            // r' = 33.6: 1000.5 - 33.6 = 966.9 -> 967.
            EXPECT_EQ(ops[0].a, 967);
            // The reduced radius 33.6 is 0.8 of 42. The top is 2000 - 33.6 = 1966.4, which rounds
            // to 1966.
            EXPECT_EQ(ops[0].b, 1966);
            EXPECT_EQ(ops[0].c, 1034);
            EXPECT_EQ(ops[0].d, 2034);
        }
    }
}

TEST(SeriesDrawTest, FilledMarkersHaveNoOutlineAndHollowOnesAWhiteInside) {
    Document doc = seriesDocument({1}, 6, 0);
    auto rec = run(doc, unitContext());
    const Recording& r = *rec;
    // At the ellipse, the current pen is the null pen and the brush red.
    ObjectHandle pen = 0, brush = 0;
    // Replays the SelectObject records to know which pen and brush are current when each ellipse
    // is drawn. A selected pen sets the pen, and any other object sets the brush.
    for (const DrawRecord& d : r.records) {
        if (d.op == OpCode::SelectObject) {
            const GdiObject& o = r.object(d.a);
            (o.kind == ObjectKind::Pen ? pen : brush) = d.a;
        }
        if (d.op == OpCode::Ellipse) {
            EXPECT_EQ(r.object(pen).pen.style, PenStyle::Null);
            EXPECT_EQ(r.object(brush).brush.color, rgbColor(255, 0, 0));
        }
    }
    Document hollow = seriesDocument({1}, 1, 0);
    auto rh = run(hollow, unitContext());
    pen = brush = 0;
    bool sawEllipse = false;
    for (const DrawRecord& d : rh->records) {
        if (d.op == OpCode::SelectObject) {
            const GdiObject& o = rh->object(d.a);
            (o.kind == ObjectKind::Pen ? pen : brush) = d.a;
        }
        if (d.op == OpCode::Ellipse) {
            sawEllipse = true;
            EXPECT_EQ(rh->object(pen).pen.color, rgbColor(255, 0, 0));
            EXPECT_EQ(rh->object(pen).pen.width, 1);
            // A brush of 0 means no brush was selected during the replay, so the surface's initial
            // brush is still in effect.
            EXPECT_TRUE(brush == 0 || rh->object(brush).brush.color == rgbColor(255, 255, 255));
        }
    }
    EXPECT_TRUE(sawEllipse);
}

// Seven rows with one gap leave six points and so five segments. Each segment is recorded from its
// new point back to the previous accepted point.
TEST(SeriesDrawTest, PolylineJoinsAcrossGaps) {
    const double empty = std::nan("");
    Document doc = seriesDocument({1, 2, 3, 4, 5, empty, 7}, 0, 1);
    auto r = run(doc, unitContext());
    std::vector<RecordedLine> lines = linesOf(*r);
    ASSERT_EQ(lines.size(), 5u);
    // The segment ending at row 6 runs back to row 4.
    EXPECT_EQ(lines[4].x1, 1600);
    EXPECT_EQ(lines[4].y1, 2000 - 700);
    EXPECT_EQ(lines[4].x2, 1400);
    EXPECT_EQ(lines[4].y2, 2000 - 500);
}

// Rows 1 and 2 are rejected, so rows 0 and 3 are marked. The single line runs from row 3 at (1300,
// 2000 - 100·log10 100) back to row 0 at (1000, 1900).
TEST(SeriesDrawTest, LogarithmicRejections) {
    // Y log: 0 and -1 are neither marked nor joined.
    Document doc = seriesDocument({10, 0, -1, 100}, 2, 1);
    auto r = run(doc, unitContext(false, true));
    EXPECT_EQ(opsOf(*r, OpCode::Rectangle).size(), 2u);
    std::vector<RecordedLine> lines = linesOf(*r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1, 1300);
    EXPECT_EQ(lines[0].y1, 2000 - 200);
    EXPECT_EQ(lines[0].x2, 1000);
    EXPECT_EQ(lines[0].y2, 2000 - 100);
    // X log: row 0 has X = 0 and is skipped although its Y is valid.
    Document xdoc = seriesDocument({5, 6, 7}, 1, 0);
    auto rx = run(xdoc, unitContext(true, false));
    EXPECT_EQ(opsOf(*rx, OpCode::Ellipse).size(), 2u);
}

// The marker at the end point is drawn before the segment that reaches it, so that segment is
// drawn over the marker.
TEST(SeriesDrawTest, MarkerComesBeforeTheSegmentEndingAtIt) {
    Document doc = seriesDocument({1, 2}, 1, 1);
    auto r = run(doc, unitContext());
    std::vector<OpCode> order;
    for (const DrawRecord& d : r->records)
        if (d.op == OpCode::Ellipse || d.op == OpCode::LineTo) order.push_back(d.op);
    EXPECT_EQ(order, (std::vector<OpCode>{OpCode::Ellipse, OpCode::Ellipse, OpCode::LineTo}));
}

TEST(SeriesDrawTest, NoMarkNoStyleDrawsNothingAndFitSeriesMarkOnlyAcceptedPoints) {
    Document none = seriesDocument({1, 2, 3}, 0, 0);
    auto r = run(none, unitContext());
    EXPECT_TRUE(linesOf(*r).empty());
    EXPECT_TRUE(opsOf(*r, OpCode::Ellipse).empty());
    // On the log Y axis, the row with y = -2 gets no marker, which leaves two ellipses.
    Document fit = seriesDocument({1, -2, 3}, 1, 3);
    auto rf = run(fit, unitContext(false, true));
    EXPECT_EQ(opsOf(*rf, OpCode::Ellipse).size(), 2u);
}

// The one non-stock pen carries the record's pattern and width unchanged, and colour code -8 comes
// out as black.
TEST(SeriesDrawTest, PenOfASegment) {
    Document doc = seriesDocument({1, 2}, 0, 1);
    doc.records[2].pattern = LinePattern::Dot;
    doc.records[2].lineWidth = 25;
    doc.records[2].color = -8;
    auto r = run(doc, unitContext());
    bool found = false;
    for (const GdiObject& o : r->objects)
        if (o.kind == ObjectKind::Pen && !o.stock) {
            EXPECT_EQ(o.pen.style, PenStyle::Dot);
            EXPECT_EQ(o.pen.width, 25);
            EXPECT_EQ(o.pen.color, rgbColor(0, 0, 0));
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(SeriesDrawTest, HugeValuesAreCutNotWrapped) {
    Document doc = seriesDocument({1, 1e300, 1}, 1, 1);
    auto r = run(doc, unitContext());
    // Multiplying 1e300 by the scale overflows an int. Every recorded line end must stay within
    // 2^24 in magnitude instead of wrapping around.
    for (const RecordedLine& l : linesOf(*r)) {
        EXPECT_LE(std::abs(l.y1), 16777216);
        EXPECT_LE(std::abs(l.y2), 16777216);
        // Lines still point from row 0 or 2 towards the huge value: upward on the page.
    }
    EXPECT_EQ(opsOf(*r, OpCode::Ellipse).size(), 2u);  // the far marker is left out
}

}  // namespace
}  // namespace kelvaro
