// Workbooks through liborcus: the package checked before it is unpacked, and one sheet's cells
// taken from the import callbacks into a bounded store instead of a document model.
#include "document/workbook_file.h"

#include "document/ascii_text.h"
#include "document/workbook_rows.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include <zlib.h>

namespace kelvaro {
namespace {

namespace ss = orcus::spreadsheet;

// isOle compares the start of the file with these bytes. Such a file is then checked for an
// encrypted package; otherwise it counts as unreadable or as no workbook.
constexpr unsigned char kOleSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// packageKind compares this with the bytes of a stored mimetype entry.
constexpr char kOdsMimeType[] = "application/vnd.oasis.opendocument.spreadsheet";

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
}

bool isOle(std::string_view head) {
    return startsWith(head, std::string_view(reinterpret_cast<const char*>(kOleSignature), sizeof kOleSignature));
}

// Either of two zip signatures may open a package; both are accepted.
bool isZip(std::string_view head) { return startsWith(head, "PK\x03\x04") || startsWith(head, "PK\x05\x06"); }

// lowerAscii makes the check ignore case, so "DATA.XLSX" matches.
bool hasWorkbookName(std::string_view fileName) {
    const std::string lower = lowerAscii(fileName);
    auto endsWith = [&](std::string_view ext) {
        return lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
    };
    return endsWith(".xlsx") || endsWith(".ods");
}

// --- The zip package's central directory, read before liborcus unpacks anything.

std::uint32_t le16(std::string_view b, std::size_t at) {
    // Little-endian: the byte at `at` is the low byte. Example: 34 12 reads 0x1234.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// Fields come from an entry's central directory record. data points into the package bytes, so
// those bytes must outlive the entry.
struct ZipEntry {
    std::string name;
    std::uint32_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t unpackedSize = 0;
    std::string_view data;  // the packed bytes
};

// The entries, or nothing when the directory or an entry's bytes lie outside the file (a
// truncated or damaged package). Zip64 packages are not workbooks of a size this reader takes.
std::optional<std::vector<ZipEntry>> zipEntries(std::string_view zip) {
    // The end record is at least 22 bytes. It is searched backwards, starting where it would sit
    // with no comment, over at most 0xFFFF bytes of comment. Example: in a 100-byte file the
    // search runs from 78 down to 0.
    constexpr std::size_t kEndRecord = 22;
    if (zip.size() < kEndRecord) return std::nullopt;
    std::size_t end = zip.size() - kEndRecord;
    const std::size_t lowest = zip.size() > kEndRecord + 0xFFFF ? zip.size() - kEndRecord - 0xFFFF : 0;
    while (le32(zip, end) != 0x06054b50) {
        if (end == lowest) return std::nullopt;
        --end;
    }
    // The entry count, directory size and directory offset are read from the end record at offsets
    // 10, 12 and 16.
    const std::size_t count = le16(zip, end + 10);
    const std::uint64_t directorySize = le32(zip, end + 12);
    std::size_t at = le32(zip, end + 16);
    // The directory must end before the end record, or the package is treated as damaged.
    if (at + directorySize > end) return std::nullopt;
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        // Each directory record is 46 fixed bytes followed by its name, extra field and comment.
        // skip is the combined length of those three.
        if (at + 46 > end || le32(zip, at) != 0x02014b50) return std::nullopt;
        ZipEntry entry;
        entry.method = le16(zip, at + 10);
        entry.crc = le32(zip, at + 16);
        entry.packedSize = le32(zip, at + 20);
        entry.unpackedSize = le32(zip, at + 24);
        const std::size_t nameLength = le16(zip, at + 28);
        const std::size_t skip = nameLength + le16(zip, at + 30) + le16(zip, at + 32);
        const std::size_t local = le32(zip, at + 42);
        if (at + 46 + skip > end) return std::nullopt;
        entry.name.assign(zip.substr(at + 46, nameLength));
        // The local header is 30 fixed bytes. Its own name and extra lengths, which may differ
        // from the directory's, decide where the packed data starts.
        if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50) return std::nullopt;
        const std::size_t dataStart = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        // Written as a subtraction so that dataStart + packedSize cannot overflow.
        if (dataStart > zip.size() || entry.packedSize > zip.size() - dataStart) return std::nullopt;
        entry.data = zip.substr(dataStart, static_cast<std::size_t>(entry.packedSize));
        entries.push_back(std::move(entry));
        at += 46 + skip;
    }
    return entries;
}

