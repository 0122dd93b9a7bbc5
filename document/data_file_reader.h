// Reading comma-, tab- and blank-separated data files into the document, and the clipboard
// import's bytes. Nothing here shows anything: the messages come back in order for the UI to show.
// The open procedure around a read is data_file_open.h.
#pragma once

#include "document/data_table.h"
#include "document/user_message.h"
#include "document/workbook_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaro {

enum class ReadOutcome : std::uint8_t {
    Normal,             // end of the bytes
    UnsupportedFormat,  // a line's last field is not a number: the document was cleared
    TooManyRows,        // 3000 lines read; they stay
    TooManyColumns,     // a field would go into column 100; the complete lines before it stay
    BlankFieldStop,     // a blank-separated field is not a number; the lines before it stay
    Abandoned,          // a store beyond column or record 100 while adding: document as before
    FileNotFound,       // nothing was read; document unchanged
    CannotOpen,         // the path exists but cannot be opened, or is no regular file (a folder,
                        // device, FIFO or socket): no message, unchanged
    ReadError,          // the file could not be read, a number lies beyond the double range, or
                        // 64 MB went by before the 3000th line: document as before, no message; a
                        // workbook that cannot be read (password, damaged, too large) has one
    NoSheetChosen,      // a workbook's sheet choice was given up: nothing read, no message, unchanged
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Normal;
    MessageList messages;  // in the order they are to be shown
    // The document was cleared (a replacing read, or an unsupported format): the caller redoes
    // what clearing means outside the document (graph scales and log flags, grids) and runs
    // writeSheetCaptions.
    bool documentCleared = false;
    // The table was taken in (lastRow and lastColumn set, listFilled cleared): the caller sets
    // the style table's scroll bar, enables the document commands and runs resetGraphDefaults
    // with `appendBase`.
    bool tableRead = false;
    std::int16_t appendBase = -1;  // the base this read appended after (-1: replaced)
    std::string errorDetail;       // for ReadError, FileNotFound and CannotOpen: why, for command-line tools
    // The read stopped before the end of the bytes (the row or column limit with more to come, a
    // blank-separated field that is no number, an unsupported line): the document does not hold
    // the whole file.
    bool stoppedEarly = false;
};

// Reads the file at `path` (bytes, any extension) into `document`, with
// document.state.appendBase deciding between replacing and appending. A workbook (.xlsx, .ods,
// told by its content) gives the used range of the sheet that `chooseSheet` picks (without one,
// the first), its rows as lines and its cells as fields.
ReadResult readDataFile(Document& document, const std::string& path, const SheetChooser& chooseSheet = {});
// The same grammar over bytes in memory (the clipboard import).
ReadResult readDataBytes(Document& document, std::string_view bytes);
// A workbook's bytes in memory, read as readDataFile reads a workbook file of that kind.
ReadResult readWorkbookBytes(Document& document, std::string_view bytes, WorkbookKind kind,
                             const SheetChooser& chooseSheet = {});

// How many bytes at the start of `bytes` are complete lines: up to and with the last CR or LF.
// What follows is a line still being written.
std::size_t completeLinesLength(std::string_view bytes);
// A watched file read again: its bytes as they are now, up to the end of their last complete
// line, read as readDataFile reads a file, so a line half written is never taken; it comes with
// the next read, once it has its line end. A workbook is read whole, its sheet the one that
// `chooseSheet` picks.
ReadResult readCompleteLines(Document& document, const std::string& path, const SheetChooser& chooseSheet = {});

// The bytes that the clipboard import feeds to the reader: the UTF-8 clipboard text without its
// last two characters, followed by CR LF, in CP932. An empty text gives nothing.
std::optional<std::string> clipboardImportBytes(const std::string& clipboardTextUtf8);
// The clipboard import on the document: replaces it (appendBase -1, no save prompt) with the
// text's numbers, and marks it modified when a table was taken in, so that the save prompt asks
// before the pasted numbers are dropped. Nothing happens for an empty text.
std::optional<ReadResult> importClipboardText(Document& document, const std::string& clipboardTextUtf8);

}  // namespace kelvaro
