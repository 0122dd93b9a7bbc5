// The document: the table of numbers, one record per column, and the document state flags.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvaro {

enum class CellState : std::uint8_t { Empty, Null, Number };

struct Cell {
    CellState state = CellState::Empty;
    double value = 0.0;

    bool isNumber() const { return state == CellState::Number; }
};

constexpr int kTableColumns = 101;  // columns 0..100
constexpr int kTableRows = 3001;    // rows 0..3000

// Cells are stored column first; column 100 and row 3000 exist but no reader fills them.
struct DataTable {
    std::vector<Cell> cells = std::vector<Cell>(kTableColumns * kTableRows);
    std::int16_t lastColumn = 0;
    std::int16_t lastRow = 0;

    Cell& at(int column, int row) { return cells[static_cast<std::size_t>(column) * kTableRows + row]; }
    const Cell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(column) * kTableRows + row];
    }
};

// Record k describes data column k - 1; record 0 is never used.
struct SeriesRecord {
    std::int16_t axis = 0;       // 0 X values, 1 left axis Y1, 2 right axis Y2
    std::int16_t mark = 0;       // 0 none .. 7 filled square
    std::int16_t style = 0;      // 0 none, 1 polyline, 2 spline, 3..5 polynomial, 6 exp, 7 log fit
    std::string fitText;         // UTF-8
    std::int16_t pattern = 0;    // pen style 0..4
    std::int16_t color = 0;      // -8 black, 1..6; palette entry color + 8
    std::int16_t lineWidth = 0;  // 0, 1 thin; 25 medium; 50 thick
};

constexpr int kSeriesRecords = 101;

struct DocumentState {
    std::string fileName;           // without folder; UTF-8
    std::int16_t appendBase = -1;   // -1: the next read replaces the document
    bool modified = false;
    bool listEdited = false;
    bool listFilled = false;
    bool saveFailed = false;
};

struct Document {
    DataTable table;
    std::array<SeriesRecord, kSeriesRecords> records;
    DocumentState state;
};

// Empties the table and the records' number fields; leaves fitText, the state and the sheet alone.
void clearDocument(Document& document);

// An empty text gives Null; any other text its numeric prefix (0 for a text that is no number).
// A text beyond the double range ("1e400") gives an infinite Number: storers check isfinite.
Cell cellFromText(const std::string& text);

// Index 1..lastColumn + 1 of the first record with axis 0, or 0 when there is none.
int findXRecord(const Document& document);

// The X column: that of the first record from 1 upward with axis 0; -1 when none is in use.
inline int xColumnOf(const Document& document) { return findXRecord(document) - 1; }

}  // namespace kelvaro