const ZipEntry* findEntry(const std::vector<ZipEntry>& entries, std::string_view name) {
    for (const ZipEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

WorkbookKind packageKind(const std::vector<ZipEntry>& entries) {
    // Xlsx is tried first; a package with both sets of parts reads as Xlsx.
    if (findEntry(entries, "xl/workbook.xml") && findEntry(entries, "[Content_Types].xml")) return WorkbookKind::Xlsx;
    const ZipEntry* mime = findEntry(entries, "mimetype");
    if (mime && findEntry(entries, "content.xml")) {
        // The type is stored unpacked by every writer that follows the package rules.
        if (mime->method != 0 || mime->data == kOdsMimeType) return WorkbookKind::Ods;
    }
    return WorkbookKind::Unreadable;
}

// Only searches the raw bytes for the stream name in UTF-16LE, without reading the compound file's
// directory. Any occurrence anywhere counts.
bool isEncryptedPackage(std::string_view whole) {
    // The stream name "EncryptedPackage" in the compound file's directory, in UTF-16LE.
    static const std::string name = [] {
        std::string utf16;
        for (char c : std::string_view("EncryptedPackage")) {
            utf16 += c;
            utf16 += '\0';
        }
        return utf16;
    }();
    return whole.find(name) != std::string_view::npos;
}

// --- Sheet parts too big to unpack whole: unpacked piece by piece through the row cut.

// Parts that unpack to more than this go through the cut.
constexpr std::uint64_t kCutAbove = std::uint64_t{64} << 20;
// No more than this is unpacked of one part, whatever its directory says.
constexpr std::uint64_t kCutStreamBudget = std::uint64_t{2} << 30;

// Caught apart from other errors in loadWorkbookSheet, so that its message is reported as TooLarge
// rather than Damaged.
struct TooLargeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For .xlsx, a part directly inside xl/worksheets/ whose name ends in .xml, with at least one
// character between. "xl/worksheets/sheet1.xml" qualifies; "xl/worksheets/_rels/sheet1.xml.rels"
// does not.
bool isSheetPart(WorkbookKind kind, std::string_view name) {
    if (kind == WorkbookKind::Ods) return name == "content.xml";
    return name.compare(0, 14, "xl/worksheets/") == 0 && name.size() > 18 &&
           name.compare(name.size() - 4, 4, ".xml") == 0 && name.find('/', 14) == std::string_view::npos;
}

// The part's text with the rows beyond the limit dropped.
std::string cutPart(const ZipEntry& entry, RowCut::Markup markup) {
    // The cut keeps rows up to kSheetStoredRows + 1, one more than CellStore stores.
    RowCut cut(markup, kSheetStoredRows + 1);
    if (entry.method == 0) {
        cut.feed(entry.data);
        return cut.finish();
    }
    if (entry.method != 8) throw std::runtime_error("unknown compression of " + entry.name);
    z_stream stream{};
    // Negative window bits select raw deflate, because zip entries carry no zlib header. An init
    // failure is reported as lack of memory.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    // Ends the inflate state on every way out, thrown exceptions included.
    struct End {
        z_stream& s;
        ~End() { inflateEnd(&s); }
    } end{stream};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.data.data()));
    stream.avail_in = static_cast<uInt>(entry.data.size());
    // Pieces of 256 KiB each; the RowCut gets one piece at a time.
    std::vector<char> piece(std::size_t{1} << 18);
    std::uint64_t unpacked = 0;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) throw std::runtime_error("damaged compressed part " + entry.name);
        const std::size_t got = piece.size() - stream.avail_out;
        unpacked += got;
        // Counts the bytes actually inflated, whatever size the directory claims for the part.
        if (unpacked > kCutStreamBudget) throw TooLargeError("a sheet unpacks to more than 2 GB");
        // feed returns false once the cut needs no more input, which stops inflation before the
        // end of the part.
        const bool more = cut.feed(std::string_view(piece.data(), got));
        if (cut.held() > kWorkbookUnpackedBudget) throw TooLargeError("a sheet's rows take more than 512 MB");
        if (!more || status == Z_STREAM_END) break;
        // No output and no input left before the stream end means the packed data stops early.
        if (got == 0 && stream.avail_in == 0) throw std::runtime_error("truncated compressed part " + entry.name);
    }
    return cut.finish();
}

