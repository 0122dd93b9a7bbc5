// Reduction of a recording for the metafile writers.
#include "output/metafile_ops.h"

namespace kelvaro {

// A null pen keeps no width or colour, so all null pens compare equal. A visible pen keeps its
// style only while thin: {Dash, 1, c} becomes {Dash, 0, c}, while {Dash, 3, c} becomes {Solid, 3,
// c}.
PenDef normalizedPen(const PenDef& pen) {
    if (pen.style == PenStyle::Null) return PenDef{PenStyle::Null, 0, 0};
    PenDef out = pen;
    // Widths 0 and 1 both make the thinnest line: one pen, written as the cosmetic width 0.
    if (out.width <= 1) out.width = 0;
    else out.style = PenStyle::Solid;
    return out;
}

// A null brush drops its colour, so two null brushes never differ.
BrushDef normalizedBrush(const BrushDef& brush) {
    if (brush.style == BrushStyle::Null) return BrushDef{BrushStyle::Null, 0};
    return brush;
}

// Compares after normalizing, so a width-0 and a width-1 pen of the same style and colour count as
// one pen and write no new UsePen.
bool samePen(const PenDef& a, const PenDef& b) {
    PenDef x = normalizedPen(a), y = normalizedPen(b);
    return x.style == y.style && x.width == y.width && x.color == y.color;
}

bool sameBrush(const BrushDef& a, const BrushDef& b) {
    BrushDef x = normalizedBrush(a), y = normalizedBrush(b);
    return x.style == y.style && x.color == y.color;
}

namespace {

// Makes one pass over the records. It tracks the selected pen, brush, font and current position,
// and writes an object change only when a drawing operation needs it. Output either collects in
// out_ or, when use_ is set, goes to use_ op by op.
class Reducer {
public:
    explicit Reducer(const Recording& recording, const ReducedOpUse* use = nullptr)
        : recording_(recording), use_(use) {}

    MetaOps run() {
        // In streaming mode emit never appends to ops, so reserving there would only waste memory.
        if (!use_) out_.ops.reserve(recording_.records.size());
        for (const DrawRecord& r : recording_.records) {
            if (stopped_) break;
            // Any record other than LineTo first ends the open run, so its LinesTo comes out
            // before that record's own output. A SelectObject or MoveTo between two LineTos
            // therefore splits them into two runs.
            if (r.op != OpCode::LineTo) closeRun();
            switch (r.op) {
            case OpCode::SetMapMode: emit({MetaOpKind::MapMode, r.a}); break;
            case OpCode::SetViewportOrg: emit({MetaOpKind::ViewportOrg, r.a, r.b}); break;
            case OpCode::SetViewportExt: emit({MetaOpKind::ViewportExt, r.a, r.b}); break;
            case OpCode::SetWindowOrg: emit({MetaOpKind::WindowOrg, r.a, r.b}); break;
            case OpCode::SetWindowExt: emit({MetaOpKind::WindowExt, r.a, r.b}); break;
            case OpCode::SelectObject: select(r.a); break;
            case OpCode::MoveTo:
                posX_ = r.a;
                posY_ = r.b;
                break;
            case OpCode::LineTo: lineTo(r.a, r.b); break;
            case OpCode::Rectangle: shape(MetaOpKind::Rectangle, r); break;
            case OpCode::Ellipse: shape(MetaOpKind::Ellipse, r); break;
            case OpCode::TextOut: text(r); break;
            default: break;  // creation and deletion follow from the uses
            }
        }
        // When use_ asked to stop, the open run is not written.
        if (!stopped_) closeRun();
        return std::move(out_);
    }

private:
    // Once use_ returns false, stopped_ makes every later emit a no-op, and run() breaks at the
    // next record.
    void emit(const MetaOp& op) {
        if (!use_) {
            out_.ops.push_back(op);
        } else if (!stopped_) {
            stopped_ = !(*use_)(out_, op);
        }
    }

    // Handles count from 1. With three objects, handles 1 to 3 are valid. Handle 0, negative
    // handles and 4 are ignored, and the current selection stays.
    bool valid(ObjectHandle h) const { return h > 0 && static_cast<std::size_t>(h) <= recording_.objects.size(); }

    // Only changes the current state and writes nothing. The pen and brush are normalized here, so
    // the later comparisons work on normalized values.
    void select(ObjectHandle h) {
        if (!valid(h)) return;
        const GdiObject& o = recording_.object(h);
        switch (o.kind) {
        case ObjectKind::Pen: pen_ = normalizedPen(o.pen); break;
        case ObjectKind::Brush: brush_ = normalizedBrush(o.brush); break;
        case ObjectKind::Font:
            font_ = o.font;
            hasFont_ = true;
            break;
        }
    }

