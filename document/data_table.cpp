// Document operations. The numeric reading lives with the number texts.
#include "document/data_table.h"

#include "document/number_text.h"

#include <cstring>
#include <type_traits>

namespace kelvaro {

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

void clearSeriesFields(SeriesRecord& record) {
    record.axis = SeriesAxis::X;
    record.mark = MarkerKind::None;
    record.style = LineStyle::None;
    record.pattern = LinePattern::Solid;
    record.color = 0;
    record.lineWidth = 0;
    record.userFit = UserFitModel{};
}

Cell cellFromText(const std::string& text) {
    if (text.empty()) return Cell{CellState::Null, 0.0};
    return Cell{CellState::Number, numericPrefix(text)};
}

int findXRecord(const Document& document) {
    for (int k = 1; k <= document.table.lastColumn + 1 && k < kSeriesRecords; ++k)
        if (document.records[k].axis == SeriesAxis::X) return k;
    return 0;
}

}  // namespace kelvaro