void putLe16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void putLe32(std::string& out, std::uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

// The package again with the big sheet parts cut, stored unpacked; the other parts as they were.
// Nothing when no part needs the cut.
std::optional<std::string> packageWithCutSheets(const std::vector<ZipEntry>& entries, WorkbookKind kind) {
    bool any = false;
    for (const ZipEntry& entry : entries)
        any = any || (isSheetPart(kind, entry.name) && entry.unpackedSize > kCutAbove);
    if (!any) return std::nullopt;
    const RowCut::Markup markup = kind == WorkbookKind::Ods ? RowCut::Markup::Ods : RowCut::Markup::Xlsx;
    std::string zip;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        std::string cut;
        const bool cutThis = isSheetPart(kind, entry.name) && entry.unpackedSize > kCutAbove;
        if (cutThis) cut = cutPart(entry, markup);
        const std::string_view data = cutThis ? std::string_view(cut) : entry.data;
        // The sizes and offsets must fit the 32-bit zip fields before they are cast below.
        if (data.size() > 0xFFFFFFF0u || zip.size() > 0xFFFFFFF0u) throw TooLargeError("the cut package is too large");
        const std::uint32_t method = cutThis ? 0 : entry.method;
        // A cut part is stored unpacked (method 0), so its CRC is computed over the new bytes.
        // Other parts keep their directory CRC and packed bytes.
        const std::uint32_t crc = cutThis
                                      ? static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                                         static_cast<uInt>(data.size())))
                                      : entry.crc;
        const auto unpackedSize = static_cast<std::uint32_t>(cutThis ? data.size() : entry.unpackedSize);
        const auto offset = static_cast<std::uint32_t>(zip.size());
        // Writes the local header (30 bytes plus name) or the directory record (46 bytes plus
        // name) from the same fields. The directory record adds an extra version field, zero
        // comment and attribute fields, and the local header's offset.
        auto header = [&](std::string& out, bool central) {
            putLe32(out, central ? 0x02014b50 : 0x04034b50);
            if (central) putLe16(out, 20);
            putLe16(out, 20);
            putLe16(out, 0);  // no flags: the sizes are in the header
            putLe16(out, method);
            putLe32(out, 0);  // time and date
            putLe32(out, crc);
            putLe32(out, static_cast<std::uint32_t>(data.size()));
            putLe32(out, unpackedSize);
            putLe16(out, static_cast<std::uint32_t>(entry.name.size()));
            putLe16(out, 0);
            if (central) {
                putLe16(out, 0);
                putLe16(out, 0);
                putLe16(out, 0);
                putLe32(out, 0);
                putLe32(out, offset);
            }
            out += entry.name;
        };
        header(zip, false);
        zip.append(data);
        header(directory, true);
    }
    // The end record: two zero disk numbers, the entry count twice, the directory size and offset,
    // and a zero comment length.
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    putLe32(zip, 0x06054b50);
    putLe32(zip, 0);
    putLe16(zip, static_cast<std::uint32_t>(entries.size()));
    putLe16(zip, static_cast<std::uint32_t>(entries.size()));
    putLe32(zip, static_cast<std::uint32_t>(directory.size()));
    putLe32(zip, directoryOffset);
    putLe16(zip, 0);
    return zip;
}

// --- The import callbacks.

