// The data file reader's grammar: one byte at a time through a byte source (data_bytes.h), one
// grammar for comma-, tab- and blank-separated files. Bytes of 128 and more (CP932 text) need no
// decoding: neither lead nor trail bytes can be a separator, a line end or part of a number, so
// they only make a field non-numeric.
#pragma once

#include "document/cell_journal.h"
#include "document/data_file_reader.h"
#include "document/data_table.h"
#include "document/number_parse.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace kelvaro {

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

// The lines a scan completed.
struct ScanState {
    int row = 0;
    int lineLastColumn = 0;
};

// The reader's states A to D over one byte source. The cells go into the table through the
// journal, from column appendBase + 1 on; state() holds the completed lines.
template <class Bytes>
class DataScanner {
public:
    static constexpr int kRowLimit = 3000;    // rows 0..2999 per read
    static constexpr int kColumnLimit = 100;  // columns up to 99 per read

    DataScanner(Bytes& bytes, DataTable& table, int appendBase, CellJournal& journal)
        : bytes_(bytes), table_(table), journal_(journal), firstColumn_(appendBase + 1), column_(firstColumn_) {}

    ReadOutcome scan() {
        skipByteOrderMark();
        for (;;) {
            const int b = bytes_.get();
            if (b < 0) return ReadOutcome::Normal;
            next_ = column_;
            if (std::optional<ReadOutcome> stop = take(b)) return *stop;
            if (state_.row == kRowLimit) return ReadOutcome::TooManyRows;
            if (next_ == kColumnLimit) return ReadOutcome::TooManyColumns;
            column_ = next_;
        }
    }

    const ScanState& state() const { return state_; }

private:
    static constexpr int kCR = 13;
    static constexpr int kLF = 10;
    static constexpr int kIgnoredOutsideBlankField = 23;

    // Bytes that a run of ordinary field characters (state D) stops at.
    struct SpecialBytes {
        bool table[256] = {};
        constexpr SpecialBytes() {
            for (int b : {kCR, kLF, int{','}, int{'\t'}, int{' '}, kIgnoredOutsideBlankField}) table[b] = true;
        }
    };
    static constexpr SpecialBytes kSpecial{};

    // A UTF-8 byte-order mark, as spreadsheets write before "CSV UTF-8", is no part of the first
    // field. Nothing else starts with EF BB.
    void skipByteOrderMark() {
        if (bytes_.peek() == 0xEF && bytes_.end - bytes_.p >= 3 && bytes_.p[1] == 0xBB && bytes_.p[2] == 0xBF)
            bytes_.p += 3;
    }

    // Takes byte b and what follows it in its state; sets next_, or returns how the scan stops.
    std::optional<ReadOutcome> take(int b) {
        if (b == kCR || b == kLF) return endLine(b);
        if (b == ',' || b == '\t') return endSeparatedField();
        if (b == ' ') return blankField();
        ordinaryRun(b);
        return std::nullopt;
    }

    // A: the line ends. CR LF, a lone LF and a lone CR (old Mac files) each end one line.
    std::optional<ReadOutcome> endLine(int b) {
        if (!field_.empty() && !field_.numeric()) return ReadOutcome::UnsupportedFormat;
        if (std::optional<ReadOutcome> failure = storeField()) return failure;
        completeLine(b);
        return std::nullopt;
    }

    // B
    std::optional<ReadOutcome> endSeparatedField() {
        if (std::optional<ReadOutcome> failure = storeField()) return failure;
        next_ = column_ + 1;
        return std::nullopt;
    }

    // C: a blank-separated field runs from the end of the blanks to a blank or line end.
    std::optional<ReadOutcome> blankField() {
        int b;
        do b = bytes_.get();
        while (b == ' ');
        while (b >= 0 && b != ' ' && b != kCR && b != kLF) {
            field_.append(static_cast<char>(b));
            b = bytes_.get();
        }
        if (b < 0) return ReadOutcome::Normal;
        if (!field_.numeric()) return ReadOutcome::BlankFieldStop;
        if (std::optional<ReadOutcome> failure = storeField()) return failure;
        if (b == ' ') next_ = column_ + 1;
        else completeLine(b);
        return std::nullopt;
    }

    // D, for a whole run of ordinary bytes at once.
    void ordinaryRun(int b) {
        if (b == kIgnoredOutsideBlankField) return;
        const unsigned char* runStart = bytes_.p - 1;
        const unsigned char* q = bytes_.p;
        while (q < bytes_.end && !kSpecial.table[*q]) ++q;
        field_.append(reinterpret_cast<const char*>(runStart), static_cast<std::size_t>(q - runStart));
        bytes_.p = q;
    }

    // Stores the field into (column, row) and empties it; a column beyond the table abandons
    // the read, and a number beyond the double range is an error of the read.
    std::optional<ReadOutcome> storeField() {
        if (column_ > kTableColumns - 1) return ReadOutcome::Abandoned;
        const Cell cell = field_.cell();
        if (cell.isNumber() && !std::isfinite(cell.value)) return ReadOutcome::ReadError;
        journal_.store(table_, column_, state_.row, cell);
        field_.clear();
        return std::nullopt;
    }

    // The line ended with b, a CR or LF: a CR LF pair ends one line.
    void completeLine(int b) {
        if (b == kCR && bytes_.peek() == kLF) bytes_.get();
        state_.lineLastColumn = column_;
        ++state_.row;
        next_ = firstColumn_;
    }

    Bytes& bytes_;
    DataTable& table_;
    CellJournal& journal_;
    FieldText field_;
    ScanState state_;
    const int firstColumn_;
    int column_;
    int next_ = 0;  // the column of the field after this byte
};

}  // namespace kelvaro
