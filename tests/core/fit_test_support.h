// A series handed to a fit on a fresh recording surface, and the path it drew.
#pragma once

#include <memory>
#include <vector>

#include "render/series_curve.h"
#include "render/drawing_surface.h"

namespace kelvaro::fittest {

// One drawn step read back from the surface's recording; the comparison covers all three fields,
// so a test can compare whole paths with a single EXPECT_EQ.
struct PathStep {
    bool move = false;  // MoveTo, else LineTo
    int x = 0;
    int y = 0;
    bool operator==(const PathStep& o) const { return move == o.move && x == o.x && y == o.y; }
};

// One series on linear axes with scale 1 and offset 0 unless the test changes them.
struct FitRun {
    // Each FitRun draws on its own surface, so records from separate runs never mix;
    // request.surface points at it.
    std::unique_ptr<DrawingSurface> surface = std::make_unique<DrawingSurface>(21000, 29700);
    std::vector<FitPoint> points;
    SeriesRecord record;
    MessageList messages;
    SeriesCurveRequest request;

    // The request holds pointers into this object's points, record and messages, and the series
    // curve is drawn through those pointers. lastIndex is the last point's index: 5 points give 4,
    // and no points give -1.
    explicit FitRun(std::vector<FitPoint> pts) : points(std::move(pts)) {
        record.axis = SeriesAxis::Y1;
        record.color = -8;
        // fitText starts as "before" and request.fitText points at it, so a test can tell whether
        // drawing replaced the text or left it.
        record.fitText = "before";
        request.surface = surface.get();
        request.fitPoints = &points;
        request.lastIndex = static_cast<int>(points.size()) - 1;
        request.column = 1;
        request.record = &record;
        request.fitText = &record.fitText;
        // Scale 1 on both axes, with offsets left at their defaults, so drawn coordinates can be
        // checked against the data directly.
        request.x.scale = 1;
        request.y.scale = 1;
        request.messages = &messages;
    }

    // The style is taken as an int and cast, so a test can pass a raw style number.
    void run(int style) { drawSeriesCurve(static_cast<LineStyle>(style), request); }

    // Keeps only MoveTo and LineTo records, in recording order, with a as x and b as y; every
    // other operation is skipped.
    std::vector<PathStep> path() const {
        std::vector<PathStep> steps;
        for (const DrawRecord& r : surface->recording().records) {
            if (r.op == OpCode::MoveTo) steps.push_back({true, r.a, r.b});
            if (r.op == OpCode::LineTo) steps.push_back({false, r.a, r.b});
        }
        return steps;
    }

    // The series pen was created, selected before any drawing, and selected away and deleted
    // after it, leaving the stock pen current.
    ::testing::AssertionResult penRestored() const {
        // Walks the recording once. pen is the last Pen created; selected, deselected and deleted
        // are the last indices of each event for that pen. For create 0, select 1, LineTo 2 and 3,
        // select another object 4, delete 5: selected 1, deselected 4, deleted 5, drawing 2..3,
        // which passes.
        const Recording& rec = surface->recording();
        ObjectHandle pen = 0;
        int selected = -1, deselected = -1, deleted = -1, firstDraw = -1, lastDraw = -1;
        for (int i = 0; i < static_cast<int>(rec.records.size()); ++i) {
            const DrawRecord& r = rec.records[static_cast<std::size_t>(i)];
            if (r.op == OpCode::CreateObject && rec.object(r.a).kind == ObjectKind::Pen) pen = r.a;
            if (r.op == OpCode::SelectObject && r.a == pen) selected = i;
            // A selection only counts as putting the pen away once the pen exists and has been
            // selected.
            if (r.op == OpCode::SelectObject && r.a != pen && pen != 0 && selected >= 0) deselected = i;
            if (r.op == OpCode::DeleteObject && r.a == pen) deleted = i;
            if (r.op == OpCode::MoveTo || r.op == OpCode::LineTo) {
                if (firstDraw < 0) firstDraw = i;
                lastDraw = i;
            }
        }
        if (pen == 0 || selected < 0 || deselected < selected || deleted < deselected)
            return ::testing::AssertionFailure() << "pen not created, selected, restored and deleted in order";
        // With no MoveTo or LineTo, firstDraw stays -1 and only the order of the pen's events is
        // checked.
        if (firstDraw >= 0 && (firstDraw < selected || lastDraw > deselected))
            return ::testing::AssertionFailure() << "drawing outside the series pen";
        if (surface->currentPen() != surface->stockObject(StockObject::BlackPen))
            return ::testing::AssertionFailure() << "the previous pen is not current again";
        return ::testing::AssertionSuccess();
    }
};

}  // namespace kelvaro::fittest
