// Spreadsheet workbooks (.xlsx, .ods) as the data file reader sees them: which bytes are a
// workbook, and one sheet's used range as rows of cells, read through liborcus.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

enum class WorkbookKind : std::uint8_t {
    None,        // not a workbook: the text reader takes the bytes
    Xlsx,        // Office Open XML
    Ods,         // OpenDocument spreadsheet
    Encrypted,   // a password-protected Office file (an OLE compound file holding the package)
    Unreadable,  // named as a workbook, but no workbook this reader reads
    Damaged      // a zip package named as a workbook whose directory lies outside the file (truncated)
};

// The kind of the bytes of a file named `fileName`: by content; the name only decides whether
// bytes that are no workbook are refused (a .xlsx or .ods name) or left to the text reader.
// `head` holds at least the file's first 8 bytes when it has them; `whole` the whole file or
// nothing (a zip package is told apart by its entries).
WorkbookKind workbookKindOf(std::string_view fileName, std::string_view head, std::optional<std::string_view> whole);

// Whether the bytes start as a zip package or an OLE compound file: those are read whole and
// looked at as a workbook.
bool mayBeWorkbook(std::string_view fileName, std::string_view head);

// One cell of a sheet as the table takes it. A formula is its cached result; a date or time its
// serial number (days since the workbook's null date); a logical value 1 or 0.
struct SheetCell {
    enum class Kind : std::uint8_t { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double value = 0.0;
    std::string text;  // UTF-8, for Text
};

// The used range of a sheet (the rectangle from its first used row and column to its last), of
// which only the first `storedRows` x `storedColumns` cells are kept: a read takes no more.
struct SheetRange {
    std::int64_t rowCount = 0;     // of the whole used range
    std::int64_t columnCount = 0;  // of the whole used range
    int storedRows = 0;
    int storedColumns = 0;
    std::vector<SheetCell> cells;  // storedRows x storedColumns, row by row

    const SheetCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(storedColumns) +
                     static_cast<std::size_t>(column)];
    }
};

// Chooses the sheet to read from the names of a workbook's sheets (one or more, in order): its
// index, or nothing to give up the read.
using SheetChooser = std::function<std::optional<int>(const std::vector<std::string>& names)>;
// The index of the sheet called `name` among `names`; nothing when none is.
std::optional<int> sheetIndexNamed(const std::vector<std::string>& names, const std::string& name);

enum class SheetLoadFailure : std::uint8_t { None, NoSheetChosen, Encrypted, Damaged, Unreadable, TooLarge };

struct SheetLoad {
    SheetLoadFailure failure = SheetLoadFailure::None;
    std::string detail;  // why, for command-line tools
    SheetRange range;
};

// Caps on what a read keeps of a sheet: rows and columns beyond the reader's limits are counted,
// not stored. The package's parts are unpacked whole, so their unpacked size has a budget too.
constexpr int kSheetStoredRows = 3000;
constexpr int kSheetStoredColumns = 100;
constexpr std::uint64_t kWorkbookUnpackedBudget = std::uint64_t{512} << 20;
constexpr std::uint64_t kWorkbookFileBudget = std::uint64_t{256} << 20;

// Loads the chosen sheet of the workbook in `bytes` (of kind Xlsx or Ods); without a chooser the
// first sheet.
SheetLoad loadWorkbookSheet(std::string_view bytes, WorkbookKind kind, const SheetChooser& chooseSheet);

}  // namespace kelvaro