// Texts kept end to end: an .ods hands over every cell's text, numbers' too.
class TextArena {
public:
    // All texts share one string, and spans_ holds each text's offset and length. The index
    // returned is the text's position in spans_, and it is what the import refers to later.
    std::size_t add(std::string_view text) {
        spans_.emplace_back(static_cast<std::uint64_t>(bytes_.size()), static_cast<std::uint64_t>(text.size()));
        bytes_.append(text);
        return spans_.size() - 1;
    }
    std::string_view at(std::size_t index) const {
        // An index never handed out reads as empty text.
        if (index >= spans_.size()) return {};
        return std::string_view(bytes_).substr(spans_[index].first, spans_[index].second);
    }

private:
    std::string bytes_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans_;
};

// Keeps each shared string's plain text and ignores its formatting. Both append and add store a
// new entry and return its index.
class SharedStrings final : public ss::iface::import_shared_strings {
public:
    std::string_view at(std::size_t index) const { return arena_.at(index); }
    std::size_t append(std::string_view s) override { return arena_.add(s); }
    std::size_t add(std::string_view s) override { return arena_.add(s); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Rich-text runs are joined in segments_ until commit_segments stores them as one text and
    // clears the buffer for the next string.
    void append_segment(std::string_view s) override { segments_.append(s); }
    std::size_t commit_segments() override {
        const std::size_t index = arena_.add(segments_);
        segments_.clear();
        return index;
    }

private:
    TextArena arena_;
    std::string segments_;
};

// The used range's bounds over every cell seen, and the cells within kSheetStoredRows x
// kSheetStoredColumns of its first row and column as they are known so far. A later cell can
// move the first row or column up (formula results come last); cells that fall outside then are
// dropped when the store has grown to twice its useful size, so it stays bounded.
class CellStore {
public:
    // Negative positions are ignored. The bounds take in every cell, even those not kept, so the
    // range's full size is still known.
    void put(std::int64_t row, std::int64_t column, SheetCell cell) {
        if (row < 0 || column < 0) return;
        if (!seen_) {
            firstRow_ = lastRow_ = row;
            firstColumn_ = lastColumn_ = column;
            seen_ = true;
        }
        firstRow_ = std::min(firstRow_, row);
        lastRow_ = std::max(lastRow_, row);
        firstColumn_ = std::min(firstColumn_, column);
        lastColumn_ = std::max(lastColumn_, column);
        // Whether a cell is kept depends on the first row and column as known at this moment. A
        // later cell that lowers them can push earlier cells outside; those are removed by
        // dropOutside or skipped in finish.
        if (!kept(row, column)) return;
        cells_.push_back(Placed{row, column, std::move(cell)});
        // Pruning starts only past twice the useful cell count, so its cost is spread over many
        // puts.
        if (cells_.size() > 2 * kUsefulCells) dropOutside();
    }

    // Searches from the newest entry back, so the latest value of a place is returned.
    const SheetCell* find(std::int64_t row, std::int64_t column) const {
        for (auto it = cells_.rbegin(); it != cells_.rend(); ++it)
            if (it->row == row && it->column == column) return &it->cell;
        return nullptr;
    }

    // With no cell seen, the range stays as SheetRange defaults. rowCount and columnCount span
    // every cell seen, while only storedRows x storedColumns cells are filled, row-major,
    // storedColumns wide.
    SheetRange finish() {
        SheetRange range;
        if (!seen_) return range;
        range.rowCount = lastRow_ - firstRow_ + 1;
        range.columnCount = lastColumn_ - firstColumn_ + 1;
        range.storedRows = static_cast<int>(std::min<std::int64_t>(range.rowCount, kSheetStoredRows));
        range.storedColumns = static_cast<int>(std::min<std::int64_t>(range.columnCount, kSheetStoredColumns));
        range.cells.resize(static_cast<std::size_t>(range.storedRows) * static_cast<std::size_t>(range.storedColumns));
        // In the order they came, so that a later value of a cell wins.
        for (Placed& placed : cells_) {
            if (!kept(placed.row, placed.column)) continue;
            const auto index =
                static_cast<std::size_t>(placed.row - firstRow_) * static_cast<std::size_t>(range.storedColumns) +
                static_cast<std::size_t>(placed.column - firstColumn_);
            range.cells[index] = std::move(placed.cell);
        }
        cells_.clear();
        return range;
    }

private:
    static constexpr std::size_t kUsefulCells = std::size_t{kSheetStoredRows} * kSheetStoredColumns;

