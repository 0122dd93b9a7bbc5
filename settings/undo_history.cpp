// The undo history: the changes of one command found against the copy, and put back either way.
#include "settings/undo_history.h"

#include <algorithm>
#include <utility>

namespace kelvaro {

namespace {

// The settings as a step holds them: what the user set, without what comes from files.
GraphSettings editedSettings(const GraphSettings& settings) {
    // Both sides of every comparison and the recorded copy pass through here, so a new paper
    // catalogue or printer offset never makes a step.
    GraphSettings edited = settings;
    edited.papers.clear();
    edited.printerOffsetLeftMm = 0.0f;
    edited.printerOffsetTopMm = 0.0f;
    return edited;
}

template <typename T>
const T& side(const BeforeAfter<T>& change, ChangeSide which) {
    return which == ChangeSide::Before ? change.before : change.after;
}

const std::string& side(const TextChange& change, ChangeSide which) {
    return which == ChangeSide::Before ? change.before : change.after;
}

// Equal values leave `out` untouched, so an empty optional means the field did not change; only
// operator== is needed of T.
template <typename T>
void diffValue(std::optional<BeforeAfter<T>>& out, const T& before, const T& after) {
    if (!(before == after)) out = BeforeAfter<T>{before, after};
}

// Cells are compared index by index over the length of `before`, so both tables must hold the same
// number of cells.
void diffCells(WorkspaceChange& change, const DataTable& before, const DataTable& after) {
    for (std::size_t i = 0; i < before.cells.size(); ++i) {
        if (before.cells[i] != after.cells[i])
            change.cells.push_back(CellChange{static_cast<std::uint32_t>(i), before.cells[i], after.cells[i]});
    }
    diffValue(change.tableSize, TableSize{before.lastColumn, before.lastRow},
              TableSize{after.lastColumn, after.lastRow});
}

// Only these five fields enter a step; the document's other state, such as a save's own marks,
// never goes back with undo.
DocumentFlags documentFlags(const DocumentState& state) {
    return DocumentFlags{state.listEdited, state.listFilled, state.modified, state.appendBase, state.fileName};
}

// Records are compared index by index over the count of `before`; the index is stored as int16,
// which suits the record count.
void diffRecords(WorkspaceChange& change, const Document& before, const Document& after) {
    for (std::size_t k = 0; k < before.records.size(); ++k) {
        if (before.records[k] != after.records[k])
            change.records.push_back(RecordChange{static_cast<std::int16_t>(k), before.records[k], after.records[k]});
    }
    diffValue(change.documentFlags, documentFlags(before.state), documentFlags(after.state));
}

// Equal rows are skipped whole. A changed cell is keyed as row x 7 + column, so row 3, column 5
// gives 26.
void diffStyles(WorkspaceChange& change, const StyleTable& before, const StyleTable& after) {
    for (std::size_t row = 0; row < before.cells.size(); ++row) {
        if (before.cells[row] == after.cells[row]) continue;
        for (std::size_t column = 0; column < before.cells[row].size(); ++column) {
            const std::string& was = before.cells[row][column];
            const std::string& now = after.cells[row][column];
            if (was != now)
                change.styleCells.push_back(
                    TextChange{static_cast<std::uint32_t>(row * kStyleColumns + column), was, now});
        }
    }
    diffValue(change.styleCursor, StyleCursor{before.currentRow, before.currentColumn, before.currentStyleRow},
              StyleCursor{after.currentRow, after.currentColumn, after.currentStyleRow});
}

// Called only when both lists have the same row count; each changed text is keyed as row x
// kListColumns + column.
void diffListTexts(WorkspaceChange& change, const std::vector<ListRow>& before, const std::vector<ListRow>& after) {
    for (std::size_t row = 0; row < before.size(); ++row) {
        if (before[row] == after[row]) continue;
        for (std::size_t column = 0; column < kListColumns; ++column) {
            if (before[row][column] != after[row][column])
                change.listTexts.push_back(TextChange{static_cast<std::uint32_t>(row * kListColumns + column),
                                                      before[row][column], after[row][column]});
        }
    }
}

// Rows inserted or removed: the rows that differ between the equal rows at both ends.
void diffListRows(WorkspaceChange& change, const std::vector<ListRow>& before, const std::vector<ListRow>& after) {
    // Trims the common head, then the common tail, leaving one block per side. For example, before
    // A B C D E and after A B X C D E give first 2 and same 3, so the before block is empty and
    // the after block is X. Capping `same` at shorter - first keeps the tail from overlapping the
    // head: before A A and after A A A give first 2, same 0 and an after block of A. Because the
    // sizes differ when this is called, first never passes shorter.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t first = 0;
    while (first < shorter && before[first] == after[first]) ++first;
    std::size_t same = 0;
    while (same < shorter - first && before[before.size() - 1 - same] == after[after.size() - 1 - same]) ++same;
    ListRowsChange rows;
    rows.first = first;
    rows.before.assign(before.begin() + static_cast<std::ptrdiff_t>(first),
                       before.end() - static_cast<std::ptrdiff_t>(same));
    rows.after.assign(after.begin() + static_cast<std::ptrdiff_t>(first),
                      after.end() - static_cast<std::ptrdiff_t>(same));
    change.listRows = std::move(rows);
}

// The key is decoded as the inverse of diffStyles: 26 / 7 = 3 for the row and 26 % 7 = 5 for the
// column.
void applyTexts(const std::vector<TextChange>& changes, ChangeSide which, StyleTable& styles) {
    for (const TextChange& text : changes)
        styles.cells[text.index / kStyleColumns][text.index % kStyleColumns] = side(text, which);
}

void applyList(const WorkspaceChange& change, ChangeSide which, std::vector<ListRow>& rows) {
    for (const TextChange& text : change.listTexts)
        rows[text.index / kListColumns][text.index % kListColumns] = side(text, which);
    if (!change.listRows) return;
    const ListRowsChange& block = *change.listRows;
    // `from` is the block the rows hold now and `to` the one wanted: going back erases the after
    // rows at `first` and inserts the before rows there, and going forward does the reverse.
    const std::vector<ListRow>& from = which == ChangeSide::Before ? block.after : block.before;
    const std::vector<ListRow>& to = which == ChangeSide::Before ? block.before : block.after;
    const auto at = rows.begin() + static_cast<std::ptrdiff_t>(block.first);
    rows.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(block.first), to.begin(), to.end());
}

// The target keeps its own catalogue and offsets while every other setting comes from `stored`.
void applySettings(const GraphSettings& stored, GraphSettings& settings) {
    std::vector<PaperRecord> papers = std::move(settings.papers);
    const float offsetLeft = settings.printerOffsetLeftMm;
    const float offsetTop = settings.printerOffsetTopMm;
    settings = stored;
    settings.papers = std::move(papers);
    settings.printerOffsetLeftMm = offsetLeft;
    settings.printerOffsetTopMm = offsetTop;
}

// Only the fields the change holds are written; everything else in the document stays.
void applyDocument(const WorkspaceChange& change, ChangeSide which, Document& document) {
    DataTable& table = document.table;
    for (const CellChange& cell : change.cells)
        table.cells[cell.index] = which == ChangeSide::Before ? cell.before : cell.after;
    if (change.tableSize) {
        table.lastColumn = side(*change.tableSize, which).lastColumn;
        table.lastRow = side(*change.tableSize, which).lastRow;
    }
    for (const RecordChange& record : change.records)
        document.records[static_cast<std::size_t>(record.index)] =
            which == ChangeSide::Before ? record.before : record.after;
    if (change.documentFlags) {
        const DocumentFlags& flags = side(*change.documentFlags, which);
        document.state.listEdited = flags.listEdited;
        document.state.listFilled = flags.listFilled;
        document.state.modified = flags.modified;
        document.state.appendBase = flags.appendBase;
        document.state.fileName = flags.fileName;
    }
}

}  // namespace

