// The document: the table of numbers, one record per column, and the document state flags.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/series_style.h"
#include "document/user_fit_model.h"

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
    const Cell& at(int column, int row) const { return cells[static_cast<std::size_t>(column) * kTableRows + row]; }
};

// Record k describes data column k - 1; record 0 is never used.
struct SeriesRecord {
    SeriesAxis axis = SeriesAxis::X;  // X values, or a series of the left or right Y axis
    MarkerKind mark = MarkerKind::None;
    LineStyle style = LineStyle::None;
    std::string fitText;  // UTF-8
    LinePattern pattern = LinePattern::Solid;
    std::int16_t color = 0;       // -8 black, 1..6; palette entry color + 8
    std::int16_t lineWidth = 0;   // 0, 1 thin; 25 medium; 50 thick
    UserFitModel userFit = {};    // the model of style FormulaFit
    std::string fitDetails = {};  // the last pass's statistics of the fit, as its message box shows them
};

constexpr int kSeriesRecords = 101;

struct DocumentState {
    std::string fileName;          // without folder; UTF-8
    std::int16_t appendBase = -1;  // -1: the next read replaces the document
    bool modified = false;
    bool listEdited = false;
    bool listFilled = false;
    bool saveFailed = false;
    // The file named by fileName was read only in part (a limit, a stop, an unsupported line):
    // writing the document over it would lose the rest.
    bool readCutShort = false;
};

struct Document {
    DataTable table;
    std::array<SeriesRecord, kSeriesRecords> records;
    DocumentState state;
};

// Equality of whole values, as undo compares states: a cell by its state and value (a NaN equals a
// NaN), the others field by field.
bool operator==(const Cell& a, const Cell& b);
bool operator==(const DataTable& a, const DataTable& b);
bool operator==(const FitParameterSetting& a, const FitParameterSetting& b);
bool operator==(const UserFitModel& a, const UserFitModel& b);
bool operator==(const SeriesRecord& a, const SeriesRecord& b);
bool operator==(const DocumentState& a, const DocumentState& b);
bool operator==(const Document& a, const Document& b);
inline bool operator!=(const Cell& a, const Cell& b) { return !(a == b); }
inline bool operator!=(const SeriesRecord& a, const SeriesRecord& b) { return !(a == b); }

// Sets every field but fitText to its zero: the X axis, no marker, no line, solid, colour 0.
void clearSeriesFields(SeriesRecord& record);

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
