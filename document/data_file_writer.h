// Writing the document's table as a CSV file, and the save-as name rule.
#pragma once

#include "document/atomic_file.h"
#include "document/data_table.h"

#include <string>

namespace kelvaro {

// The whole file text: rows 0..lastRow, columns 0..lastColumn joined by ",", every line ended by
// CR LF; Null and Empty cells are empty fields; numbers in the CSV notation of number_text.h.
// lastRow -1 gives the empty text.
std::string buildCsvText(const DataTable& table);

// Writes the table to `path` through a temporary file in the same folder that replaces the target
// only once it is complete, so a failed write leaves the former file as it was. Clears
// `modified` on success; leaves listEdited, fileName and the caption alone. On failure the result
// says why (fileWriteReason gives the window's sentence).
FileWriteResult writeDataFile(Document& document, const std::string& path);

// The save-as name: ".csv" is appended unless the last four characters, lower-cased, are ".csv".
std::string csvSaveName(const std::string& chosenName);

}  // namespace kelvaro
