// A recording reduced to what the metafile writers must write: the mapping, the drawing
// operations, and before each of them only the pen, brush or font changes that it sees.
#pragma once

#include <cstdint>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

enum class MetaOpKind : std::uint8_t {
    MapMode,      // a
    ViewportOrg,  // a, b
    ViewportExt,  // a, b
    WindowOrg,    // a, b
    WindowExt,    // a, b
    UsePen,       // a: index into MetaOps::pens
    UseBrush,     // a: index into MetaOps::brushes
    UseFont,      // a: index into MetaOps::fonts, -1 for the device's default font
    MoveTo,       // a, b
    LinesTo,      // a: first index into MetaOps::points, b: count; from the current position
    Rectangle,    // a, b, c, d
    Ellipse,      // a, b, c, d
    Text,         // a, b: top-left of the text cell; c: index into Recording::texts
};

struct MetaOp {
    MetaOpKind kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
};

struct MetaPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The pens, brushes and fonts that the operations use, and the points of the LinesTo runs.
struct MetaOps {
    std::vector<MetaOp> ops;
    std::vector<PenDef> pens;
    std::vector<BrushDef> brushes;
    std::vector<LogFont> fonts;
    std::vector<MetaPoint> points;
};

// A pen as the surface defines it: widths 0 and 1 are the same thinnest line, wider pens are
// solid, and every null pen is the same.
PenDef normalizedPen(const PenDef& pen);
BrushDef normalizedBrush(const BrushDef& brush);
bool samePen(const PenDef& a, const PenDef& b);
bool sameBrush(const BrushDef& a, const BrushDef& b);

// The created objects of one kind that a writer keeps alive in the player's object table, found by
// value: switching back to a recent pen, brush or font selects it again instead of creating it
// anew. Beyond the capacity the least recently used one is deleted, and its slot is taken again.
template <typename Value>
class LiveObjects {
public:
    using Same = bool (*)(const Value&, const Value&);
    LiveObjects(std::size_t capacity, Same same) : capacity_(capacity), same_(same) {}

    // The slot of a live object with this value, marked as just used; -1 when there is none.
    std::int64_t find(const Value& value) {
        for (Entry& e : entries_)
            if (same_(e.value, value)) {
                e.lastUse = ++clock_;
                return e.slot;
            }
        return -1;
    }
    void add(const Value& value, std::uint32_t slot) { entries_.push_back({value, slot, ++clock_}); }

    // When more objects are alive than the capacity: removes the least recently used one that is
    // not `selected` and returns its slot for deletion; -1 otherwise.
    std::int64_t evict(std::int64_t selected) {
        if (entries_.size() <= capacity_) return -1;
        std::size_t oldest = entries_.size();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].slot != selected && (oldest == entries_.size() || entries_[i].lastUse < entries_[oldest].lastUse))
                oldest = i;
        if (oldest == entries_.size()) return -1;
        std::int64_t slot = entries_[oldest].slot;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(oldest));
        return slot;
    }

    // Slots of every live object, for the deletions at the end.
    std::vector<std::uint32_t> slots() const {
        std::vector<std::uint32_t> out;
        for (const Entry& e : entries_) out.push_back(e.slot);
        return out;
    }

private:
    struct Entry {
        Value value;
        std::uint32_t slot;
        std::uint64_t lastUse;
    };
    std::size_t capacity_;
    Same same_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

inline bool sameFont(const LogFont& a, const LogFont& b) { return a == b; }

// Reduces the recording without changing the picture: object changes reach the output only
// when a drawing operation uses them and they differ from what is current (the first use of a
// pen, brush and font always); runs of LineTo become
// one LinesTo; a MoveTo is written only before lines that start from it; lines in the null pen
// only move, and shapes in the null pen and brush are dropped.
MetaOps reduceRecording(const Recording& recording);

}  // namespace kelvaro
