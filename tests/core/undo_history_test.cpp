// The undo history: a change found between two states puts either state back whole, the history
// keeps 100 steps, and it knows whether the data differs from the state saved.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/undo_history.h"

using namespace kelvaro;

namespace {

// A small workspace as the window holds one: three rows of X and two series, drawn styles.
struct State {
    Workspace workspace;
    DataList list;

    // Cell (column, row) holds row*10+column, so cell (1, 1) holds 11, the value a later undo must
    // bring back. The list is filled from the finished table, so it starts in step with it.
    State() {
        initializeWorkspace(workspace);
        DataTable& table = workspace.document.table;
        table.lastColumn = 2;
        table.lastRow = 2;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                table.at(column, row) = Cell{CellState::Number, row * 10.0 + column};
        workspace.document.state.appendBase = -1;
        resetGraphDefaults(workspace);
        fillListFromTable(list, table);
        // The extra paper and the left printer offset give values that the catalogue check later
        // expects to survive an applied change.
        workspace.graph.papers.push_back(PaperRecord{});
        workspace.graph.printerOffsetLeftMm = 1.5f;
    }
};

// Two states match when the whole workspace compares equal and the list rows match. No other
// member of the list is compared.
bool sameState(const State& a, const State& b) { return a.workspace == b.workspace && a.list.rows == b.list.rows; }

// One edit is applied to a copy of the base state. marksModified is what the change found between
// the two states must report.
struct EditCase {
    const char* name;
    std::function<void(State&)> edit;
    bool marksModified;
};

class UndoChangeTest : public testing::TestWithParam<EditCase> {};

// For each edit, applying the Before side to the edited state must give back the base exactly.
// Applying the After side to that result must give back the edit, so each side holds a whole
// state.
TEST_P(UndoChangeTest, EachSidePutsItsStateBackWhole) {
    const State before;
    State after = before;
    GetParam().edit(after);
    // This guards the case itself. An edit that changed nothing visible here would let the round
    // trip pass without testing anything.
    ASSERT_FALSE(sameState(before, after));

    const WorkspaceChange change = diffStates(before.workspace, before.list.rows, after.workspace, after.list.rows);
    EXPECT_FALSE(change.empty());
    // Only edits that touch the document's modified flag expect marksModified. Cell, list and
    // settings edits do not.
    EXPECT_EQ(change.marksModified(), GetParam().marksModified);

    State undone = after;
    applyChange(change, ChangeSide::Before, EditState{undone.workspace, undone.list.rows});
    EXPECT_TRUE(sameState(undone, before));
    State redone = undone;
    applyChange(change, ChangeSide::After, EditState{redone.workspace, redone.list.rows});
    EXPECT_TRUE(sameState(redone, after));
}

// The edits touch each part the diff compares, one at a time: table cells and size, series
// records, sheet and title settings, the style grid and its cursor, the canvas, list text and
// rows, and document state. The last case changes all of these at once.
const EditCase kEdits[] = {
    {"cell", [](State& s) { s.workspace.document.table.at(1, 2).value = -4; }, false},
    {"cell_to_null",
     [](State& s) {
         s.workspace.document.table.at(2, 0) = Cell{CellState::Null, 0};
     },
     false},
    {"table_size",
     [](State& s) {
         // Raising lastRow and filling the new row changes the table's extent as well as its
         // cells, so undo must shrink the table back.
         s.workspace.document.table.lastRow = 3;
         s.workspace.document.table.at(0, 3) = Cell{CellState::Number, 30};
     },
     false},
    {"series_style", [](State& s) { s.workspace.document.records[2].style = LineStyle::LinearFit; }, false},
    {"fit_text", [](State& s) { s.workspace.document.records[3].fitText = "y = 2x"; }, false},
    {"sheet_text", [](State& s) { s.workspace.graph.sheetText[kRowXMax] = "100"; }, false},
    {"frame",
     [](State& s) {
         s.workspace.graph.pageFrame.left += 56.7;
         s.workspace.graph.frameLeft += 57;
     },
     false},
    {"title_font", [](State& s) { s.workspace.graph.titleFonts[kTitleX].bold = true; }, false},
    {"style_cell", [](State& s) { s.workspace.styles.cells[2][kStyleColStyle] = "ｽﾌﾟﾗｲﾝ近似"; }, false},
    {"style_cursor", [](State& s) { s.workspace.styles.currentRow = 3; }, false},
    {"canvas", [](State& s) { s.workspace.canvas.widthTwips += 100; }, false},
    {"sheet_current",
     [](State& s) {
         s.workspace.sheetCurrent = {8, 1};
     },
     false},
    {"list_text", [](State& s) { s.list.text(5, 7) = "12.5"; }, false},
    {"list_row_inserted", [](State& s) { insertRow(s.list, 1); }, false},
    {"list_row_inserted_at_the_end", [](State& s) { insertRow(s.list, s.list.rowCount()); }, false},
    {"list_row_removed", [](State& s) { s.list.rows.erase(s.list.rows.begin() + 1); }, false},
    {"list_pending", [](State& s) { s.workspace.document.state.listEdited = true; }, false},
    {"modified_mark", [](State& s) { s.workspace.document.state.modified = true; }, true},
    {"append_base", [](State& s) { s.workspace.document.state.appendBase = 2; }, false},
    {"file_name", [](State& s) { s.workspace.document.state.fileName = "a.csv"; }, false},
    {"everything_at_once",
     [](State& s) {
         // The last edit inserts a list row and then writes text into it, so both must be undone
         // and redone together for the round trip to hold.
         s.workspace.document.table.at(0, 0).value = 7;
         s.workspace.graph.titleText[kTitleGraph] = "T";
         s.workspace.styles.cells[1][kStyleColName] = "x";
         insertRow(s.list, 0);
         s.list.text(0, 0) = "1";
         s.workspace.document.state.modified = true;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Edits, UndoChangeTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A new paper and a new printer offset give an empty change. A later change applied to this state
// leaves those fields alone, because they are outside what a change covers.
TEST(UndoChange, CatalogueAndPrinterOffsetsAreNoChangeAndStay) {
    const State before;
    State after = before;
    after.workspace.graph.papers.push_back(PaperRecord{});
    after.workspace.graph.printerOffsetTopMm = 2.0f;
    EXPECT_TRUE(diffStates(before.workspace, before.list.rows, after.workspace, after.list.rows).empty());

    State edited = before;
    edited.workspace.graph.sheetText[kRowTitle] = "T";
    const WorkspaceChange change = diffStates(before.workspace, before.list.rows, edited.workspace, edited.list.rows);
    // The change found between before and edited is applied to after, which differs from before in
    // its papers and top offset. Only the sheet title text may move.
    applyChange(change, ChangeSide::After, EditState{after.workspace, after.list.rows});
    EXPECT_EQ(after.workspace.graph.sheetText[kRowTitle], "T");
    EXPECT_EQ(after.workspace.graph.papers.size(), 2u);
    EXPECT_EQ(after.workspace.graph.printerOffsetTopMm, 2.0f);
    EXPECT_EQ(after.workspace.graph.printerOffsetLeftMm, 1.5f);
}

// Filling column 4 in all kListDataRows rows records one text entry per cell. It does not fall
// back to storing the list rows whole.
TEST(UndoChange, AWholeColumnHoldsOnlyItsCells) {
    const State before;
    State after = before;
    for (int row = 0; row < kListDataRows; ++row) after.list.text(row, 4) = std::to_string(row);
    const WorkspaceChange change = diffStates(before.workspace, before.list.rows, after.workspace, after.list.rows);
    EXPECT_EQ(change.listTexts.size(), std::size_t(kListDataRows));
    EXPECT_FALSE(change.listRows);
}

// reset takes the starting point. Recording with nothing changed returns false and adds no step,
// so the undo name stays empty.
TEST(UndoHistory, NothingChangedRecordsNoStep) {
    State s;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    EXPECT_FALSE(history.record(s.workspace, s.list, "none"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.undoName().empty());
}

// undoName names the step that undo would take back, and redoName names the one that redo would
// restore.
TEST(UndoHistory, UndoAndRedoWalkTheSteps) {
    State s;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    const State start = s;
    s.list.text(0, 0) = "9";
    ASSERT_TRUE(history.record(s.workspace, s.list, "ﾃﾞｰﾀの入力"));
    const State first = s;
    s.workspace.graph.sheetText[kRowXMax] = "10";
    ASSERT_TRUE(history.record(s.workspace, s.list, "Ｘ軸最大値の変更"));
    const State second = s;

    EXPECT_EQ(history.undoName(), "Ｘ軸最大値の変更");
    history.undo(s.workspace, s.list);
    EXPECT_TRUE(sameState(s, first));
    EXPECT_EQ(history.undoName(), "ﾃﾞｰﾀの入力");
    EXPECT_EQ(history.redoName(), "Ｘ軸最大値の変更");
    history.undo(s.workspace, s.list);
    EXPECT_TRUE(sameState(s, start));
    EXPECT_FALSE(history.canUndo());
    history.redo(s.workspace, s.list);
    history.redo(s.workspace, s.list);
    EXPECT_TRUE(sameState(s, second));
    EXPECT_FALSE(history.canRedo());

    // A new step after an undo drops the step undone.
    history.undo(s.workspace, s.list);
    // After one undo, recording a new step drops the undone step. Two steps remain, the first and
    // the new one, and there is nothing to redo.
    s.workspace.graph.sheetText[kRowXMin] = "1";
    ASSERT_TRUE(history.record(s.workspace, s.list, "Ｘ軸最小値の変更"));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stepCount(), 2u);
}

TEST(UndoHistory, ChangesOutsideStepsStayThroughUndo) {
    State s;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    s.workspace.document.table.at(1, 1).value = 99;
    ASSERT_TRUE(history.record(s.workspace, s.list, "cell"));
    // A zoom is no step: the history takes it without one.
    s.workspace.graph.zoom = 0.5f;
    // absorb takes the current state as the base without making a step, so the next undo does not
    // roll back the zoom.
    history.absorb(s.workspace, s.list);
    history.undo(s.workspace, s.list);
    // 11 is the constructor's value for cell (1, 1): 1*10+1.
    EXPECT_EQ(s.workspace.document.table.at(1, 1).value, 11);
    EXPECT_EQ(s.workspace.graph.zoom, 0.5f);
    // Nor does a change made after the last record (a pass's fit text) go with the undo.
    s.workspace.document.records[2].fitText = "y = x";
    // The fit text was set after the undo and belongs to no step, so redo restores only the cell
    // and keeps the fit text.
    history.redo(s.workspace, s.list);
    EXPECT_EQ(s.workspace.document.table.at(1, 1).value, 99);
    EXPECT_EQ(s.workspace.document.records[2].fitText, "y = x");
}

// Of 105 recorded steps, the oldest five are dropped at the limit. Undo therefore stops at
// states[5], the state after step 5, and redo would next take step 6.
TEST(UndoHistory, KeepsTheLastHundredSteps) {
    State s;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    std::vector<State> states{s};
    for (int step = 1; step <= 105; ++step) {
        // Each step writes its own row, so every record sees a change and returns true.
        s.list.text(step, 1) = std::to_string(step);
        ASSERT_TRUE(history.record(s.workspace, s.list, "step " + std::to_string(step)));
        states.push_back(s);
    }
    EXPECT_EQ(history.stepCount(), UndoHistory::kStepLimit);
    int undone = 0;
    while (history.canUndo()) {
        history.undo(s.workspace, s.list);
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_TRUE(sameState(s, states[5]));
    EXPECT_EQ(history.redoName(), "step 6");
}

// Each character of the script is one action. differs is what differsFromSaved must report once
// the script has run.
struct SavedCase {
    const char* name;
    // Steps: 'd' changes the table and marks it modified, 's' only the settings; 'S' saves there, 'u' undoes, 'r' redoes.
    const char* script;
    bool differs;
};

class UndoSavedTest : public testing::TestWithParam<SavedCase> {};

// count numbers the actions from 1. Each 'd' or 's' therefore writes a value different from the
// one before it, so record sees a change.
TEST_P(UndoSavedTest, DiffersFromSaved) {
    State s;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    int count = 0;
    for (const char* c = GetParam().script; *c; ++c) {
        ++count;
        switch (*c) {
        case 'd':
            s.workspace.document.table.at(2, 1).value = count;
            s.workspace.document.state.modified = true;
            history.record(s.workspace, s.list, "d");
            break;
        case 's':
            s.workspace.graph.sheetText[kRowTitle] = std::to_string(count);
            history.record(s.workspace, s.list, "s");
            break;
        case 'S':
            // As the window saves: the mark cleared, the copy told, the place kept.
            s.workspace.document.state.modified = false;
            // absorb comes before markSaved so that the cleared modified flag joins the base
            // without a step of its own. The saved point is then the current place in the history.
            history.absorb(s.workspace, s.list);
            history.markSaved();
            break;
        case 'u': history.undo(s.workspace, s.list); break;
        case 'r': history.redo(s.workspace, s.list); break;
        }
    }
    // Settings-only steps do not count here. Only data steps between the current place and the
    // saved place make the data differ.
    EXPECT_EQ(history.differsFromSaved(), GetParam().differs);
}

// "dSus" gives true: undoing d moves the data away from the save, and the new step removes the way
// back. "dsSus" gives false: the only step dropped or taken lies in the settings, so the data
// still equals what was saved.
const SavedCase kSaved[] = {
    {"opened", "", false},
    {"data_step", "d", true},
    {"settings_step", "s", false},
    {"data_step_undone", "du", false},
    {"data_step_redone", "dur", true},
    {"saved_then_undone", "dSu", true},
    {"saved_undone_and_redone", "dSur", false},
    {"saved_then_settings", "dSs", false},
    {"saved_state_dropped_by_a_new_step", "dSus", true},
    {"settings_undone_past_saved_then_new_step", "dsSus", false},
    {"undone_to_before_save_then_new_data", "ddSuud", true},
};

INSTANTIATE_TEST_SUITE_P(Scripts, UndoSavedTest, testing::ValuesIn(kSaved),
                         [](const testing::TestParamInfo<SavedCase>& info) { return std::string(info.param.name); });

// With 101 data steps and a limit of 100, the first step is dropped. Undoing everything stops one
// step after the opened state, so the saved state cannot be reached.
TEST(UndoHistory, SavedStateBeyondTheLimitIsForgotten) {
    State s;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    for (int step = 1; step <= 101; ++step) {
        s.workspace.document.table.at(1, step).value = step;
        s.workspace.document.state.modified = true;
        history.record(s.workspace, s.list, "d");
    }
    while (history.canUndo()) history.undo(s.workspace, s.list);
    EXPECT_TRUE(history.differsFromSaved());
}

// A state that is already modified at reset has no saved point, so the history differs from the
// start.
TEST(UndoHistory, AModifiedDocumentHasNoSavedState) {
    State s;
    s.workspace.document.state.modified = true;
    UndoHistory history;
    history.reset(s.workspace, s.list);
    EXPECT_TRUE(history.differsFromSaved());
}

}  // namespace