    // Each change appends a new table entry, even when the pen matches an older entry. Switching
    // pens A, B, A adds three entries, and the UsePen index is the new entry's position.
    void usePen() {
        if (penEmitted_ && samePen(pen_, emittedPen_)) return;
        penEmitted_ = true;
        out_.pens.push_back(pen_);
        emit({MetaOpKind::UsePen, static_cast<std::int32_t>(out_.pens.size() - 1)});
        emittedPen_ = pen_;
    }

    void useBrush() {
        if (brushEmitted_ && sameBrush(brush_, emittedBrush_)) return;
        brushEmitted_ = true;
        out_.brushes.push_back(brush_);
        emit({MetaOpKind::UseBrush, static_cast<std::int32_t>(out_.brushes.size() - 1)});
        emittedBrush_ = brush_;
    }

    // Unchanged means the same presence of a selected font and, when one is selected, an equal
    // LogFont. With no font selected, the index is -1.
    void useFont() {
        if (fontEmitted_ && hasFont_ == emittedHasFont_ && (!hasFont_ || font_ == emittedFont_)) return;
        fontEmitted_ = true;
        std::int32_t index = -1;
        if (hasFont_) {
            out_.fonts.push_back(font_);
            index = static_cast<std::int32_t>(out_.fonts.size() - 1);
        }
        emit({MetaOpKind::UseFont, index});
        emittedFont_ = font_;
        emittedHasFont_ = hasFont_;
    }

    // The position still follows every LineTo, so a later visible line starts where a null-pen
    // line would have ended.
    void lineTo(std::int32_t x, std::int32_t y) {
        if (pen_.style == PenStyle::Null) {
            // Nothing is drawn; only the position moves.
            closeRun();
            posX_ = x;
            posY_ = y;
            return;
        }
        // Opens a run. The pen is written first, then a MoveTo only when the position differs from
        // where the last run ended. For example, a run ending at (10,10), a Rectangle, then LineTo
        // (20,0) needs no MoveTo.
        if (runStart_ < 0) {
            usePen();
            if (emittedX_ != posX_ || emittedY_ != posY_) emit({MetaOpKind::MoveTo, posX_, posY_});
            // In streaming mode the points list was cleared by the last closeRun, so this is 0.
            runStart_ = static_cast<std::int32_t>(out_.points.size());
        }
        out_.points.push_back({x, y});
        posX_ = x;
        posY_ = y;
    }

    // The count is at least 1, because a run only opens as its first point is pushed.
    void closeRun() {
        if (runStart_ < 0) return;
        std::int32_t count = static_cast<std::int32_t>(out_.points.size()) - runStart_;
        emit({MetaOpKind::LinesTo, runStart_, count});
        // Only a written run moves the player's pen. A MoveTo record alone changes posX_ but not
        // these.
        emittedX_ = posX_;
        emittedY_ = posY_;
        runStart_ = -1;
        if (use_) out_.points.clear();  // used; the next run starts the list again
    }

    // Both pen and brush are written even when one is null, since the shape uses both.
    void shape(MetaOpKind kind, const DrawRecord& r) {
        if (pen_.style == PenStyle::Null && brush_.style == BrushStyle::Null) return;
        usePen();
        useBrush();
        emit({kind, r.a, r.b, r.c, r.d});
    }

    void text(const DrawRecord& r) {
        // A text index outside the table, or an empty string, drops the record without writing the
        // font.
        if (r.c < 0 || static_cast<std::size_t>(r.c) >= recording_.texts.size()) return;
        if (recording_.texts[static_cast<std::size_t>(r.c)].empty()) return;
        useFont();
        emit({MetaOpKind::Text, r.a, r.b, r.c});
    }

    const Recording& recording_;
    const ReducedOpUse* use_;
    bool stopped_ = false;
    MetaOps out_;
    PenDef pen_{PenStyle::Solid, 0, 0};
    BrushDef brush_{BrushStyle::Solid, rgbColor(255, 255, 255)};
    LogFont font_;
    bool hasFont_ = false;
    // The first use of each kind is always written: some players start from other defaults than
    // the black pen, white brush and system font of a fresh device context.
    bool penEmitted_ = false, brushEmitted_ = false, fontEmitted_ = false;
    PenDef emittedPen_{PenStyle::Solid, 0, 0};
    BrushDef emittedBrush_{BrushStyle::Solid, rgbColor(255, 255, 255)};
    LogFont emittedFont_;
    bool emittedHasFont_ = false;
    // The recording's current position, set by MoveTo and by every LineTo, including null-pen
    // ones.
    std::int32_t posX_ = 0, posY_ = 0;
    // A fresh device context stands at (0, 0).
    std::int32_t emittedX_ = 0, emittedY_ = 0;
    // -1 while no run is open. Otherwise it is the index in out_.points of the open run's first
    // point.
    std::int32_t runStart_ = -1;
};

}  // namespace

MetaOps reduceRecording(const Recording& recording) { return Reducer(recording).run(); }

// use is held only by pointer for the length of this call.
void forEachReducedOp(const Recording& recording, const ReducedOpUse& use) { Reducer(recording, &use).run(); }

}  // namespace kelvaro
