// Document operations. The numeric reading lives with the number texts.
#include "document/data_table.h"

#include <cmath>

#include "document/number_text.h"

#include <cstring>
#include <type_traits>

namespace kelvaro {

// Resizing first restores the full 101 × 3001 cells even if the vector was shrunk, so the memset
// covers every cell. The records lose their number fields but keep their texts, and both extents
// drop to 0.
void clearDocument(Document& document) {
    // An empty cell is all zero bytes, so one memset clears the table; a copy per cell costs a call
    // each in the sanitizer builds that the fuzzers run.
    static_assert(std::is_trivially_copyable_v<Cell> && static_cast<int>(CellState::Empty) == 0);
    document.table.cells.resize(static_cast<std::size_t>(kTableColumns) * kTableRows);
    std::memset(static_cast<void*>(document.table.cells.data()), 0, document.table.cells.size() * sizeof(Cell));
    for (SeriesRecord& r : document.records) clearSeriesFields(r);
    document.table.lastRow = 0;
    document.table.lastColumn = 0;
}

// userFit and fitDetails are left untouched along with fitText, so only the plain style fields
// return to their zeros.
void clearSeriesFields(SeriesRecord& record) {
    record.axis = SeriesAxis::X;
    record.mark = MarkerKind::None;
    record.style = LineStyle::None;
    record.pattern = LinePattern::Solid;
    record.color = 0;
    record.lineWidth = 0;
}

// An empty text gives Null, never Empty, so a read-back cell stays distinct from one that was
// never written.
Cell cellFromText(const std::string& text) {
    if (text.empty()) return Cell{CellState::Null, 0.0};
    return Cell{CellState::Number, numericPrefix(text)};
}

// Record 0 is skipped. Records 1 to lastColumn + 1 are scanned, capped at 100: with lastColumn 2,
// records 1, 2 and 3 are checked. A 0 result makes xColumnOf return -1.
int findXRecord(const Document& document) {
    for (int k = 1; k <= document.table.lastColumn + 1 && k < kSeriesRecords; ++k)
        if (document.records[k].axis == SeriesAxis::X) return k;
    return 0;
}

// A 0.0 and a -0.0 compare equal here, while two NaNs are treated as equal so that undo sees no
// change.
bool operator==(const Cell& a, const Cell& b) {
    const bool sameValue = a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
    return a.state == b.state && sameValue;
}

// Every cell is compared, including those beyond lastColumn and lastRow.
bool operator==(const DataTable& a, const DataTable& b) {
    return a.lastColumn == b.lastColumn && a.lastRow == b.lastRow && a.cells == b.cells;
}

bool operator==(const FitParameterSetting& a, const FitParameterSetting& b) {
    return a.name == b.name && a.start == b.start && a.low == b.low && a.high == b.high;
}

bool operator==(const UserFitModel& a, const UserFitModel& b) {
    return a.formula == b.formula && a.parameters == b.parameters;
}

bool operator==(const SeriesRecord& a, const SeriesRecord& b) {
    return a.axis == b.axis && a.mark == b.mark && a.style == b.style && a.fitText == b.fitText &&
           a.pattern == b.pattern && a.color == b.color && a.lineWidth == b.lineWidth && a.userFit == b.userFit &&
           a.fitDetails == b.fitDetails;
}

bool operator==(const DocumentState& a, const DocumentState& b) {
    return a.fileName == b.fileName && a.appendBase == b.appendBase && a.modified == b.modified &&
           a.listEdited == b.listEdited && a.listFilled == b.listFilled && a.saveFailed == b.saveFailed &&
           a.readCutShort == b.readCutShort;
}

bool operator==(const Document& a, const Document& b) {
    return a.table == b.table && a.records == b.records && a.state == b.state;
}

}  // namespace kelvaro
