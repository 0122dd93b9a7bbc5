// The document's shared operations: clearing, the cell conversion and finding the X record.
#include "document/data_table.h"

#include <gtest/gtest.h>

#include "row_name.h"

namespace kelvaro {
namespace {

TEST(DataTableClear, EmptiesTableAndRecordNumbersButKeepsTextsAndState) {
    Document d;
    d.table.at(3, 7) = Cell{CellState::Number, 5.0};
    d.table.at(100, 3000) = Cell{CellState::Null, 0.0};
    d.table.lastColumn = 3;
    d.table.lastRow = 7;
    // The aggregate's fields run axis, marker, line style, fit text, pattern, color and line
    // width, so -8 is the color and 25 the width.
    d.records[2] = SeriesRecord{
        SeriesAxis::Y1, MarkerKind::Square, LineStyle::LinearFit, "Y=(1.E+0)", LinePattern::DashDotDot, -8, 25};
    d.records[2].userFit = UserFitModel{"a*x", {{"a", 2, 0.0, std::nullopt}}};
    d.state.fileName = "a.csv";
    d.state.appendBase = 3;
    d.state.modified = true;
    // The clear resets the cells and both extents to 0 and resets each record's drawing fields,
    // but it keeps the fit text.
    clearDocument(d);
    EXPECT_EQ(d.table.lastColumn, 0);
    EXPECT_EQ(d.table.lastRow, 0);
    // The table keeps all kTableColumns x kTableRows cells: it is emptied in place, not shrunk.
    EXPECT_EQ(d.table.cells.size(), static_cast<std::size_t>(kTableColumns) * kTableRows);
    EXPECT_EQ(d.table.at(0, 0).state, CellState::Empty);
    EXPECT_EQ(d.table.at(3, 7).state, CellState::Empty);
    EXPECT_EQ(d.table.at(100, 3000).state, CellState::Empty);
    const SeriesRecord& r = d.records[2];
    EXPECT_TRUE(r.axis == SeriesAxis::X && r.mark == MarkerKind::None && r.style == LineStyle::None &&
                r.pattern == LinePattern::Solid && r.color == 0 && r.lineWidth == 0);
    EXPECT_EQ(r.fitText, "Y=(1.E+0)");
    // The formula fit's model belongs to the series of the document that is gone.
    EXPECT_TRUE(r.userFit.formula.empty() && r.userFit.parameters.empty());
    // The state's file name, append base and modified flag come through the clear untouched.
    EXPECT_EQ(d.state.fileName, "a.csv");
    EXPECT_EQ(d.state.appendBase, 3);
    EXPECT_TRUE(d.state.modified);
}

struct CellCase {
    const char* text;
    CellState state;
    double value;
};

class DataTableCellFromText : public ::testing::TestWithParam<CellCase> {};

// Every text but the empty one gives a Number: spaces are skipped even between digits, trailing
// letters are ignored, and text with no digits reads as 0.
TEST_P(DataTableCellFromText, GivesNullOnlyForTheEmptyText) {
    Cell c = cellFromText(GetParam().text);
    EXPECT_EQ(c.state, GetParam().state) << '"' << GetParam().text << '"';
    EXPECT_DOUBLE_EQ(c.value, GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, DataTableCellFromText,
                         ::testing::Values(CellCase{"", CellState::Null, 0}, CellCase{"x", CellState::Number, 0},
                                           CellCase{" 1 2 ", CellState::Number, 12},
                                           CellCase{" ", CellState::Number, 0},
                                           CellCase{"-.5", CellState::Number, -0.5},
                                           CellCase{"3abc", CellState::Number, 3}),
                         [](const auto& row) { return textRowName(row.param.text); });

struct XRecordCase {
    const char* name;
    std::vector<std::int16_t> axes;  // records 1..n
    std::int16_t lastColumn;
    int expected;
};

class DataTableFindX : public ::testing::TestWithParam<XRecordCase> {};

TEST_P(DataTableFindX, FindsTheFirstXRecordInUse) {
    Document d;
    // Records 1..n take the case's axes cast from their numbers, where 0 is X as the cases show;
    // every later record is set to Y1 so that none of them matches.
    for (std::size_t k = 0; k < GetParam().axes.size(); ++k)
        d.records[k + 1].axis = static_cast<SeriesAxis>(GetParam().axes[k]);
    for (int k = static_cast<int>(GetParam().axes.size()) + 1; k < kSeriesRecords; ++k)
        d.records[k].axis = SeriesAxis::Y1;
    d.table.lastColumn = GetParam().lastColumn;
    EXPECT_EQ(findXRecord(d), GetParam().expected) << GetParam().name;
}

// The search covers records 1 through lastColumn + 1 and returns the first X found there, or 0
// when there is none: with lastColumn 2, the X in record 4 lies beyond the columns in use.
INSTANTIATE_TEST_SUITE_P(Cases, DataTableFindX,
                         ::testing::Values(XRecordCase{"X last of four", {1, 2, 1, 0}, 3, 4},
                                           XRecordCase{"X first", {0, 1, 0}, 2, 1},
                                           XRecordCase{"X beyond the columns in use", {1, 2, 1, 0}, 2, 0},
                                           XRecordCase{"no X", {1, 1}, 1, 0},
                                           XRecordCase{"all 100 columns", {}, 99, 0}),
                         [](const auto& row) { return describedRowName(row.param.name); });

TEST(DataTableFindX, StopsAtTheLastRecord) {
    Document d;
    for (SeriesRecord& r : d.records) r.axis = SeriesAxis::Y1;
    d.records[100].axis = SeriesAxis::X;
    d.table.lastColumn = 100;  // never reached by a read, but the walk must stay inside the records
    // With lastColumn 100 the walk would reach record 101; getting record 100 back shows the walk
    // is clipped at the last record.
    EXPECT_EQ(findXRecord(d), 100);
}

}  // namespace
}  // namespace kelvaro
