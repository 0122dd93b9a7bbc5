// Putting the converter's table into the document, as a read of a data file
// would: the same cells, counts and flags, and a ReadResult for the window to
// settle as after a read.
#pragma once

#include "document/data_file_reader.h"
#include "document/data_table.h"
#include "formula/formula_table.h"

#include <cstdint>
#include <optional>

namespace kelvaro {

enum class FormulaTarget : std::uint8_t {
    NewDocument,  // replaces the document: X in column 0, the series after it
    Append,       // the series after the document's last column; its X column must hold
                  // the same X
};

// True when the document's X column holds `x`, row for row, to a part in 1e12
// of the span (a read-back text of a value need not be the very same double).
bool sameXColumn(const Document& document, const std::vector<double>& x);

// The document's X column as a linear range (its first and last value, its
// rows), for an append to start from; none when the document has no X column of
// numbers.
std::optional<XRange> documentXRange(const Document& document);

// The table into the document. A new document has no file name and is marked
// modified, so that the save prompt asks before the numbers are dropped. An
// append that does not fit, or whose X differs, leaves the document as it was
// and says why (outcome Abandoned, one message).
ReadResult putFormulaTable(Document& document, const FormulaTable& table, FormulaTarget target);

}  // namespace kelvaro
