// The data list's texts, block commands and read-back.
#include "document/data_list.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "document/number_text.h"

namespace kelvaro {

std::string genericListHeader(int column) { return column == 0 ? "↓ Ｘ軸ﾃﾞｰﾀ" : "↓ Ｙ軸ﾃﾞｰﾀ"; }

std::string listNumberText(double value) {
    // As "%.15g" writes it, without the locale and a good deal faster over a full list.
    char text[40];
    // Precision 15 in general form, so 0.1 gives "0.1" and 1e20 gives "1e+20"; forty characters
    // hold any such text with its sign and exponent.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    return std::string(text, end);
}

void fillListFromTable(DataList& list, const DataTable& table) {
    const int lastRow = std::min<int>(table.lastRow, list.rowCount() - 1);
    const int lastColumn = std::min<int>(table.lastColumn, kListColumns - 1);
    for (int row = 0; row <= lastRow; ++row) {
        for (int column = 0; column <= lastColumn; ++column) {
            const Cell& cell = table.at(column, row);
            // A Null cell leaves the list's text as it was, and any other cell that is no number
            // writes an empty text; rows past the list's end and columns past kListColumns are
            // skipped.
            if (cell.state == CellState::Null) continue;
            list.text(row, column) = cell.isNumber() ? listNumberText(cell.value) : std::string();
        }
    }
}

void clearList(DataList& list) {
    for (auto& row : list.rows) row.fill(std::string());
    list.buffer = CopyBuffer{};
}

namespace {

// Block corners may come in either order: rows 5..2 become 2..5, so the loops below always run
// from low to high.
ListBlock ordered(ListBlock block) {
    if (block.row1 > block.row2) std::swap(block.row1, block.row2);
    if (block.column1 > block.column2) std::swap(block.column1, block.column2);
    return block;
}

}  // namespace

void copyBlock(DataList& list, ListBlock block) {
    block = ordered(block);
    CopyBuffer& buffer = list.buffer;
    // Extents are stored less one: a block three columns wide and two rows high stores columns 2
    // and rows 1, and its texts go in row by row.
    buffer.columns = static_cast<std::int16_t>(block.column2 - block.column1);
    buffer.rows = static_cast<std::int16_t>(block.row2 - block.row1);
    buffer.texts.clear();
    buffer.texts.reserve(static_cast<std::size_t>((buffer.rows + 1) * (buffer.columns + 1)));
    for (int row = block.row1; row <= block.row2; ++row)
        for (int column = block.column1; column <= block.column2; ++column)
            buffer.texts.push_back(list.text(row, column));
}

void deleteBlock(DataList& list, ListBlock block) {
    block = ordered(block);
    for (int row = block.row1; row <= block.row2; ++row)
        for (int column = block.column1; column <= block.column2; ++column) list.text(row, column).clear();
}

void pasteBlock(DataList& list, int row, int column) {
    const CopyBuffer& buffer = list.buffer;
    if (buffer.texts.empty()) return;
    const int width = buffer.columns + 1;
    // The paste is clipped at the list's last row and at kListColumns, while `width` stays the
    // stride, so with width 3, row 1 column 2 still reads text 5.
    for (int i = 0; i <= buffer.rows && row + i < list.rowCount(); ++i) {
        for (int n = 0; n < width && column + n < kListColumns; ++n)
            list.text(row + i, column + n) = buffer.texts[static_cast<std::size_t>(i * width + n)];
    }
}

bool insertRow(DataList& list, int row) {
    // A row equal to rowCount puts the new empty row at the end of the list.
    if (row < 0 || row > list.rowCount()) return false;
    list.rows.insert(list.rows.begin() + row, std::array<std::string, kListColumns>{});
    return true;
}

void readBackList(Document& document, DataList& list) {
    clearDocument(document);
    list.buffer = CopyBuffer{};
    document.state.appendBase = -1;
    DataTable& table = document.table;

    // lastRow ends the unbroken run of texts in column 0 that starts at row 0, within
    // kListDataRows: texts in rows 0-4 and 6 give lastRow 4.
    const int rows = std::min(list.rowCount(), kListDataRows);
    int lastRow = -1;
    while (lastRow + 1 < rows && !list.text(lastRow + 1, 0).empty()) ++lastRow;

    int lastColumn = kListColumns - 1;
    for (int column = 0; column < kListColumns; ++column) {
        if (list.text(0, column).empty()) {
            lastColumn = column - 1;
            break;
        }
    }
    // Each column is converted over rows 0..lastRow; the first whose texts there are all empty
    // sets lastColumn to the column before it and ends the loop, so an empty first cell gives
    // lastRow and lastColumn -1.
    for (int column = 0; column < kListColumns; ++column) {
        bool anyText = false;
        for (int row = 0; row <= lastRow; ++row) {
            const std::string& text = list.text(row, column);
            Cell cell = cellFromText(text);
            // An infinite or NaN number becomes a Null cell rather than entering the table.
            if (cell.isNumber() && !std::isfinite(cell.value)) cell = Cell{CellState::Null, 0.0};
            table.at(column, row) = cell;
            anyText = anyText || !text.empty();
        }
        if (!anyText) {
            lastColumn = column - 1;
            break;
        }
    }
    table.lastRow = static_cast<std::int16_t>(lastRow);
    table.lastColumn = static_cast<std::int16_t>(lastColumn);
}

ListCell cellAfterEntry(ListCell current, int autoFill, int rowCount) {
    // autoFill 1 moves down and 2 moves right, neither past the last row or column; any other
    // value keeps the current cell.
    if (autoFill == 1 && current.row + 1 < rowCount) ++current.row;
    if (autoFill == 2 && current.column + 1 < kListColumns) ++current.column;
    return current;
}

ListCommandStates listCommandStates(const DataList& list, bool listShown, ListCell current) {
    if (!listShown) return {};
    const bool inside =
        current.row >= 0 && current.row < list.rowCount() && current.column >= 0 && current.column < kListColumns;
    // A hidden list gives the default states; otherwise the second and third follow whether the
    // current cell lies inside the list and holds text.
    const bool currentText = inside && !list.text(current.row, current.column).empty();
    return ListCommandStates{true, currentText, currentText, list.buffer.hasFirstText(), true, true};
}

}  // namespace kelvaro
