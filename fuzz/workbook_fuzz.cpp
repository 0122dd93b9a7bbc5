// The workbook reader on any bytes, as an .xlsx and as an .ods package, replacing and adding: it
// ends in a defined outcome, leaves a document whose counts stay inside the table, and a workbook
// it refuses leaves the document as it was.
#include <cstdlib>
#include <cstring>

#include "document/data_file_reader.h"
#include "fuzz_document.h"

using namespace kelvaro;

namespace {

std::uint64_t fingerprint(const Document& document) {
    std::uint64_t hash = 14695981039346656037u;
    auto mix = [&](std::uint64_t v) { hash = (hash ^ v) * 1099511628211u; };
    for (const Cell& cell : document.table.cells) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &cell.value, sizeof bits);
        mix(static_cast<std::uint64_t>(cell.state));
        mix(bits);
    }
    mix(static_cast<std::uint64_t>(document.table.lastColumn));
    mix(static_cast<std::uint64_t>(document.table.lastRow));
    return hash;
}

bool keptDocument(const ReadResult& read) {
    return read.outcome == ReadOutcome::ReadError || read.outcome == ReadOutcome::NoSheetChosen ||
           read.outcome == ReadOutcome::Abandoned;
}

void check(Document& document, const ReadResult& read, std::uint64_t before) {
    if (document.table.lastColumn < 0 || document.table.lastColumn >= kTableColumns || document.table.lastRow >= 3000)
        std::abort();
    if (keptDocument(read) && fingerprint(document) != before) std::abort();
    if (read.outcome == ReadOutcome::ReadError && read.messages.size() > 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The last sheet, so that a package of several sheets is read twice.
    const SheetChooser lastSheet = [](const std::vector<std::string>& names) {
        return std::optional<int>(static_cast<int>(names.size()) - 1);
    };
    for (WorkbookKind kind : {WorkbookKind::Xlsx, WorkbookKind::Ods}) {
        Document& document = freshDocument(0);
        std::uint64_t before = fingerprint(document);
        const ReadResult replaced = readWorkbookBytes(document, bytes, kind, lastSheet);
        check(document, replaced, before);
        if (replaced.tableRead && document.table.lastColumn < 98) {
            document.state.appendBase = document.table.lastColumn;
            before = fingerprint(document);
            check(document, readWorkbookBytes(document, bytes, kind, lastSheet), before);
        }
    }
    return 0;
}