    struct Placed {
        std::int64_t row;
        std::int64_t column;
        SheetCell cell;
    };

    bool kept(std::int64_t row, std::int64_t column) const {
        return row - firstRow_ < kSheetStoredRows && column - firstColumn_ < kSheetStoredColumns;
    }

    // First drops cells now outside the kept block. Only if repeated writes still leave more than
    // twice the useful count does it also merge duplicates.
    void dropOutside() {
        cells_.erase(std::remove_if(cells_.begin(), cells_.end(),
                                    [&](const Placed& placed) { return !kept(placed.row, placed.column); }),
                     cells_.end());
        // Cells written again take room too: keep only the last of each place once it is full.
        if (cells_.size() > 2 * kUsefulCells) {
            // The stable sort keeps arrival order within each place, so the last entry of each run
            // is its latest value.
            std::stable_sort(cells_.begin(), cells_.end(), [](const Placed& a, const Placed& b) {
                return a.row != b.row ? a.row < b.row : a.column < b.column;
            });
            std::vector<Placed> last;
            for (std::size_t i = 0; i < cells_.size(); ++i)
                if (i + 1 == cells_.size() || cells_[i + 1].row != cells_[i].row ||
                    cells_[i + 1].column != cells_[i].column)
                    last.push_back(std::move(cells_[i]));
            cells_ = std::move(last);
        }
    }

    std::vector<Placed> cells_;
    bool seen_ = false;
    std::int64_t firstRow_ = 0, lastRow_ = 0, firstColumn_ = 0, lastColumn_ = 0;
};

SheetCell numberCell(double value) { return SheetCell{SheetCell::Kind::Number, value, {}}; }
SheetCell textCell(std::string_view text) { return SheetCell{SheetCell::Kind::Text, 0.0, std::string(text)}; }

// Days from 0001-01-01 in the proleptic Gregorian calendar.
std::int64_t dayNumber(int year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t m = month <= 2 ? month + 9 : month - 3;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
}

// The default origin date; Settings::set_origin_date replaces it when the package sets its own.
struct NullDate {
    int year = 1899, month = 12, day = 30;
};

class FormulaResults final : public ss::iface::import_formula {
public:
    explicit FormulaResults(CellStore* store) : store_(store) {}
    // The result is reset, so a formula committed without a result stores an empty cell.
    void set_position(ss::row_t row, ss::col_t col) override {
        row_ = row;
        column_ = col;
        result_ = SheetCell{};
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override { result_ = textCell(value); }
    void set_result_value(double value) override { result_ = numberCell(value); }
    void set_result_bool(bool value) override { result_ = numberCell(value ? 1.0 : 0.0); }
    void set_result_empty() override { result_ = SheetCell{}; }
    void commit() override {
        // store_ is null for sheets other than the target, and their results are dropped.
        if (store_) store_->put(row_, column_, std::move(result_));
        result_ = SheetCell{};
    }

private:
    CellStore* store_;
    ss::row_t row_ = 0;
    ss::col_t column_ = 0;
    SheetCell result_;
};

// Array formula results arrive cell by cell with their own positions and are stored directly;
// commit has nothing left to do.
class ArrayResults final : public ss::iface::import_array_formula {
public:
    explicit ArrayResults(CellStore* store) : store_(store) {}
    void set_range(const ss::range_t&) override {}
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override {
        put(row, col, textCell(value));
    }
    void set_result_value(ss::row_t row, ss::col_t col, double value) override { put(row, col, numberCell(value)); }
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override {
        put(row, col, numberCell(value ? 1.0 : 0.0));
    }
    void set_result_empty(ss::row_t row, ss::col_t col) override { put(row, col, SheetCell{}); }
    void commit() override {}

private:
    void put(ss::row_t row, ss::col_t col, SheetCell cell) {
        if (store_) store_->put(row, col, std::move(cell));
    }
    CellStore* store_;
};

// One sheet of the import: the chosen one stores its cells, every other passes them over.
class SheetCells final : public ss::iface::import_sheet {
public:
    SheetCells(CellStore* store, const SharedStrings& strings, const NullDate& nullDate)
        : store_(store), strings_(strings), nullDate_(nullDate), formulas_(store), arrays_(store) {}

