// The data list's texts: the grid the user edits in place of the table, its own copy buffer,
// the block commands and the read-back that turns the texts into a new document.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/data_table.h"

namespace kelvaro {

constexpr int kListColumns = 100;    // grid columns 0..99
constexpr int kListDataRows = 2999;  // grid rows 1..2999 below the header row

// The list's own cut/copy buffer: the block's size and its texts, row by row. Only copy and cut
// fill it; the read-back and clearing the document empty it.
struct CopyBuffer {
    std::int16_t columns = 0;        // columns of the block - 1
    std::int16_t rows = 0;           // rows of the block - 1
    std::vector<std::string> texts;  // (rows + 1) x (columns + 1); empty: nothing copied

    // What the paste command needs: a first text to paste.
    bool hasFirstText() const { return !texts.empty() && !texts.front().empty(); }
};

// Grid row r + 1 shows data row r; here rows count from the first data row. The grid grows by
// one row with each inserted row; the read-back looks at the first kListDataRows rows only.
struct DataList {
    std::vector<std::array<std::string, kListColumns>> rows =
        std::vector<std::array<std::string, kListColumns>>(kListDataRows);
    CopyBuffer buffer;

    int rowCount() const { return static_cast<int>(rows.size()); }
    const std::string& text(int row, int column) const {
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    std::string& text(int row, int column) {
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
};

// A block of the list, in data rows and grid columns, corners in any order.
struct ListBlock {
    int row1 = 0;
    int column1 = 0;
    int row2 = 0;
    int column2 = 0;
};

// The header texts: "↓ Ｘ軸ﾃﾞｰﾀ" over column 0, "↓ Ｙ軸ﾃﾞｰﾀ" over the rest.
std::string genericListHeader(int column);

// The text a Number shows in the list: up to 15 significant digits, read back to the same value
// that those digits give.
std::string listNumberText(double value);

// Writes every cell of rows 0..lastRow and columns 0..lastColumn that is not Null (an Empty cell
// as the empty text); the other texts of the list stay.
void fillListFromTable(DataList& list, const DataTable& table);

// Empties every text and the buffer, as clearing the document does.
void clearList(DataList& list);

// Copy: the block's texts into the buffer. The corners are put in order first.
void copyBlock(DataList& list, ListBlock block);
// Delete: empties the block's texts.
void deleteBlock(DataList& list, ListBlock block);
// Paste at (row, column): the buffer's texts from there right and down; texts that would fall
// beyond the last column or row are dropped.
void pasteBlock(DataList& list, int row, int column);
// Inserts an empty row before `row`; a row beyond the end is refused (false).
bool insertRow(DataList& list, int row);

// The read-back: clearDocument, then rows and columns from the texts. Column 0 decides the
// rows (the first empty text ends them); the first column without any text in those rows ends
// the document. An empty text gives Null, any other its numeric prefix (one beyond the range of
// a double gives Null: it could not be drawn). Empties the buffer. The caller then gives the
// sheet and the series their defaults.
void readBackList(Document& document, DataList& list);

// Where the current cell goes after an entry: `autoFill` 1 one row down, 2 one column right,
// each at most to the list's last row or column.
struct ListCell {
    int row = 0;
    int column = 0;
};
ListCell cellAfterEntry(ListCell current, int autoFill, int rowCount);

// Which of the Edit menu's list commands are enabled: all six while the list is shown, less
// paste without a first text in the buffer and copy and cut on an empty current cell.
struct ListCommandStates {
    bool edit = false;
    bool copy = false;
    bool cut = false;
    bool paste = false;
    bool remove = false;
    bool insertRow = false;
};
ListCommandStates listCommandStates(const DataList& list, bool listShown, ListCell current);

}  // namespace kelvaro