bool WorkspaceChange::empty() const {
    return cells.empty() && !tableSize && records.empty() && !documentFlags && !graph && styleCells.empty() &&
           !styleCursor && !canvas && !sheetCurrent && listTexts.empty() && !listRows;
}

// A step counts only when it flipped the modified mark, whichever way it went.
bool WorkspaceChange::marksModified() const {
    return documentFlags && documentFlags->before.modified != documentFlags->after.modified;
}

// Lists of equal length are diffed text by text, others as one row block, so at most one of
// listTexts and listRows is filled.
WorkspaceChange diffStates(const Workspace& before, const std::vector<ListRow>& listBefore, const Workspace& after,
                           const std::vector<ListRow>& listAfter) {
    WorkspaceChange change;
    diffCells(change, before.document.table, after.document.table);
    diffRecords(change, before.document, after.document);
    diffValue(change.graph, editedSettings(before.graph), editedSettings(after.graph));
    diffStyles(change, before.styles, after.styles);
    diffValue(change.canvas, before.canvas, after.canvas);
    diffValue(change.sheetCurrent, before.sheetCurrent, after.sheetCurrent);
    if (listBefore.size() == listAfter.size()) {
        diffListTexts(change, listBefore, listAfter);
    } else {
        diffListRows(change, listBefore, listAfter);
    }
    return change;
}

