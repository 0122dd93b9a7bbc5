// The data file reader: one byte at a time through a buffer, one grammar for comma-, tab- and
// blank-separated files. Bytes of 128 and more (CP932 text) need no decoding: neither lead nor
// trail bytes can be a separator, a line end or part of a number, so they only make a field
// non-numeric.
#include "document/data_file_reader.h"

#include "document/number_text.h"
#include "document/text_encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace kelvaro {
namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;
constexpr int kIgnoredOutsideBlankField = 23;
constexpr int kRowLimit = 3000;     // rows 0..2999 per read
constexpr int kColumnLimit = 100;   // columns up to 99 per read
constexpr int kLastTableColumn = kTableColumns - 1;
constexpr int kLastRecord = kSeriesRecords - 1;

const char kMessageTitle[] = "インフォメーション";

UserMessage readerMessage(const char* text) { return UserMessage{kMessageTitle, text, MessageIcon::Warning}; }

// Byte sources of the reader: a window [p, end) that refill() moves on; get() gives the next
// byte or -1 at the end.
class MemoryBytes {
public:
    explicit MemoryBytes(std::string_view bytes)
        : p(reinterpret_cast<const unsigned char*>(bytes.data())), end(p + bytes.size()) {}
    int get() { return p < end ? *p++ : -1; }
    int peek() const { return p < end ? *p : -1; }
    bool failed() const { return false; }
    bool overBudget() const { return false; }

    const unsigned char* p;
    const unsigned char* end;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A file's bytes up to kByteBudget: enough for 3000 lines of 100 generous fields, and the end of
// a file that would otherwise be read for minutes.
class FileBytes {
public:
    static constexpr std::size_t kByteBudget = std::size_t{64} << 20;

    explicit FileBytes(std::FILE* file) : file_(file), buffer_(1 << 16) {}
    int get() {
        if (p == end && !refill()) return -1;
        return *p++;
    }
    int peek() {
        if (p == end && !refill()) return -1;
        return *p;
    }
    bool failed() const { return failed_; }
    bool overBudget() const { return overBudget_; }

    const unsigned char* p = nullptr;
    const unsigned char* end = nullptr;

private:
    bool refill() {
        if (atEnd_) return false;
        if (taken_ >= kByteBudget) {
            atEnd_ = overBudget_ = true;
            return false;
        }
        std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (n == 0) {
            atEnd_ = true;
            failed_ = std::ferror(file_) != 0;
            return false;
        }
        taken_ += n;
        p = buffer_.data();
        end = p + n;
        return true;
    }

    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    std::size_t taken_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    bool overBudget_ = false;
};

// Bytes that a run of ordinary field characters (state D) stops at.
struct SpecialBytes {
    bool table[256] = {};
    constexpr SpecialBytes() {
        for (int b : {kCR, kLF, int{','}, int{'\t'}, int{' '}, kIgnoredOutsideBlankField}) table[b] = true;
    }
};
constexpr SpecialBytes kSpecial;

// The current field. Beyond kMaxFieldBytes its bytes are passed over, not kept: no number is
// that long, so such a field is not numeric, and a file without line ends cannot use up memory.
class FieldText {
public:
    static constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;

    FieldText() { text_.reserve(64); }
    void append(char c) {
        if (text_.size() < kMaxFieldBytes) text_ += c;
        else overlong_ = true;
    }
    void append(const char* p, std::size_t n) {
        std::size_t room = kMaxFieldBytes - text_.size();
        if (n > room) {
            n = room;
            overlong_ = true;
        }
        text_.append(p, n);
    }
    bool empty() const { return text_.empty(); }
    bool numeric() const { return !overlong_ && isNumeric(text_); }
    Cell cell() const { return cellFromText(text_); }
    void clear() {
        text_.clear();
        overlong_ = false;
    }

private:
    std::string text_;
    bool overlong_ = false;
};

struct ScanState {
    int row = 0;
    int lineLastColumn = 0;
};

// The reader's states A to D. Returns how the read ended; `state` holds the completed lines.
// The cells a read has overwritten, with their former contents, in the order of the changes: a
// failed read puts them back instead of keeping a copy of the whole table. Into a cleared table
// it only notes how far the stores reach: every cell there was empty.
class CellJournal {
public:
    void store(DataTable& table, int column, int row, const Cell& cell) {
        Cell& target = table.at(column, row);
        if (cleared_) {
            storedColumns_ = std::max(storedColumns_, column + 1);
            storedRows_ = std::max(storedRows_, row + 1);
        } else {
            entries_.push_back(Entry{static_cast<std::size_t>(&target - table.cells.data()), target});
        }
        target = cell;
    }
    // Notes every cell that clearing the table empties; the table is cleared next.
    void noteCleared(const DataTable& table) {
        auto filled = [](const Cell& cell) { return cell.state != CellState::Empty; };
        const auto begin = table.cells.begin();
        for (auto it = std::find_if(begin, table.cells.end(), filled); it != table.cells.end();
             it = std::find_if(it + 1, table.cells.end(), filled))
            entries_.push_back(Entry{static_cast<std::size_t>(it - begin), *it});
        cleared_ = true;
    }
    void undo(DataTable& table) const {
        // Empty again what the read stored (an empty cell is all zero bytes), then the cells
        // as they were before the clearing.
        for (int column = 0; column < storedColumns_; ++column)
            std::memset(static_cast<void*>(&table.at(column, 0)), 0, static_cast<std::size_t>(storedRows_) * sizeof(Cell));
        for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) table.cells[e->index] = e->before;
    }

private:
    struct Entry {
        std::size_t index;  // in table.cells
        Cell before;
    };
    std::vector<Entry> entries_;
    bool cleared_ = false;
    int storedColumns_ = 0, storedRows_ = 0;  // the area of a cleared table that the read stored into
};

