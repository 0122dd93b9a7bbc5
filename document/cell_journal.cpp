// The journal of a data file read's stores.
#include "document/cell_journal.h"

#include <cstring>

namespace kelvaro {

void CellJournal::noteCleared(const DataTable& table) {
    auto filled = [](const Cell& cell) { return cell.state != CellState::Empty; };
    const auto begin = table.cells.begin();
    for (auto it = std::find_if(begin, table.cells.end(), filled); it != table.cells.end();
         it = std::find_if(it + 1, table.cells.end(), filled))
        entries_.push_back(Entry{static_cast<std::size_t>(it - begin), *it});
    cleared_ = true;
}

void CellJournal::undo(DataTable& table) const {
    // Empty again what the read stored (an empty cell is all zero bytes), then the cells
    // as they were before the clearing.
    for (int column = 0; column < storedColumns_; ++column)
        std::memset(static_cast<void*>(&table.at(column, 0)), 0, static_cast<std::size_t>(storedRows_) * sizeof(Cell));
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) table.cells[e->index] = e->before;
}

}  // namespace kelvaro
