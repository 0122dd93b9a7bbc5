// The draw command's read-back of an edited data list into the workspace.
#include <gtest/gtest.h>

#include <memory>

#include "document/data_list.h"
#include "settings/style_table.h"
#include "settings/workspace.h"

namespace kelvaro {
namespace {

// Each test starts from a workspace that has already read a 3×3 list and then had its series and
// sheet edited by hand, so a later read-back shows what it resets and what it keeps.
struct ListReadBackTest : testing::Test {
    void SetUp() override {
        initializeWorkspace(ws);
        // Cell (r, c) holds r·10 + c, so row 2, column 1 reads "21" and all nine cells are
        // numeric.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) list->text(r, c) = std::to_string(r * 10 + c);
        // A document read before, with styles the user changed.
        readBackList(ws.document, *list);
        // Defaults are set before the edits below, so the edits are what a read-back must undo or
        // keep: series 2 as a cubic fit, series 3 on Y2, two style-sheet cells and an x minimum of
        // 7.
        resetGraphDefaults(ws);
        ws.document.records[2].style = LineStyle::CubicFit;
        ws.document.records[3].axis = SeriesAxis::Y2;
        ws.styles.cells[2][kStyleColStyle] = "changed";
        ws.styles.cells[5][kStyleColName] = "old series";
        ws.graph.sheetText[kRowXMin] = "7";
        // The tests below check that a read-back clears this flag.
        ws.document.state.listEdited = true;
    }
    Workspace ws;
    std::unique_ptr<DataList> list = std::make_unique<DataList>();
};

// The expected state comes from reading the same list into a newly initialized workspace; with the
// default choice the edited workspace must match it, lose the name in style row 5 and show "Auto"
// again as x minimum.
TEST_F(ListReadBackTest, EverySeriesGetsItsDefaultStyleAgain) {
    Workspace fresh;
    initializeWorkspace(fresh);
    auto freshList = std::make_unique<DataList>(*list);
    readBackList(fresh.document, *freshList);
    resetGraphDefaults(fresh);

    // With no style choice given the read-back reports true, as it does for ListStyles::Defaults.
    EXPECT_TRUE(takeListReadBack(ws, *list));
    EXPECT_FALSE(ws.document.state.listEdited);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ws.document.records[k].axis, fresh.document.records[k].axis) << k;
        EXPECT_EQ(ws.document.records[k].style, fresh.document.records[k].style) << k;
        EXPECT_EQ(ws.document.records[k].mark, fresh.document.records[k].mark) << k;
    }
    EXPECT_EQ(ws.styles.cells, fresh.styles.cells);
    EXPECT_EQ(ws.styles.cells[5][kStyleColName], "");
    EXPECT_EQ(ws.graph.sheetText[kRowXMin], "Auto");
}

// Emptying column 2 in every row ends the data at column 1, though row 0 of column 3 holds "5";
// style row 3, which belongs to the emptied column, loses its name.
TEST_F(ListReadBackTest, ClearedColumnEndsTheDocument) {
    for (int r = 0; r < 3; ++r) list->text(r, 2).clear();
    list->text(0, 3) = "5";
    takeListReadBack(ws, *list);
    EXPECT_EQ(ws.document.table.lastColumn, 1);
    EXPECT_EQ(ws.document.table.lastRow, 2);
    EXPECT_EQ(ws.styles.cells[3][kStyleColName], "");
}

// Asked for defaults, series 2 goes back from the cubic fit to a polyline and the x minimum back
// to "Auto".
TEST_F(ListReadBackTest, DefaultsUnlessAskedToKeep) {
    EXPECT_TRUE(takeListReadBack(ws, *list, ListStyles::Defaults));
    EXPECT_EQ(ws.document.records[2].style, LineStyle::Polyline);
    EXPECT_EQ(ws.graph.sheetText[kRowXMin], "Auto");
}

// A list edit with the styles kept: what the columns are afterwards, and what each kept or new
// series shows.
struct KeepCase {
    const char* name;
    int columnsAfter;   // data columns after the edit (3 before)
    int xColumnBefore;  // 0-based
};

struct ListReadBackKeepTest : ListReadBackTest, testing::WithParamInterface<KeepCase> {};