// The style cells are written before the cursor, and the list goes last.
void applyChange(const WorkspaceChange& change, ChangeSide which, EditState state) {
    Workspace& workspace = state.workspace;
    applyDocument(change, which, workspace.document);
    if (change.graph) applySettings(side(*change.graph, which), workspace.graph);
    applyTexts(change.styleCells, which, workspace.styles);
    if (change.styleCursor) {
        const StyleCursor& cursor = side(*change.styleCursor, which);
        workspace.styles.currentRow = cursor.currentRow;
        workspace.styles.currentColumn = cursor.currentColumn;
        workspace.styles.currentStyleRow = cursor.currentStyleRow;
    }
    if (change.canvas) workspace.canvas = side(*change.canvas, which);
    if (change.sheetCurrent) workspace.sheetCurrent = side(*change.sheetCurrent, which);
    applyList(change, which, state.listRows);
}

// A modified document has no saved position, so differsFromSaved reports true until the next
// markSaved.
void UndoHistory::reset(const Workspace& workspace, const DataList& list) {
    recorded_ = workspace;
    recorded_.graph = editedSettings(workspace.graph);
    recordedRows_ = list.rows;
    steps_.clear();
    position_ = 0;
    saved_ = workspace.document.state.modified ? std::nullopt : std::optional<std::size_t>(0);
}

// The diff is applied forward to the copy only, so the live state is left alone and no step is
// made.
void UndoHistory::absorb(const Workspace& workspace, const DataList& list) {
    const WorkspaceChange change = diffStates(recorded_, recordedRows_, workspace, list.rows);
    applyChange(change, ChangeSide::After, EditState{recorded_, recordedRows_});
}

// The copy is brought up to `workspace` before the steps are trimmed. The new step always ends the
// history, and position_ rises to match before any trimming of the oldest step.
bool UndoHistory::record(const Workspace& workspace, const DataList& list, std::string name) {
    WorkspaceChange change = diffStates(recorded_, recordedRows_, workspace, list.rows);
    if (change.empty()) return false;
    applyChange(change, ChangeSide::After, EditState{recorded_, recordedRows_});
    dropUndone();
    steps_.push_back(UndoStep{std::move(name), std::move(change)});
    ++position_;
    if (steps_.size() > kStepLimit) dropOldest();
    return true;
}

std::string UndoHistory::undoName() const { return canUndo() ? steps_[position_ - 1].name : std::string(); }

std::string UndoHistory::redoName() const { return canRedo() ? steps_[position_].name : std::string(); }

// Absorbing first lets changes made outside any step, such as a zoom, stay in the workspace. The
// step's before side then goes into both the live state and the copy, so the two stay equal and
// the next record diffs only later edits.
void UndoHistory::undo(Workspace& workspace, DataList& list) {
    if (!canUndo()) return;
    absorb(workspace, list);
    const WorkspaceChange& change = steps_[position_ - 1].change;
    applyChange(change, ChangeSide::Before, EditState{workspace, list.rows});
    applyChange(change, ChangeSide::Before, EditState{recorded_, recordedRows_});
    --position_;
}

// This mirrors undo, applying the step's after side to the live state and the copy.
void UndoHistory::redo(Workspace& workspace, DataList& list) {
    if (!canRedo()) return;
    absorb(workspace, list);
    const WorkspaceChange& change = steps_[position_].change;
    applyChange(change, ChangeSide::After, EditState{workspace, list.rows});
    applyChange(change, ChangeSide::After, EditState{recorded_, recordedRows_});
    ++position_;
}

void UndoHistory::markSaved() { saved_ = position_; }

// The steps between the two positions are checked, whichever lies ahead. With saved 2 and position
// 4, steps 2 and 3 are checked, and any one of them that flipped the mark makes the states differ.
bool UndoHistory::differsFromSaved() const {
    if (!saved_) return true;
    const std::size_t from = std::min(*saved_, position_);
    const std::size_t to = std::max(*saved_, position_);
    for (std::size_t i = from; i < to; ++i) {
        if (steps_[i].change.marksModified()) return true;
    }
    return false;
}

// A saved position among the undone steps keeps pointing at position_ only when every step between
// them left the mark alone; otherwise it is lost, because those steps are erased.
void UndoHistory::dropUndone() {
    if (saved_ && *saved_ > position_) {
        // The saved state goes with the steps undone, unless none of them changed data.
        bool dataBetween = false;
        for (std::size_t i = position_; i < *saved_; ++i) dataBetween = dataBetween || steps_[i].change.marksModified();
        saved_ = dataBetween ? std::nullopt : std::optional<std::size_t>(position_);
    }
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
}

// Removing the front step shifts every position down by one. A saved position of 0 lay before that
// step, so it stays 0 only when the step did not flip the mark. position_ is at least 1 here
// because record raised it first.
void UndoHistory::dropOldest() {
    if (saved_) {
        if (*saved_ > 0) {
            --*saved_;
        } else if (steps_.front().change.marksModified()) {
            saved_.reset();
        }
    }
    steps_.pop_front();
    --position_;
}

}  // namespace kelvaro
