// The data file reader on any bytes, replacing and adding: it ends in a defined outcome, leaves a
// document whose counts stay inside the table, and a read that fails leaves the document as it was.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/data_file_reader.h"
#include "fuzz_document.h"
#include "fuzz_file.h"

using namespace kelvaro;

namespace {

// What a read of `bytes` can reach of the document: every column, the rows up to the number of
// line ends in the bytes, the counts and the records' numbers.
std::uint64_t fingerprint(const Document& document, std::string_view bytes) {
    const long lineEnds = std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r');
    const int rows = static_cast<int>(std::min<long>(lineEnds + 1, kTableRows));
    std::uint64_t hash = 14695981039346656037u;
    auto mix = [&](std::uint64_t v) { hash = (hash ^ v) * 1099511628211u; };
    for (int column = 0; column < kTableColumns; ++column)
        for (int row = 0; row < rows; ++row) {
            const Cell& cell = document.table.at(column, row);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &cell.value, sizeof bits);
            mix(static_cast<std::uint64_t>(cell.state));
            mix(bits);
        }
    mix(static_cast<std::uint64_t>(document.table.lastColumn));
    mix(static_cast<std::uint64_t>(document.table.lastRow));
    for (const SeriesRecord& r : document.records)
        for (long v : {long(r.axis), long(r.mark), long(r.style), long(r.pattern), long(r.color), long(r.lineWidth)})
            mix(static_cast<std::uint64_t>(v));
    return hash;
}

bool documentKept(const ReadResult& read) {
    if (read.outcome == ReadOutcome::Abandoned || read.outcome == ReadOutcome::ReadError) return true;
    // Adding bytes that complete no line takes nothing; an unsupported format clears.
    return read.appendBase >= 0 && !read.tableRead && read.outcome != ReadOutcome::UnsupportedFormat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Document& document = freshDocument(0);
    const std::uint64_t empty = fingerprint(document, bytes);
    ReadResult replaced = readDataBytes(document, bytes);
    if (document.table.lastColumn < 0 || document.table.lastColumn >= kTableColumns || document.table.lastRow >= 3000)
        std::abort();
    if (documentKept(replaced) && fingerprint(document, bytes) != empty) std::abort();
    // Adding the same bytes after the first column of a one-column document.
    if (replaced.tableRead && document.table.lastColumn < 98) {
        document.state.appendBase = document.table.lastColumn;
        const std::uint64_t before = fingerprint(document, bytes);
        ReadResult added = readDataBytes(document, bytes);
        if (document.table.lastColumn >= kTableColumns) std::abort();
        if (documentKept(added) && fingerprint(document, bytes) != before) std::abort();
    }
    // From a file into a new document the reader must see the same bytes, unless they may be a
    // workbook (a zip package or an OLE file), which a file's reader reads as one.
    if (size < 4096 && !mayBeWorkbook("data.csv", bytes)) {
        ReadResult file = readDataFile(freshDocument(1), fuzzFile("data.csv", data, size));
        if (file.outcome != replaced.outcome) std::abort();
    }
    return 0;
}
