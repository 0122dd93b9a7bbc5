// The cells a data file read has overwritten, so that a failed read can put them back.
#pragma once

#include "document/data_table.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kelvaro {

// The cells a read has overwritten, with their former contents, in the order of the changes: a
// failed read puts them back instead of keeping a copy of the whole table. Into a cleared table
// it only notes how far the stores reach: every cell there was empty.
class CellJournal {
public:
    void store(DataTable& table, int column, int row, const Cell& cell) {
        Cell& target = table.at(column, row);
        if (cleared_) {
            storedColumns_ = std::max(storedColumns_, column + 1);
            storedRows_ = std::max(storedRows_, row + 1);
        } else {
            entries_.push_back(Entry{static_cast<std::size_t>(&target - table.cells.data()), target});
        }
        target = cell;
    }
    // Notes every cell that clearing the table empties; the table is cleared next.
    void noteCleared(const DataTable& table);
    // Puts back every cell as it was before the read.
    void undo(DataTable& table) const;

private:
    struct Entry {
        std::size_t index;  // in table.cells
        Cell before;
    };
    std::vector<Entry> entries_;
    bool cleared_ = false;
    int storedColumns_ = 0, storedRows_ = 0;  // the area of a cleared table that the read stored into
};

}  // namespace kelvaro
