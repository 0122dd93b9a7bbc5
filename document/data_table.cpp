// Document operations. The numeric reading lives with the number texts.
#include "document/data_table.h"

#include "document/number_text.h"

namespace kelvaro {

void clearDocument(Document& document) {
    document.table.cells.assign(static_cast<std::size_t>(kTableColumns) * kTableRows, Cell{});
    for (SeriesRecord& r : document.records) {
        r.axis = r.mark = r.style = r.pattern = r.color = r.lineWidth = 0;
    }
    document.table.lastRow = 0;
    document.table.lastColumn = 0;
}

Cell cellFromText(const std::string& text) {
    if (text.empty()) return Cell{CellState::Null, 0.0};
    return Cell{CellState::Number, numericPrefix(text)};
}

int findXRecord(const Document& document) {
    for (int k = 1; k <= document.table.lastColumn + 1 && k < kSeriesRecords; ++k)
        if (document.records[k].axis == 0) return k;
    return 0;
}

}  // namespace kelvaro
