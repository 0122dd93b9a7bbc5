// The player's object table as a metafile writer fills it: the pens, brushes and fonts it keeps
// alive, and which slot each one takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "output/metafile_ops.h"

namespace kelvaro {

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
            if (entries_[i].slot != selected &&
                (oldest == entries_.size() || entries_[i].lastUse < entries_[oldest].lastUse))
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

enum class MetaObjectKind { Pen, Brush, Font };

// A slot of the table for an object to select, and whether the writer must first create it there.
struct ObjectSlot {
    std::uint32_t slot = 0;
    bool create = false;
};

// The slots of one metafile's object table. A new object takes the lowest free slot, as players
// fill their table; a slot freed by a deletion is taken again.
class MetaObjectTable {
public:
    // Slots below firstSlot are never given (EMF keeps index 0 for the metafile itself).
    explicit MetaObjectTable(std::size_t firstSlot) : used_(firstSlot, true) {}

    // The live object with this value, or a free slot given to it.
    ObjectSlot take(const PenDef& pen) { return take(pens_, pen); }
    ObjectSlot take(const BrushDef& brush) { return take(brushes_, brush); }
    ObjectSlot take(const LogFont& font) { return take(fonts_, font); }

    // After selecting an object of this kind (`selected`: its slot, -1 for a stock object): the
    // slot of the object of the kind to delete now, already free again; -1 when none is due.
    std::int64_t release(MetaObjectKind kind, std::int64_t selected) {
        switch (kind) {
        case MetaObjectKind::Pen: return release(pens_, selected);
        case MetaObjectKind::Brush: return release(brushes_, selected);
        case MetaObjectKind::Font: return release(fonts_, selected);
        }
        return -1;
    }

    // A slot for an object that its writer keeps alive to the end and deletes itself.
    std::uint32_t keepSlot() { return freeSlot(); }

    // Slots of every live object, pens first, then brushes, then fonts: the deletions at the end.
    std::vector<std::uint32_t> liveSlots() const;
    // Entries the table has needed at most, the reserved ones included.
    std::size_t size() const { return used_.size(); }

private:
    template <typename Value>
    ObjectSlot take(LiveObjects<Value>& live, const Value& value) {
        if (std::int64_t found = live.find(value); found >= 0) return {static_cast<std::uint32_t>(found), false};
        std::uint32_t slot = freeSlot();
        live.add(value, slot);
        return {slot, true};
    }
    template <typename Value>
    std::int64_t release(LiveObjects<Value>& live, std::int64_t selected) {
        std::int64_t evicted = live.evict(selected);
        if (evicted >= 0) used_[static_cast<std::size_t>(evicted)] = false;
        return evicted;
    }
    std::uint32_t freeSlot();

    std::vector<bool> used_;
    // A series switches between its line pen, its markers' outline pen and fill brush.
    LiveObjects<PenDef> pens_{4, samePen};
    LiveObjects<BrushDef> brushes_{4, sameBrush};
    LiveObjects<LogFont> fonts_{3, sameFont};
};

}  // namespace kelvaro