TEST_P(ListReadBackKeepTest, SheetAndExistingSeriesStayNewSeriesGetDefaults) {
    const KeepCase& c = GetParam();
    // Choosing item 0 in the axis column of style row xColumnBefore + 1 moves x to that 0-based
    // column; style row k belongs to column k − 1.
    if (c.xColumnBefore != 0) {
        chooseStyleItem(ws.document, ws.styles, c.xColumnBefore + 1, kStyleColAxis, 0);
        ASSERT_EQ(xColumnOf(ws.document), c.xColumnBefore);
    }
    // Snapshot taken after the x choice and before the edit; kept series and the whole graph must
    // still equal it.
    const Workspace before = ws;
    // Columns below columnsAfter get numbers and the rest are emptied, so the first empty column
    // ends the data at columnsAfter.
    for (int r = 0; r < 3; ++r) {
        for (int column = 0; column < kListColumns; ++column)
            list->text(r, column) = column < c.columnsAfter ? std::to_string(r + column) : std::string();
    }
    // The same list read into a new document gives the defaults a new series takes.
    Workspace fresh;
    initializeWorkspace(fresh);
    auto freshList = std::make_unique<DataList>(*list);
    readBackList(fresh.document, *freshList);
    resetGraphDefaults(fresh);

    // Keeping styles on a document that had series reports false, while the same call on an empty
    // workspace below reports true.
    EXPECT_FALSE(takeListReadBack(ws, *list, ListStyles::KeepExisting));
    EXPECT_FALSE(ws.document.state.listEdited);
    EXPECT_EQ(ws.document.state.appendBase, -1);
    EXPECT_EQ(ws.document.table.lastColumn, c.columnsAfter - 1);
    // The graph is left as it was, hand-set x minimum of 7 included.
    EXPECT_EQ(ws.graph.sheetText, before.graph.sheetText);
    EXPECT_TRUE(ws.graph == before.graph);
    const bool xKept = c.xColumnBefore < c.columnsAfter;
    EXPECT_EQ(xColumnOf(ws.document), xKept ? c.xColumnBefore : 0);
    for (int k = 1; k <= c.columnsAfter; ++k) {
        // A series keeps its earlier style if it existed before, except style row 1 when x was
        // lost, as column 0 then becomes x: in xColumnRemoved row 1 takes fresh defaults and row 2
        // its old style; in twoColumnsAdded rows 4 and 5 are fresh.
        const bool kept = k <= 3 && (xKept || k != 1);
        const Workspace& expected = kept ? before : fresh;
        EXPECT_EQ(ws.styles.cells[k], expected.styles.cells[k]) << k;
        EXPECT_EQ(ws.document.records[k].axis, expected.document.records[k].axis) << k;
        EXPECT_EQ(ws.document.records[k].style, expected.document.records[k].style) << k;
        EXPECT_EQ(ws.document.records[k].mark, expected.document.records[k].mark) << k;
        EXPECT_EQ(ws.document.records[k].color, expected.document.records[k].color) << k;
    }
    // Style rows past the last data column are left without a name.
    for (int k = c.columnsAfter + 1; k < kStyleRows; ++k) EXPECT_EQ(ws.styles.cells[k][kStyleColName], "") << k;
    EXPECT_EQ(ws.styles.cells[0], before.styles.cells[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListReadBackKeepTest,
                         testing::Values(KeepCase{"sameColumns", 3, 0}, KeepCase{"twoColumnsAdded", 5, 0},
                                         KeepCase{"lastColumnRemoved", 2, 0}, KeepCase{"xSecondColumnKept", 4, 1},
                                         KeepCase{"xColumnRemoved", 2, 2}),
                         [](const testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

// With no earlier series to keep, KeepExisting gives the same style sheet and graph texts as a
// fresh read, and reports true.
TEST_F(ListReadBackTest, KeepingWithoutAnEarlierSeriesGivesTheDefaults) {
    Workspace empty;
    initializeWorkspace(empty);
    empty.document.state.listEdited = true;
    Workspace fresh;
    initializeWorkspace(fresh);
    auto freshList = std::make_unique<DataList>(*list);
    readBackList(fresh.document, *freshList);
    resetGraphDefaults(fresh);

    EXPECT_TRUE(takeListReadBack(empty, *list, ListStyles::KeepExisting));
    EXPECT_EQ(empty.styles.cells, fresh.styles.cells);
    EXPECT_EQ(empty.graph.sheetText, fresh.graph.sheetText);
}

}  // namespace
}  // namespace kelvaro
