// Two tables' cells alike: the same state and value in every cell.
#pragma once

#include <vector>

#include "document/data_table.h"

namespace kelvaro {

inline bool sameCells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].state != b[i].state || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace kelvaro