template <class Bytes>
ReadOutcome scanBytes(Bytes& bytes, DataTable& table, int appendBase, ScanState& state, CellJournal& journal) {
    const int firstColumn = appendBase + 1;
    int column = firstColumn;
    FieldText field;

    // A UTF-8 byte-order mark, as spreadsheets write before "CSV UTF-8", is no part of the first
    // field. Nothing else starts with EF BB.
    if (bytes.peek() == 0xEF && bytes.end - bytes.p >= 3 && bytes.p[1] == 0xBB && bytes.p[2] == 0xBF) bytes.p += 3;

    // Stores the field into (column, row); a column beyond the table abandons the read, and a
    // number beyond the double range is an error of the read.
    auto store = [&](ReadOutcome& failure) {
        if (column > kLastTableColumn) {
            failure = ReadOutcome::Abandoned;
            return false;
        }
        Cell cell = field.cell();
        if (cell.isNumber() && !std::isfinite(cell.value)) {
            failure = ReadOutcome::ReadError;
            return false;
        }
        journal.store(table, column, state.row, cell);
        return true;
    };
    ReadOutcome failure = ReadOutcome::Normal;

    for (;;) {
        int b = bytes.get();
        if (b < 0) return ReadOutcome::Normal;
        int next;
        if (b == kCR || b == kLF) {
            // A: the line ends. CR LF, a lone LF and a lone CR (old Mac files) each end one line.
            if (!field.empty() && !field.numeric()) return ReadOutcome::UnsupportedFormat;
            if (!store(failure)) return failure;
            if (b == kCR && bytes.peek() == kLF) bytes.get();
            field.clear();
            state.lineLastColumn = column;
            ++state.row;
            next = firstColumn;
        } else if (b == ',' || b == '\t') {
            // B
            if (!store(failure)) return failure;
            field.clear();
            next = column + 1;
        } else if (b == ' ') {
            // C: a blank-separated field runs from the end of the blanks to a blank or line end.
            do b = bytes.get();
            while (b == ' ');
            while (b >= 0 && b != ' ' && b != kCR && b != kLF) {
                field.append(static_cast<char>(b));
                b = bytes.get();
            }
            if (b < 0) return ReadOutcome::Normal;
            if (!field.numeric()) return ReadOutcome::BlankFieldStop;
            if (!store(failure)) return failure;
            field.clear();
            if (b == ' ') {
                next = column + 1;
            } else {
                if (b == kCR && bytes.peek() == kLF) bytes.get();
                state.lineLastColumn = column;
                ++state.row;
                next = firstColumn;
            }
        } else {
            // D, for a whole run of ordinary bytes at once.
            if (b != kIgnoredOutsideBlankField) {
                const unsigned char* runStart = bytes.p - 1;
                const unsigned char* q = bytes.p;
                while (q < bytes.end && !kSpecial.table[*q]) ++q;
                field.append(reinterpret_cast<const char*>(runStart), static_cast<std::size_t>(q - runStart));
                bytes.p = q;
            }
            next = column;
        }
        if (state.row == kRowLimit) return ReadOutcome::TooManyRows;
        if (next == kColumnLimit) return ReadOutcome::TooManyColumns;
        column = next;
    }
}

