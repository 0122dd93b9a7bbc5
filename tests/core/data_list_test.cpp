// The data list's texts: filling, block commands, paste limits and the read-back.
#include "document/data_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kelvaro {
namespace {

// A list with `rows` x `columns` texts "r.c" from the top-left corner.
std::unique_ptr<DataList> numberedList(int rows, int columns) {
    // text(r, c) is assigned and cleared through its return value, so it hands back the stored
    // string itself; r is the row and c the column in all these tests.
    auto list = std::make_unique<DataList>();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) list->text(r, c) = std::to_string(r) + "." + std::to_string(c);
    return list;
}

// The buffer's rows and columns fields hold the block's extent less one: rows 1..2 give 1 and
// columns 1..3 give 2, while the check below walks 2 rows and 3 columns.
TEST(DataListTest, CopyThenPasteRepeatsTheBlock) {
    auto list = numberedList(4, 4);
    copyBlock(*list, ListBlock{2, 3, 1, 1});  // corners in any order: rows 1..2, columns 1..3
    EXPECT_EQ(list->buffer.columns, 2);
    EXPECT_EQ(list->buffer.rows, 1);
    pasteBlock(*list, 10, 5);
    // Rows 10..11 and columns 5..7 must match the copied rows 1..2 and columns 1..3; the three
    // empty checks after the loop show nothing spills left of, right of or below that block.
    for (int i = 0; i < 2; ++i)
        for (int n = 0; n < 3; ++n) EXPECT_EQ(list->text(10 + i, 5 + n), list->text(1 + i, 1 + n)) << i << "," << n;
    EXPECT_EQ(list->text(10, 4), "");
    EXPECT_EQ(list->text(10, 8), "");
    EXPECT_EQ(list->text(12, 5), "");
}

