// The data file reader's results: the scan (data_scanner.h) over a file's or the clipboard's
// bytes, put back through the cell journal when it fails, and its outcome, messages and the
// table's extent assembled into the ReadResult.
#include "document/data_file_reader.h"

#include "document/cell_journal.h"
#include "document/data_bytes.h"
#include "document/data_scanner.h"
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

template <class Bytes>
ReadResult readBytes(Document& document, Bytes& bytes) {
    ReadResult result;
    const int appendBase = document.state.appendBase;
    result.appendBase = document.state.appendBase;
    if (appendBase < -1 || appendBase >= kLastTableColumn) {
        result.outcome = ReadOutcome::Abandoned;
        result.messages.push_back(noRoomMessage());
        return result;
    }

    DocumentRollback rollback(document);
    if (appendBase == -1) {
        rollback.journal().noteCleared(document.table);
        clearDocument(document);
        result.documentCleared = true;
    }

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

ReadResult readDataFile(Document& document, const std::string& path) {
    ReadResult refused;
    refused.appendBase = document.state.appendBase;
    FilePtr file = openRegularFile(path, refused);
    if (!file) return refused;
    FileBytes bytes(file.get());
    return readBytes(document, bytes);
}

std::size_t completeLinesLength(std::string_view bytes) {
    const std::size_t lastEnd = bytes.find_last_of("\r\n");
    return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

ReadResult readCompleteLines(Document& document, const std::string& path) {
    ReadResult refused;
    refused.appendBase = document.state.appendBase;
    FilePtr file = openRegularFile(path, refused);
    if (!file) return refused;
    // One snapshot of the bytes: a writer may go on appending while they are read.
    std::string bytes;
    std::array<char, 1 << 16> chunk;
    std::size_t n = 0;
    while (bytes.size() <= FileBytes::kByteBudget && (n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0)
        bytes.append(chunk.data(), n);
    if (std::ferror(file.get()) != 0) {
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
