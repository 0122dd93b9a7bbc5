// The data file reader on any bytes, replacing and adding: it ends in a defined outcome and
// leaves a document whose counts stay inside the table.
#include <cstdlib>

#include "document/data_file_reader.h"
#include "fuzz_file.h"

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Document document;
    ReadResult replaced = readDataBytes(document, bytes);
    if (document.table.lastColumn < 0 || document.table.lastColumn >= kTableColumns || document.table.lastRow >= 3000)
        std::abort();
    // Adding the same bytes after the first column of a one-column document.
    if (replaced.tableRead && document.table.lastColumn < 98) {
        document.state.appendBase = document.table.lastColumn;
        readDataBytes(document, bytes);
        if (document.table.lastColumn >= kTableColumns) std::abort();
    }
    // From a file the reader must see the same bytes.
    if (size < 4096) {
        Document fromFile;
        ReadResult file = readDataFile(fromFile, fuzzFile("data.csv", data, size));
        Document fromBytes;
        if (file.outcome != readDataBytes(fromBytes, bytes).outcome) std::abort();
    }
    return 0;
}