TEST(DataListTest, PasteDropsWhatFallsBeyondTheGrid) {
    auto list = numberedList(3, 3);
    // Block rows 0..2, columns 0..1; pasted with its left edge on the grid's last column, only
    // block column 0 fits and block column 1 is dropped.
    copyBlock(*list, ListBlock{0, 0, 2, 1});
    pasteBlock(*list, 0, kListColumns - 1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(list->text(r, kListColumns - 1), list->text(r, 0)) << r;
    // Pasted on the last row, only the block's row 0 fits, and rowCount stays kListDataRows, so a
    // paste that reaches past the bottom adds no rows.
    pasteBlock(*list, list->rowCount() - 1, 0);
    EXPECT_EQ(list->text(list->rowCount() - 1, 0), "0.0");
    EXPECT_EQ(list->text(list->rowCount() - 1, 1), "0.1");
    EXPECT_EQ(list->rowCount(), kListDataRows);
}

TEST(DataListTest, CutIsCopyAndDelete) {
    auto list = numberedList(3, 3);
    copyBlock(*list, ListBlock{1, 1, 2, 2});
    // The corners come in the reverse order of the copy, yet the same rows 1..2 and columns 1..2
    // are cleared while texts outside them stay.
    deleteBlock(*list, ListBlock{2, 2, 1, 1});
    EXPECT_EQ(list->text(1, 1), "");
    EXPECT_EQ(list->text(2, 2), "");
    EXPECT_EQ(list->text(0, 0), "0.0");
    EXPECT_EQ(list->text(1, 0), "1.0");
    // The buffer still holds the copied block after the delete, so pasting at the same corner
    // restores the cut texts.
    pasteBlock(*list, 1, 1);
    EXPECT_EQ(list->text(2, 2), "2.2");
}

TEST(DataListTest, PasteNeedsAFirstText) {
    auto list = numberedList(2, 2);
    EXPECT_FALSE(list->buffer.hasFirstText());
    pasteBlock(*list, 0, 0);  // nothing copied: nothing changes
    EXPECT_EQ(list->text(0, 0), "0.0");
    // Cell 5,5 lies outside the numbered 2 x 2 corner, so the block 5..6 copied next holds only
    // empty texts and the buffer reports no first text.
    list->text(5, 5).clear();
    copyBlock(*list, ListBlock{5, 5, 6, 6});
    EXPECT_FALSE(list->buffer.hasFirstText());
    // Copying the single cell 0,0, which holds "0.0", is enough to give the buffer a first text.
    copyBlock(*list, ListBlock{0, 0, 0, 0});
    EXPECT_TRUE(list->buffer.hasFirstText());
}

TEST(DataListTest, InsertRowPushesTheRowsBelowDown) {
    auto list = numberedList(3, 1);
    EXPECT_TRUE(insertRow(*list, 1));
    // A fresh list already counts kListDataRows rows, and the insert adds one more.
    EXPECT_EQ(list->rowCount(), kListDataRows + 1);
    EXPECT_EQ(list->text(1, 0), "");
    EXPECT_EQ(list->text(2, 0), "1.0");
    // Positions past rowCount and negative positions are refused with false.
    EXPECT_FALSE(insertRow(*list, list->rowCount() + 1));
    EXPECT_FALSE(insertRow(*list, -1));
}

TEST(DataListTest, FillWritesNumbersAndEmptyCellsButNotNulls) {
    auto list = std::make_unique<DataList>();
    list->text(0, 2) = "kept";
    list->text(1, 1) = "kept too";
    // DataTable::at takes the column first and the row second, the reverse of text(row, column):
    // at(0, 1) is the value that lands in text(1, 0).
    DataTable table;
    table.lastRow = 1;
    table.lastColumn = 2;
    table.at(0, 0) = Cell{CellState::Number, 0.1};
    table.at(1, 0) = Cell{CellState::Number, -2.5e-20};
    table.at(0, 1) = Cell{CellState::Number, 123456789012345.0};
    // A Null cell leaves the list's text as it was, while an Empty cell overwrites it with an
    // empty text, as "kept" at text(0, 2) shows.
    table.at(1, 1) = Cell{CellState::Null, 0};
    table.at(2, 0) = Cell{CellState::Empty, 0};
    table.at(2, 1) = Cell{CellState::Null, 0};
    fillListFromTable(*list, table);
    // Numbers are written without padding: 0.1 with no trailing digits, the tiny value in exponent
    // form and the 15-digit integer in full with no decimal point.
    EXPECT_EQ(list->text(0, 0), "0.1");
    EXPECT_EQ(list->text(0, 1), "-2.5e-20");
    EXPECT_EQ(list->text(1, 0), "123456789012345");
    EXPECT_EQ(list->text(1, 1), "kept too");
    EXPECT_EQ(list->text(0, 2), "");
    EXPECT_EQ(list->text(1, 2), "");
}

TEST(DataListTest, ListNumbersReadBackToTheirValue) {
    for (double value : {0.1, 1.0 / 3, -1e300, 6.02214076e23, 2.5e-308, 3000.0, -0.0}) {
        const std::string text = listNumberText(value);
        // The first check needs cellFromText to read the text exactly as std::stod does; the
        // second bounds the round trip to a relative error of 1e-14, which for -0.0 is a tolerance
        // of zero.
        EXPECT_EQ(cellFromText(text).value, std::stod(text)) << text;
        EXPECT_NEAR(cellFromText(text).value, value, std::fabs(value) * 1e-14) << text;
    }
}

struct ReadBackCase {
    const char* name;
    std::vector<std::vector<const char*>> rows;  // texts from the top-left corner
    int lastRow;
    int lastColumn;
};

class ReadBackTest : public testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBackTest, FindsRowsAndColumns) {
    const ReadBackCase& c = GetParam();
    auto list = std::make_unique<DataList>();
    // Column k of row r gets the k-th text of the case's row r; a row shorter than the others
    // leaves its later columns empty.
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (std::size_t k = 0; k < c.rows[r].size(); ++k) list->text(int(r), int(k)) = c.rows[r][k];
    Document document;
    readBackList(document, *list);
    EXPECT_EQ(document.table.lastRow, c.lastRow);
    EXPECT_EQ(document.table.lastColumn, c.lastColumn);
    // Every case expects appendBase to be -1 after the read back, whatever the list held.
    EXPECT_EQ(document.state.appendBase, -1);
}

// Rows end at the first empty text in column 0; a column counts when any row up to that last row
// has text in it, and the first column empty in all those rows ends the columns, so the 9s after
// an empty column are ignored. An empty list gives -1 for both.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadBackTest,
    testing::Values(ReadBackCase{"Empty", {}, -1, -1}, ReadBackCase{"OneCell", {{"1"}}, 0, 0},
                    ReadBackCase{"Block", {{"1", "2", "3"}, {"2", "4", "6"}}, 1, 2},
                    ReadBackCase{"ColumnZeroDecidesRows", {{"1", "2"}, {"", "4"}, {"3", "6"}}, 0, 1},
                    ReadBackCase{"EmptyColumnEndsTheDocument", {{"1", "2", "", "9"}, {"2", "4", "", "9"}}, 1, 1},
                    ReadBackCase{"HoleInFirstRowButColumnFilled", {{"1", "2", "", "9"}, {"2", "4", "5", "9"}}, 1, 3},
                    ReadBackCase{"TextBelowLastRowDoesNotCount", {{"1", "2", ""}, {"", "", "7"}}, 0, 1}),
    [](const testing::TestParamInfo<ReadBackCase>& row) { return std::string(row.param.name); });