template <class Bytes>
ReadResult readBytes(Document& document, Bytes& bytes) {
    ReadResult result;
    const int appendBase = document.state.appendBase;
    result.appendBase = document.state.appendBase;
    if (appendBase < -1 || appendBase >= kLastTableColumn) {
        result.outcome = ReadOutcome::Abandoned;
        result.messages.push_back(readerMessage("これ以上データを格納できません。"));
        return result;
    }

    // An abandoned or failed read leaves the document as it was: the cells through the journal,
    // the rest from a copy.
    CellJournal journal;
    const std::array<SeriesRecord, kSeriesRecords> recordsBefore = document.records;
    const DocumentState stateBefore = document.state;
    const std::int16_t lastColumnBefore = document.table.lastColumn;
    const std::int16_t lastRowBefore = document.table.lastRow;
    auto putBack = [&] {
        journal.undo(document.table);
        document.table.lastColumn = lastColumnBefore;
        document.table.lastRow = lastRowBefore;
        document.records = recordsBefore;
        document.state = stateBefore;
    };
    auto restore = [&](ReadOutcome outcome) {
        putBack();
        result.outcome = outcome;
        result.documentCleared = false;
        if (outcome == ReadOutcome::Abandoned)
            result.messages.push_back(readerMessage("これ以上データを格納できません。"));
        return result;
    };

    if (appendBase == -1) {
        journal.noteCleared(document.table);
        clearDocument(document);
        result.documentCleared = true;
    }

    ScanState state;
    ReadOutcome outcome;
    try {
        outcome = scanBytes(bytes, document.table, appendBase, state, journal);
    } catch (const std::bad_alloc&) {
        result.errorDetail = "out of memory";
        return restore(ReadOutcome::ReadError);
    }
    if (bytes.failed()) {
        result.errorDetail = "the file could not be read";
        return restore(ReadOutcome::ReadError);
    }
    if (bytes.overBudget()) {
        result.errorDetail = "the file holds more than 64 MB before its 3000th line";
        return restore(ReadOutcome::ReadError);
    }

    result.outcome = outcome;
    switch (outcome) {
    case ReadOutcome::UnsupportedFormat:
        clearDocument(document);
        result.documentCleared = true;
        result.messages.push_back(readerMessage("対応してないファイルフォーマットです。読み込みを中止します。"));
        return result;
    case ReadOutcome::Abandoned:
        return restore(outcome);
    case ReadOutcome::ReadError:
        result.errorDetail = "a number lies beyond the range of double precision";
        return restore(outcome);
    case ReadOutcome::TooManyRows:
        result.messages.push_back(
            readerMessage("Ｘ軸方向のデータ数が許容範囲を超えました。取り込める範囲内で読み込みます。"));
        break;
    case ReadOutcome::TooManyColumns:
        result.messages.push_back(readerMessage("Ｙ軸方向のデータ数が許容範囲を超えました。読み込みを中止します。"));
        break;
    default:
        break;
    }

    // Every column taken in needs its style-table record; there is none beyond record 100.
    if (state.lineLastColumn + 1 > kLastRecord) return restore(ReadOutcome::Abandoned);

    // Adding a file that completes no line would leave a document of no rows and one column:
    // the document stays as it was instead, and the messages still tell why.
    if (appendBase >= 0 && state.row == 0) {
        putBack();
        return result;
    }

    document.table.lastColumn = static_cast<std::int16_t>(state.lineLastColumn);
    document.table.lastRow = static_cast<std::int16_t>(state.row - 1);
    document.state.listFilled = false;
    result.tableRead = true;
    return result;
}

}  // namespace

ReadResult readDataFile(Document& document, const std::string& path) {
    ReadResult refused;
    refused.appendBase = document.state.appendBase;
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
        return refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refused.errorDetail = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        ::close(fd);
        return refused;
    }
    FilePtr file(::fdopen(fd, "rb"));
    if (!file) {
        refused.errorDetail = std::strerror(errno);
        ::close(fd);
        return refused;
    }
    FileBytes bytes(file.get());
    return readBytes(document, bytes);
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

DataPath splitDataPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return DataPath{std::string(), path};
    return DataPath{path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string windowCaption(const std::string& fileName) { return "Kelvaro 32 - [" + fileName + "]"; }

OpenResult openDataFile(Document& document, const std::string& path) {
    OpenResult open;
    open.read = readDataFile(document, path);
    switch (open.read.outcome) {
    case ReadOutcome::FileNotFound:
    case ReadOutcome::CannotOpen:
    case ReadOutcome::Abandoned:
    case ReadOutcome::ReadError:
        return open;
    default:
        break;
    }
    DataPath parts = splitDataPath(path);
    document.state.fileName = parts.fileName;
    open.captionChanged = true;
    open.caption = windowCaption(parts.fileName);
    open.openDir = parts.folder;
    return open;
}

}  // namespace kelvaro
