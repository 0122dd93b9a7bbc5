// A sheet's used range through the data file reader's rules: each row is a line whose cells are
// its fields, as if they were separated by commas and the row ended by CR LF, so the limits,
// stops and messages are those of a text file.
#pragma once

#include "document/cell_journal.h"
#include "document/data_bytes.h"
#include "document/data_file_reader.h"
#include "document/data_scanner.h"
#include "document/data_table.h"
#include "document/number_parse.h"
#include "document/workbook_file.h"

#include <cmath>
#include <optional>

namespace kelvaro {

class SheetScanner {
public:
    SheetScanner(const SheetRange& range, DataTable& table, int appendBase, CellJournal& journal)
        : range_(range), table_(table), journal_(journal), firstColumn_(appendBase + 1), column_(firstColumn_) {}

    ReadOutcome scan() {
        for (int row = 0; row < range_.storedRows; ++row) {
            for (int field = 0; field < range_.columnCount; ++field) {
                const bool last = field + 1 == range_.columnCount;
                // The column limit comes before any field past the stored columns.
                if (field >= range_.storedColumns) return ReadOutcome::TooManyColumns;
                const SheetCell& cell = range_.at(row, field);
                if (last && cell.kind == SheetCell::Kind::Text && !cell.text.empty() && !isNumeric(cell.text))
                    return ReadOutcome::UnsupportedFormat;
                if (std::optional<ReadOutcome> failure = store(cell)) return *failure;
                int next = column_ + 1;
                if (last) {
                    state_.lineLastColumn = column_;
                    ++state_.row;
                    next = firstColumn_;
                }
                if (state_.row == DataScanner<MemoryBytes>::kRowLimit) return ReadOutcome::TooManyRows;
                if (next == DataScanner<MemoryBytes>::kColumnLimit) return ReadOutcome::TooManyColumns;
                column_ = next;
            }
        }
        return ReadOutcome::Normal;
    }

    const ScanState& state() const { return state_; }

private:
    std::optional<ReadOutcome> store(const SheetCell& sheetCell) {
        if (column_ > kTableColumns - 1) return ReadOutcome::Abandoned;
        Cell cell{CellState::Null, 0.0};
        if (sheetCell.kind == SheetCell::Kind::Number) cell = Cell{CellState::Number, sheetCell.value};
        if (sheetCell.kind == SheetCell::Kind::Text) cell = cellFromText(sheetCell.text);
        if (cell.isNumber() && !std::isfinite(cell.value)) return ReadOutcome::ReadError;
        journal_.store(table_, column_, state_.row, cell);
        return std::nullopt;
    }

    const SheetRange& range_;
    DataTable& table_;
    CellJournal& journal_;
    ScanState state_;
    const int firstColumn_;
    int column_;
};

}  // namespace kelvaro