TEST(DataListTest, ReadBackTurnsTextsIntoCells) {
    auto list = std::make_unique<DataList>();
    const char* texts[3][3] = {{"1", "abc", "2e3"}, {"2", "", "1e400"}, {"3", "12kg", "-.5"}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) list->text(r, k) = texts[r][k];
    // The buffer is filled here so that the read back's clearing of it can be checked at the end.
    copyBlock(*list, ListBlock{0, 0, 0, 0});
    Document document;
    // A cell outside the list's texts, set beforehand, shows that the read back empties the whole
    // table before filling it.
    document.table.at(5, 5) = Cell{CellState::Number, 9};
    readBackList(document, *list);
    const DataTable& t = document.table;
    // at(1, 0) is column 1, row 0, which holds "abc": unreadable text becomes a Number of 0, and
    // "12kg" reads as its leading 12.
    EXPECT_EQ(t.at(1, 0).state, CellState::Number);
    EXPECT_EQ(t.at(1, 0).value, 0.0);  // "abc" is drawn at 0
    EXPECT_EQ(t.at(1, 1).state, CellState::Null);
    EXPECT_EQ(t.at(1, 2).value, 12.0);
    EXPECT_EQ(t.at(2, 0).value, 2000.0);
    EXPECT_EQ(t.at(2, 1).state, CellState::Null);  // beyond a double: not drawable
    EXPECT_EQ(t.at(2, 2).value, -0.5);
    EXPECT_EQ(t.at(5, 5).state, CellState::Empty);
    EXPECT_FALSE(list->buffer.hasFirstText());
    EXPECT_EQ(list->text(0, 0), "1");  // the list keeps its texts
}

TEST(DataListTest, FullListEndsAtTheLastGridRow) {
    auto list = std::make_unique<DataList>();
    for (int r = 0; r < list->rowCount(); ++r) list->text(r, 0) = "1";
    // After the insert, column 0 holds kListDataRows + 1 filled rows, but the read back stops at
    // the grid's last data row.
    insertRow(*list, 0);
    list->text(0, 0) = "1";
    Document document;
    readBackList(document, *list);
    EXPECT_EQ(document.table.lastRow, kListDataRows - 1);
    EXPECT_EQ(document.table.lastColumn, 0);
}

TEST(DataListTest, AutoFillMovesTheCurrentCell) {
    // The second argument picks the move: 0 stays, 1 goes down a row and 2 goes right a column.
    // The third is the row count, so row 99 of 100 cannot move down and the last column cannot
    // move right.
    EXPECT_EQ(cellAfterEntry({3, 4}, 0, 100).row, 3);
    EXPECT_EQ(cellAfterEntry({3, 4}, 1, 100).row, 4);
    EXPECT_EQ(cellAfterEntry({3, 4}, 2, 100).column, 5);
    EXPECT_EQ(cellAfterEntry({99, 4}, 1, 100).row, 99);
    EXPECT_EQ(cellAfterEntry({3, kListColumns - 1}, 2, 100).column, kListColumns - 1);
}

TEST(DataListTest, CommandStatesFollowBufferAndCurrentCell) {
    auto list = numberedList(2, 2);
    // With the second argument false every command is off, whatever the buffer holds.
    const auto off = listCommandStates(*list, false, {0, 0});
    EXPECT_FALSE(off.edit || off.copy || off.cut || off.paste || off.remove || off.insertRow);
    auto on = listCommandStates(*list, true, {0, 0});
    EXPECT_TRUE(on.edit && on.copy && on.cut && on.remove && on.insertRow);
    EXPECT_FALSE(on.paste);
    copyBlock(*list, ListBlock{0, 0, 1, 1});
    // The current cell 5,5 is empty, so copy and cut go off there, while paste follows the filled
    // buffer and is on.
    on = listCommandStates(*list, true, {5, 5});
    EXPECT_TRUE(on.paste && on.edit && on.remove && on.insertRow);
    EXPECT_FALSE(on.copy || on.cut);
}

TEST(DataListTest, HeadersNameTheAxes) {
    EXPECT_EQ(genericListHeader(0), "↓ Ｘ軸ﾃﾞｰﾀ");
    EXPECT_EQ(genericListHeader(1), "↓ Ｙ軸ﾃﾞｰﾀ");
    // Column 0 has its own header, and columns 1 and 99 share the other one.
    EXPECT_EQ(genericListHeader(99), "↓ Ｙ軸ﾃﾞｰﾀ");
}

}  // namespace
}  // namespace kelvaro
