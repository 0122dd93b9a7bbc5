// The history behind undo and redo: each step holds only what one command changed in the
// workspace and the data list's texts, found against one copy of the state as last recorded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "document/data_list.h"
#include "settings/workspace.h"

namespace kelvaro {

using ListRow = std::array<std::string, kListColumns>;

template <typename T>
struct BeforeAfter {
    T before;
    T after;
};

struct CellChange {
    std::uint32_t index = 0;  // in DataTable::cells
    Cell before;
    Cell after;
};

struct RecordChange {
    std::int16_t index = 0;
    SeriesRecord before;
    SeriesRecord after;
};

struct TextChange {
    std::uint32_t index = 0;  // style table: row x kStyleColumns + column; data list: row x kListColumns + column
    std::string before;
    std::string after;
};

// Rows of the data list replaced as a block: an inserted row moves every row below it, so the
// rows around the change stay out of the step.
struct ListRowsChange {
    std::size_t first = 0;
    std::vector<ListRow> before;
    std::vector<ListRow> after;
};

struct TableSize {
    std::int16_t lastColumn = 0;
    std::int16_t lastRow = 0;
};
inline bool operator==(const TableSize& a, const TableSize& b) {
    return a.lastColumn == b.lastColumn && a.lastRow == b.lastRow;
}

// What of the document's state a step takes back: the data list's flags that belong to its texts,
// the file name (the converter's new document has none), the base of the last read and the
// modified mark as the command left it. A save's own marks (saveFailed, readCutShort) stay.
struct DocumentFlags {
    bool listEdited = false;
    bool listFilled = false;
    bool modified = false;
    std::int16_t appendBase = -1;
    std::string fileName;
};
inline bool operator==(const DocumentFlags& a, const DocumentFlags& b) {
    return a.listEdited == b.listEdited && a.listFilled == b.listFilled && a.modified == b.modified &&
           a.appendBase == b.appendBase && a.fileName == b.fileName;
}

struct StyleCursor {
    int currentRow = 1;
    int currentColumn = 0;
    std::int16_t currentStyleRow = 0;
};
inline bool operator==(const StyleCursor& a, const StyleCursor& b) {
    return a.currentRow == b.currentRow && a.currentColumn == b.currentColumn && a.currentStyleRow == b.currentStyleRow;
}

// What one command changed. The graph settings go whole (they are small), without the paper
// catalogue and the printer offsets: those come from files and no undo takes them back.
struct WorkspaceChange {
    std::vector<CellChange> cells;
    std::optional<BeforeAfter<TableSize>> tableSize;
    std::vector<RecordChange> records;
    std::optional<BeforeAfter<DocumentFlags>> documentFlags;
    std::optional<BeforeAfter<GraphSettings>> graph;
    std::vector<TextChange> styleCells;
    std::optional<BeforeAfter<StyleCursor>> styleCursor;
    std::optional<BeforeAfter<CanvasSize>> canvas;
    std::optional<BeforeAfter<GridCell>> sheetCurrent;
    std::vector<TextChange> listTexts;  // the list's row count stayed
    std::optional<ListRowsChange> listRows;

    bool empty() const;
    // Whether the command marked the document modified (an entry, pasted or converted data): such
    // a step between the state saved and the state now makes them differ. Commands that leave the
    // mark as it was (a read-back, added data, cut and paste in the list, the graph's settings)
    // do not, as they never asked for a save; the list's entries waiting to be drawn ask by
    // themselves.
    bool marksModified() const;
};

// The state a change applies to: the workspace and the data list's rows (the list's copy buffer
// is the user's clipboard and no step of the document).
struct EditState {
    Workspace& workspace;
    std::vector<ListRow>& listRows;
};

// What changed from `before` to `after`, the graph settings compared without the catalogue and
// the printer offsets.
WorkspaceChange diffStates(const Workspace& before, const std::vector<ListRow>& listBefore, const Workspace& after,
                           const std::vector<ListRow>& listAfter);

enum class ChangeSide { Before, After };
// Puts one side of `change` into `state`; what the change does not hold stays as it is, and so do
// the catalogue and the printer offsets.
void applyChange(const WorkspaceChange& change, ChangeSide side, EditState state);

struct UndoStep {
    std::string name;  // UTF-8, as the menus show it
    WorkspaceChange change;
};

// The window's history of edits. It keeps a copy of the state as the last command left it: a
// command that is a step records what it changed against that copy; a command that is none
// (zoom, a draw, showing the list) has the copy take its changes, so that no step holds them.
class UndoHistory {
public:
    static constexpr std::size_t kStepLimit = 100;

    // Starts afresh at `workspace` and `list`, no step: a file opened, a new document. That state
    // counts as saved unless the document is modified.
    void reset(const Workspace& workspace, const DataList& list);
    // The copy takes what changed since the last record; no step.
    void absorb(const Workspace& workspace, const DataList& list);
    // What changed since the last record becomes step `name`, after the steps not undone (those
    // undone are dropped); the oldest step goes beyond kStepLimit. False when nothing changed.
    bool record(const Workspace& workspace, const DataList& list, std::string name);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The name of the step undo or redo would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;

    // Takes the last step done back, or does the next step undone again, in `workspace` and
    // `list` (changes since the last record are taken into the copy first, and stay). Nothing
    // happens without such a step.
    void undo(Workspace& workspace, DataList& list);
    void redo(Workspace& workspace, DataList& list);

    // The state now (as last recorded) is the one saved.
    void markSaved();
    // Whether the document differs from what was saved: some step between the saved state and
    // now marks it modified, or the saved state is no longer in the history.
    bool differsFromSaved() const;

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t position() const { return position_; }
    const UndoStep& step(std::size_t index) const { return steps_[index]; }

private:
    void dropUndone();
    void dropOldest();

    Workspace recorded_;
    std::vector<ListRow> recordedRows_;
    std::deque<UndoStep> steps_;
    std::size_t position_ = 0;              // steps done
    std::optional<std::size_t> saved_ = 0;  // the position saved; none when it was dropped
};

}  // namespace kelvaro
