// The data file reader's results: the scan (data_scanner.h) over a file's or the clipboard's
// bytes, put back through the cell journal when it fails, and its outcome, messages and the
// table's extent assembled into the ReadResult.
#include "document/data_file_reader.h"

#include "document/cell_journal.h"
#include "document/data_bytes.h"
#include "document/data_scanner.h"
#include "document/sheet_scanner.h"
#include "document/text_encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace kelvaro {
namespace {

constexpr int kLastTableColumn = kTableColumns - 1;
constexpr int kLastRecord = kSeriesRecords - 1;

const char kMessageTitle[] = "インフォメーション";

UserMessage readerMessage(const char* text) { return UserMessage{kMessageTitle, text, MessageIcon::Warning}; }

UserMessage noRoomMessage() { return readerMessage("これ以上データを格納できません。"); }

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// An abandoned or failed read leaves the document as it was: the cells through the journal,
// the rest from a copy.
class DocumentRollback {
public:
    explicit DocumentRollback(const Document& document)
        : recordsBefore_(document.records),
          stateBefore_(document.state),
          lastColumnBefore_(document.table.lastColumn),
          lastRowBefore_(document.table.lastRow) {}

    CellJournal& journal() { return journal_; }

    void putBack(Document& document) const {
        journal_.undo(document.table);
        document.table.lastColumn = lastColumnBefore_;
        document.table.lastRow = lastRowBefore_;
        document.records = recordsBefore_;
        document.state = stateBefore_;
    }

private:
    CellJournal journal_;
    const std::array<SeriesRecord, kSeriesRecords> recordsBefore_;
    const DocumentState stateBefore_;
    const std::int16_t lastColumnBefore_;
    const std::int16_t lastRowBefore_;
};

// The result of a read whose document was put back.
ReadResult restoredResult(ReadResult result, ReadOutcome outcome) {
    result.outcome = outcome;
    result.documentCleared = false;
    if (outcome == ReadOutcome::Abandoned) result.messages.push_back(noRoomMessage());
    return result;
}

// Why the byte source failed, or nullptr.
template <class Bytes>
const char* sourceFailure(const Bytes& bytes) {
    if (bytes.failed()) return "the file could not be read";
    if (bytes.overBudget()) return "the file holds more than 64 MB before its 3000th line";
    return nullptr;
}

// The messages and clearing of a scan's outcome; false when the document is to be put back.
bool takeOutcome(Document& document, ReadOutcome outcome, ReadResult& result) {
    result.outcome = outcome;
    switch (outcome) {
    case ReadOutcome::UnsupportedFormat:
        clearDocument(document);
        result.documentCleared = true;
        result.messages.push_back(readerMessage("対応してないファイルフォーマットです。読み込みを中止します。"));
        return true;
    case ReadOutcome::Abandoned: return false;
    case ReadOutcome::ReadError:
        result.errorDetail = "a number lies beyond the range of double precision";
        return false;
    case ReadOutcome::TooManyRows:
        result.messages.push_back(
            readerMessage("Ｘ軸方向のデータ数が許容範囲を超えました。取り込める範囲内で読み込みます。"));
        return true;
    case ReadOutcome::TooManyColumns:
        result.messages.push_back(readerMessage("Ｙ軸方向のデータ数が許容範囲を超えました。読み込みを中止します。"));
        return true;
    default: return true;
    }
}

// The read after a scan that the document keeps.
ReadResult takeScan(Document& document, const ScanState& state, ReadOutcome outcome, const DocumentRollback& rollback,
                    ReadResult result) {
    if (!takeOutcome(document, outcome, result)) {
        rollback.putBack(document);
        return restoredResult(std::move(result), outcome);
    }
    if (outcome == ReadOutcome::UnsupportedFormat) return result;

    // Every column taken in needs its style-table record; there is none beyond record 100.
    if (state.lineLastColumn + 1 > kLastRecord) {
        rollback.putBack(document);
        return restoredResult(std::move(result), ReadOutcome::Abandoned);
    }

    // Adding a file that completes no line would leave a document of no rows and one column:
    // the document stays as it was instead, and the messages still tell why.
    if (result.appendBase >= 0 && state.row == 0) {
        rollback.putBack(document);
        return result;
    }

    document.table.lastColumn = static_cast<std::int16_t>(state.lineLastColumn);
    document.table.lastRow = static_cast<std::int16_t>(state.row - 1);
    document.state.listFilled = false;
    result.tableRead = true;
    return result;
}

// The start of every read: a base with no room abandons it at once; a replacing read clears the
// document. False when the read is over.
bool beginRead(Document& document, DocumentRollback& rollback, ReadResult& result) {
    const int appendBase = document.state.appendBase;
    result.appendBase = document.state.appendBase;
    if (appendBase < -1 || appendBase >= kLastTableColumn) {
        result.outcome = ReadOutcome::Abandoned;
        result.messages.push_back(noRoomMessage());
        return false;
    }
    if (appendBase == -1) {
        rollback.journal().noteCleared(document.table);
        clearDocument(document);
        result.documentCleared = true;
    }
    return true;
}

template <class Bytes>
ReadResult readBytes(Document& document, Bytes& bytes) {
    ReadResult result;
    DocumentRollback rollback(document);
    if (!beginRead(document, rollback, result)) return result;
    const int appendBase = document.state.appendBase;

    ScanState state;
    ReadOutcome outcome;
    try {
        DataScanner<Bytes> scanner(bytes, document.table, appendBase, rollback.journal());
        outcome = scanner.scan();
        state = scanner.state();
    } catch (const std::bad_alloc&) {
        result.errorDetail = "out of memory";
        rollback.putBack(document);
        return restoredResult(std::move(result), ReadOutcome::ReadError);
    }
    if (const char* failure = sourceFailure(bytes)) {
        result.errorDetail = failure;
        rollback.putBack(document);
        return restoredResult(std::move(result), ReadOutcome::ReadError);
    }
    // A read that left lines of the file untaken: writing the document over that file would lose them.
    result.stoppedEarly = outcome == ReadOutcome::UnsupportedFormat || outcome == ReadOutcome::TooManyColumns ||
                          outcome == ReadOutcome::BlankFieldStop ||
                          (outcome == ReadOutcome::TooManyRows && bytes.peek() >= 0);
    return takeScan(document, state, outcome, rollback, std::move(result));
}

// A sheet's used range, read as the lines of a text file.
ReadResult readSheet(Document& document, const SheetRange& range) {
    ReadResult result;
    DocumentRollback rollback(document);
    if (!beginRead(document, rollback, result)) return result;
    ScanState state;
    ReadOutcome outcome;
    try {
        SheetScanner scanner(range, document.table, document.state.appendBase, rollback.journal());
        outcome = scanner.scan();
        state = scanner.state();
    } catch (const std::bad_alloc&) {
        result.errorDetail = "out of memory";
        rollback.putBack(document);
        return restoredResult(std::move(result), ReadOutcome::ReadError);
    }
    result.stoppedEarly = outcome == ReadOutcome::UnsupportedFormat || outcome == ReadOutcome::TooManyColumns ||
                          (outcome == ReadOutcome::TooManyRows && range.rowCount > state.row);
    return takeScan(document, state, outcome, rollback, std::move(result));
}

const char* workbookRefusal(SheetLoadFailure failure) {
    switch (failure) {
    case SheetLoadFailure::Encrypted: return "パスワードで保護されたブックです。読み込みを中止します。";
    case SheetLoadFailure::Damaged: return "ブックが壊れています。読み込みを中止します。";
    case SheetLoadFailure::Unreadable: return "ブックとして読み込めないファイルです。読み込みを中止します。";
    case SheetLoadFailure::TooLarge: return "ブックが大きすぎます。読み込みを中止します。";
    default: return nullptr;
    }
}

// A workbook that gave no sheet: the document stays as it was, and the message says why.
ReadResult refusedWorkbook(const Document& document, const SheetLoad& load) {
    ReadResult result;
    result.appendBase = document.state.appendBase;
    result.errorDetail = load.detail;
    if (load.failure == SheetLoadFailure::NoSheetChosen) {
        result.outcome = ReadOutcome::NoSheetChosen;
        return result;
    }
    result.outcome = ReadOutcome::ReadError;
    result.messages.push_back(readerMessage(workbookRefusal(load.failure)));
    return result;
}

// The whole file, or nothing when it could not be read or is beyond `budget`.
std::optional<std::string> wholeFile(std::FILE* file, std::uint64_t size, std::uint64_t budget) {
    if (size > budget) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return std::nullopt;
    if (std::fgetc(file) != EOF) return std::nullopt;
    return bytes;
}

// The file at `path` opened for a read, or none with `refused` saying why.
FilePtr openRegularFile(const std::string& path, ReadResult& refused) {
    refused.outcome = ReadOutcome::CannotOpen;
    // Non-blocking, so that a FIFO without a writer cannot hold the open; only regular files are
    // data files (a device like /dev/zero, a pipe or a socket may never end).
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refused.errorDetail = std::strerror(errno);
        if (errno == ENOENT) {
            refused.outcome = ReadOutcome::FileNotFound;
            refused.messages.push_back(readerMessage("ファイルが見つかりません。"));
        }
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refused.errorDetail = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        ::close(fd);
        return nullptr;
    }
    FilePtr file(::fdopen(fd, "rb"));
    if (!file) {
        refused.errorDetail = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace

ReadResult readWorkbookBytes(Document& document, std::string_view bytes, WorkbookKind kind,
                             const SheetChooser& chooseSheet) {
    const SheetLoad load = loadWorkbookSheet(bytes, kind, chooseSheet);
    if (load.failure != SheetLoadFailure::None) return refusedWorkbook(document, load);
    return readSheet(document, load.range);
}

namespace {

// A file whose first bytes and content make it a workbook is read whole as one; any other file is
// left to the text reader (nothing returned, the file rewound).
std::optional<ReadResult> readIfWorkbook(Document& document, std::FILE* file, const std::string& path,
                                         const SheetChooser& chooseSheet) {
    struct stat st {};
    if (::fstat(fileno(file), &st) != 0) st.st_size = 0;
    // Spreadsheet packages are told by their first bytes, then read whole; bytes that turn out
    // to be no workbook go to the text reader from their start as before.
    char head[8] = {};
    const ssize_t headLength = ::pread(fileno(file), head, sizeof head, 0);
    const std::string_view headBytes(head, headLength > 0 ? static_cast<std::size_t>(headLength) : 0);
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (!mayBeWorkbook(name, headBytes)) return std::nullopt;
    const std::optional<std::string> whole =
        wholeFile(file, static_cast<std::uint64_t>(st.st_size), kWorkbookFileBudget);
    const std::optional<std::string_view> wholeView = whole ? std::optional<std::string_view>(*whole) : std::nullopt;
    const WorkbookKind kind = workbookKindOf(name, headBytes, wholeView);
    if (kind == WorkbookKind::None) {
        std::rewind(file);
        return std::nullopt;
    }
    if (!whole) {
        SheetLoad load;
        load.failure = SheetLoadFailure::TooLarge;
        load.detail = "the workbook file is larger than 256 MB or could not be read";
        return refusedWorkbook(document, load);
    }
    return readWorkbookBytes(document, *whole, kind, chooseSheet);
}

// What a read of `path` comes to before its text: the refusal of a file that cannot be read, or
// a workbook read whole. Nothing for a text file, then open in `file`.
std::optional<ReadResult> readUnlessText(Document& document, const std::string& path, const SheetChooser& chooseSheet,
                                         FilePtr& file) {
    ReadResult refused;
    refused.appendBase = document.state.appendBase;
    file = openRegularFile(path, refused);
    if (!file) return refused;
    return readIfWorkbook(document, file.get(), path, chooseSheet);
}

}  // namespace

ReadResult readDataFile(Document& document, const std::string& path, const SheetChooser& chooseSheet) {
    FilePtr file;
    if (std::optional<ReadResult> done = readUnlessText(document, path, chooseSheet, file)) return std::move(*done);
    FileBytes bytes(file.get());
    return readBytes(document, bytes);
}

std::size_t completeLinesLength(std::string_view bytes) {
    const std::size_t lastEnd = bytes.find_last_of("\r\n");
    return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

ReadResult readCompleteLines(Document& document, const std::string& path, const SheetChooser& chooseSheet) {
    // A workbook is written whole by the program that saves it; one caught half written is damaged
    // and read again at its next change.
    FilePtr file;
    if (std::optional<ReadResult> done = readUnlessText(document, path, chooseSheet, file)) return std::move(*done);
    // One snapshot of the bytes: a writer may go on appending while they are read.
    std::string bytes;
    std::array<char, 1 << 16> chunk;
    std::size_t n = 0;
    while (bytes.size() <= FileBytes::kByteBudget && (n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0)
        bytes.append(chunk.data(), n);
    if (std::ferror(file.get()) != 0) {
        ReadResult refused;
        refused.appendBase = document.state.appendBase;
        refused.outcome = ReadOutcome::ReadError;
        refused.errorDetail = "the file could not be read";
        return refused;
    }
    const bool cutAtBudget = bytes.size() > FileBytes::kByteBudget;
    if (cutAtBudget) bytes.resize(FileBytes::kByteBudget);
    bytes.resize(completeLinesLength(bytes));
    MemoryBytes complete(bytes, cutAtBudget);
    return readBytes(document, complete);
}

ReadResult readDataBytes(Document& document, std::string_view data) {
    MemoryBytes bytes(data);
    return readBytes(document, bytes);
}

std::optional<std::string> clipboardImportBytes(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::u32string characters = decodeUtf8(text);
    std::size_t end = characters.size();
    if (end >= 2 && characters[end - 2] == U'\r' && characters[end - 1] == U'\n') {
        end -= 2;
    } else if (characters[end - 1] == U'\n') {
        // Text on this platform ends its lines with LF alone, which stands for the CR LF pair.
        end -= 1;
    } else {
        end -= std::min<std::size_t>(end, 2);
    }
    characters.resize(end);
    std::string bytes = encodeCp932(characters);
    bytes += "\r\n";
    return bytes;
}

std::optional<ReadResult> importClipboardText(Document& document, const std::string& clipboardTextUtf8) {
    std::optional<std::string> bytes = clipboardImportBytes(clipboardTextUtf8);
    if (!bytes) return std::nullopt;
    document.state.appendBase = -1;
    ReadResult result = readDataBytes(document, *bytes);
    // Pasted numbers exist in no file: the save prompt must ask before they are dropped.
    if (result.tableRead) document.state.modified = true;
    return result;
}

}  // namespace kelvaro