    ss::iface::import_formula* get_formula() override { return &formulas_; }
    ss::iface::import_array_formula* get_array_formula() override { return &arrays_; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { put(row, col, textCell(s)); }
    // The shared string is looked up only for the stored sheet. An unknown index gives empty text.
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override {
        if (store_) put(row, col, textCell(strings_.at(index)));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { put(row, col, numberCell(value)); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { put(row, col, numberCell(value ? 1.0 : 0.0)); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        // Days since the workbook's origin date, plus the time as a fraction of a day. Example:
        // 1900-01-01 12:00 with the default origin gives 2 + 0.5 = 2.5.
        const double days = static_cast<double>(dayNumber(year, month, day) -
                                                dayNumber(nullDate_.year, nullDate_.month, nullDate_.day));
        put(row, col, numberCell(days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0));
    }
    void set_format(ss::row_t, ss::col_t, std::size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    // Repeated rows of an .ods: only the copies that can be kept are made; the last one still
    // marks how far the used range reaches.
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        // At most kSheetStoredRows copies are written, after which the store would drop them
        // anyway. The final put at row + count stretches the used range to the full repeat; when
        // count is small it writes that row again.
        if (!store_ || count <= 0) return;
        const SheetCell* source = store_->find(row, col);
        const SheetCell copy = source ? *source : SheetCell{};
        const ss::row_t copies = std::min<ss::row_t>(count, kSheetStoredRows);
        for (ss::row_t i = 1; i <= copies; ++i) store_->put(std::int64_t{row} + i, col, copy);
        store_->put(std::int64_t{row} + count, col, copy);
    }
    // 1048576 rows by 16384 columns, the same limits A1References checks.
    ss::range_size_t get_sheet_size() const override { return ss::range_size_t{1048576, 16384}; }

private:
    void put(ss::row_t row, ss::col_t col, SheetCell cell) {
        if (store_) store_->put(row, col, std::move(cell));
    }

    CellStore* store_;
    const SharedStrings& strings_;
    const NullDate& nullDate_;
    FormulaResults formulas_;
    ArrayResults arrays_;
};

// Styles are of no use here, but liborcus' .ods reader takes the number formats of date cells
// through this interface and cannot do without it.
class NoStyles final : public ss::iface::import_styles {
public:
    void set_font_count(std::size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    std::size_t commit_font() override { return 0; }
    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    std::size_t commit_fill() override { return 0; }
    void set_border_count(std::size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(std::size_t) override {}
    void set_number_format_identifier(std::size_t) override {}
    void set_number_format_code(std::string_view) override {}
    std::size_t commit_number_format() override { return 0; }
    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t) override {}
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t) override {}
    void set_xf_protection(std::size_t) override {}
    void set_xf_number_format(std::size_t) override {}
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    std::size_t commit_cell_xf() override { return 0; }
    std::size_t commit_cell_style_xf() override { return 0; }
    std::size_t commit_dxf() override { return 0; }
    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return 0; }
};

// Writes the origin date into the NullDate owned by SheetImport. Every SheetCells holds a
// reference to it, so date cells that arrive later use the new origin.
class Settings final : public ss::iface::import_global_settings {
public:
    explicit Settings(NullDate& nullDate) : nullDate_(nullDate) {}
    void set_origin_date(int year, int month, int day) override { nullDate_ = NullDate{year, month, day}; }
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override { grammar_ = grammar; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
    void set_character_set(orcus::character_set_t) override {}

private:
    NullDate& nullDate_;
    ss::formula_grammar_t grammar_ = ss::formula_grammar_t::unknown;
};

// "A1", "$B$7" or "Sheet1!C3": the sheet's own cell addresses in the package.
class A1References final : public ss::iface::import_reference_resolver {
public:
    // Drops everything up to the last '!', then reads an optional '$', letters, an optional '$'
    // and digits. The letters count in base 26 from A = 1. Example: "$B$7" gives row 6, column 1;
    // "AA1" gives column 27, index 26.
    ss::src_address_t resolve_address(std::string_view address) override {
        if (std::size_t bang = address.rfind('!'); bang != std::string_view::npos) address.remove_prefix(bang + 1);
        ss::src_address_t result{0, 0, 0};
        std::size_t i = 0;
        std::int64_t column = 0, row = 0;
        auto skipDollar = [&] {
            if (i < address.size() && address[i] == '$') ++i;
        };
        skipDollar();
        const std::size_t lettersStart = i;
        for (; i < address.size() && asciiUpper(address[i]) >= 'A' && asciiUpper(address[i]) <= 'Z'; ++i) {
            column = column * 26 + (asciiUpper(address[i]) - 'A' + 1);
            if (column > 16384) throw std::invalid_argument("cell address out of range");
        }
        skipDollar();
        const std::size_t digitsStart = i;
        for (; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i) {
            row = row * 10 + (address[i] - '0');
            if (row > 1048576) throw std::invalid_argument("cell address out of range");
        }
        // Throws unless the whole text was used and both letters and a nonzero row were present.
        // "A0", "7" and "B" are all rejected.
        if (i != address.size() || i == digitsStart || digitsStart == lettersStart || row == 0)
            throw std::invalid_argument("not a cell address");
        result.row = static_cast<ss::row_t>(row - 1);
        result.column = static_cast<ss::col_t>(column - 1);
        return result;
    }
    // A text without a colon is a range of a single cell.
    ss::src_range_t resolve_range(std::string_view range) override {
        const std::size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t one = resolve_address(range);
            return ss::src_range_t{one, one};
        }
        return ss::src_range_t{resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }

private:
    static char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
};

class SheetImport final : public ss::iface::import_factory {
public:
    // settings_ gets a reference to nullDate_ so that set_origin_date updates the date every sheet
    // reads.
    explicit SheetImport(int target) : target_(target), settings_(nullDate_) {}

    ss::iface::import_global_settings* get_global_settings() override { return &settings_; }
    ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    ss::iface::import_styles* get_styles() override { return &styles_; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &references_;
    }
    // Sheets must arrive with indexes 0, 1, 2 and so on; any other index gets null. Only the sheet
    // at target_ is given the CellStore.
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        if (index != static_cast<ss::sheet_t>(sheets_.size())) return nullptr;
        names_.emplace_back(name);
        CellStore* store = index == target_ ? &store_ : nullptr;
        sheets_.push_back(std::make_unique<SheetCells>(store, strings_, nullDate_));
        return sheets_.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        // With repeated names, the first sheet of that name is returned.
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return sheets_[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        if (index < 0 || static_cast<std::size_t>(index) >= sheets_.size()) return nullptr;
        return sheets_[static_cast<std::size_t>(index)].get();
    }
    void finalize() override {}

    const std::vector<std::string>& names() const { return names_; }
    // finish moves the cells out of the store, so this gives the cells only once.
    SheetRange takeRange() { return store_.finish(); }

private:
    const int target_;
    NullDate nullDate_;
    Settings settings_;
    SharedStrings strings_;
    NoStyles styles_;
    A1References references_;
    CellStore store_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<SheetCells>> sheets_;
};

SheetLoad failed(SheetLoadFailure failure, std::string detail) {
    SheetLoad load;
    load.failure = failure;
    load.detail = std::move(detail);
    return load;
}

// One pass of liborcus over the package, keeping sheet `target`.
void importPackage(std::string_view bytes, WorkbookKind kind, SheetImport& import) {
    // read_stream throws on content it cannot read; loadWorkbookSheet catches it.
    if (kind == WorkbookKind::Xlsx) {
        orcus::orcus_xlsx filter(&import);
        filter.read_stream(bytes);
    } else {
        orcus::orcus_ods filter(&import);
        filter.read_stream(bytes);
    }
}

}  // namespace

// Looks only at the name and the first bytes. A yes here still needs workbookKindOf to decide.
bool mayBeWorkbook(std::string_view fileName, std::string_view head) {
    return isZip(head) || isOle(head) || hasWorkbookName(fileName);
}

// An OLE file is Encrypted if the whole bytes contain the encrypted stream name, or else
// Unreadable when named as a workbook and None when not. A zip whose directory cannot be read is
// Damaged only when named. Without the whole bytes, only the name decides.
WorkbookKind workbookKindOf(std::string_view fileName, std::string_view head, std::optional<std::string_view> whole) {
    const bool named = hasWorkbookName(fileName);
    if (isOle(head)) {
        if (whole && isEncryptedPackage(*whole)) return WorkbookKind::Encrypted;
        return named ? WorkbookKind::Unreadable : WorkbookKind::None;
    }
    if (isZip(head) && whole) {
        const std::optional<std::vector<ZipEntry>> entries = zipEntries(*whole);
        if (!entries) return named ? WorkbookKind::Damaged : WorkbookKind::None;
        const WorkbookKind kind = packageKind(*entries);
        if (kind != WorkbookKind::Unreadable) return kind;
    }
    return named ? WorkbookKind::Unreadable : WorkbookKind::None;
}

std::optional<int> sheetIndexNamed(const std::vector<std::string>& names, const std::string& name) {
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) return std::nullopt;
    return static_cast<int>(at - names.begin());
}

// Checks the kind and the package, checks the unpack budget, and cuts the big sheet parts. Then
// one pass reads sheet 0 together with all sheet names. A second pass runs only if another sheet
// is chosen.
SheetLoad loadWorkbookSheet(std::string_view bytes, WorkbookKind kind, const SheetChooser& chooseSheet) {
    if (kind == WorkbookKind::Encrypted)
        return failed(SheetLoadFailure::Encrypted, "the workbook is password-protected");
    if (kind == WorkbookKind::Damaged)
        return failed(SheetLoadFailure::Damaged, "the workbook's package is truncated or damaged");
    if (kind != WorkbookKind::Xlsx && kind != WorkbookKind::Ods)
        return failed(SheetLoadFailure::Unreadable, "not a workbook (.xlsx or .ods)");
    const std::optional<std::vector<ZipEntry>> entries = zipEntries(bytes);
    if (!entries) return failed(SheetLoadFailure::Damaged, "the workbook's package is truncated or damaged");
    // The parts unpacked whole have a budget; sheet parts beyond kCutAbove are cut instead.
    std::uint64_t unpacked = 0;
    for (const ZipEntry& entry : *entries)
        if (!isSheetPart(kind, entry.name) || entry.unpackedSize <= kCutAbove) unpacked += entry.unpackedSize;
    if (unpacked > kWorkbookUnpackedBudget)
        return failed(SheetLoadFailure::TooLarge, "the workbook unpacks to more than 512 MB");
    try {
        const std::optional<std::string> cutPackage = packageWithCutSheets(*entries, kind);
        // bytes now points into cutPackage, which lives until the end of this try block. Both
        // import passes run inside it.
        if (cutPackage) bytes = *cutPackage;
        SheetImport first(0);
        importPackage(bytes, kind, first);
        if (first.names().empty()) return failed(SheetLoadFailure::Unreadable, "the workbook has no sheet");
        int chosen = 0;
        if (chooseSheet) {
            const std::optional<int> choice = chooseSheet(first.names());
            // A chooser that returns nothing or an index outside the names ends the load as
            // NoSheetChosen.
            if (!choice || *choice < 0 || static_cast<std::size_t>(*choice) >= first.names().size())
                return failed(SheetLoadFailure::NoSheetChosen, "no sheet was chosen");
            chosen = *choice;
        }
        SheetLoad load;
        if (chosen == 0) {
            load.range = first.takeRange();
        } else {
            SheetImport again(chosen);
            importPackage(bytes, kind, again);
            load.range = again.takeRange();
        }
        return load;
    } catch (const std::bad_alloc&) {
        return failed(SheetLoadFailure::TooLarge, "out of memory");
    } catch (const TooLargeError& e) {
        return failed(SheetLoadFailure::TooLarge, e.what());
    } catch (const std::exception& e) {
        return failed(SheetLoadFailure::Damaged, std::string("the workbook cannot be read: ") + e.what());
    }
}

}  // namespace kelvaro
