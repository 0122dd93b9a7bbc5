// The CSV writer. The text is built in memory; the file is replaced in one rename.
#include "document/data_file_writer.h"

#include "document/ascii_text.h"
#include "document/atomic_file.h"
#include "document/number_text.h"

#include <algorithm>
#include <vector>

namespace kelvaro {

std::string buildCsvText(const DataTable& table) {
    std::string text;
    const int lastRow = std::min<int>(table.lastRow, kTableRows - 1);
    const int lastColumn = std::min<int>(table.lastColumn, kTableColumns - 1);
    if (lastRow < 0 || lastColumn < 0) return text;
    text.reserve(static_cast<std::size_t>(lastRow + 1) * (lastColumn + 1) * 12);
    // One line at a time in a buffer that holds the longest line.
    std::vector<char> line(static_cast<std::size_t>(kTableColumns) * (kCsvNumberMaxChars + 1) + 2);
    for (int row = 0; row <= lastRow; ++row) {
        char* p = line.data();
        for (int column = 0; column <= lastColumn; ++column) {
            if (column > 0) *p++ = ',';
            const Cell& cell = table.at(column, row);
            if (cell.isNumber()) p = writeCsvNumber(p, cell.value);
        }
        *p++ = '\r';
        *p++ = '\n';
        text.append(line.data(), static_cast<std::size_t>(p - line.data()));
    }
    return text;
}

FileWriteResult writeDataFile(Document& document, const std::string& path) {
    FileWriteResult written = writeWholeFile(path, buildCsvText(document.table));
    if (written.ok) document.state.modified = false;
    return written;
}

std::string csvSaveName(const std::string& chosenName) {
    if (chosenName.size() >= 4 && lowerAscii(chosenName.substr(chosenName.size() - 4)) == ".csv") return chosenName;
    return chosenName + ".csv";
}

}  // namespace kelvaro
