// Reading and appending the graph paper catalogue file.
#include "paper/paper_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "document/atomic_file.h"
#include "document/number_text.h"
#include "document/text_encoding.h"

namespace kelvaro {
namespace {

// Items of the file one after another, records and lines notwithstanding, as the old
// sequential reading saw them.
class ItemReader {
public:
    explicit ItemReader(const std::string& bytes) : bytes_(bytes) {}

    // Skips blank lines before a record, so that trailing line ends end the file quietly.
    bool atEndOfRecords() {
        while (pos_ < bytes_.size() && isBlankOrLineEnd(bytes_[pos_])) ++pos_;
        return pos_ >= bytes_.size();
    }

    // The next item; nothing at the end of the file.
    std::optional<std::string> next() {
        while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) ++pos_;
        if (pos_ >= bytes_.size()) return std::nullopt;
        std::string item;
        if (bytes_[pos_] == '"') {
            std::size_t close = bytes_.find('"', pos_ + 1);
            if (close == std::string::npos) close = bytes_.size();
            item = bytes_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = std::min(close + 1, bytes_.size());
            // Whatever stands between the closing quote and the separator is dropped.
            while (pos_ < bytes_.size() && !isSeparator(bytes_[pos_])) ++pos_;
        } else {
            std::size_t end = pos_;
            while (end < bytes_.size() && !isSeparator(bytes_[end])) ++end;
            item = bytes_.substr(pos_, end - pos_);
            std::size_t last = item.find_last_not_of(" \t");
            item.resize(last == std::string::npos ? 0 : last + 1);
            pos_ = end;
        }
        skipSeparator();
        return item;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isBlankOrLineEnd(char c) { return isBlank(c) || c == '\r' || c == '\n'; }
    static bool isSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

    void skipSeparator() {
        if (pos_ >= bytes_.size()) return;
        if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }

    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// The value of a number item: empty reads as 0, a text that is no number gives nothing.
std::optional<double> numberItem(ItemReader& reader) {
    std::optional<std::string> item = reader.next();
    if (!item) return std::nullopt;
    if (item->empty()) return 0.0;
    if (!isNumeric(*item)) return std::nullopt;
    return numericPrefix(*item);
}

bool readFloat(ItemReader& reader, float& out) {
    std::optional<double> v = numberItem(reader);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(*v);
    return true;
}

bool readInt16(ItemReader& reader, std::int16_t& out) {
    std::optional<double> v = numberItem(reader);
    if (!v) return false;
    const double rounded = std::nearbyint(*v);  // halves to the even neighbour
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return false;
    out = static_cast<std::int16_t>(rounded);
    return true;
}

bool readRecord(ItemReader& reader, PaperRecord& r) {
    std::optional<std::string> name = reader.next();
    if (!name) return false;
    r.name = cp932ToUtf8(*name);
    std::int16_t kind = 0;
    const bool read = readFloat(reader, r.paperWidth) && readFloat(reader, r.paperHeight) && readInt16(reader, kind);
    r.kind = static_cast<RulingKind>(kind);
    return read && readFloat(reader, r.marginLeft) && readFloat(reader, r.marginTop) &&
           readFloat(reader, r.marginRight) && readFloat(reader, r.marginBottom) &&
           readInt16(reader, r.verticalLines) && readInt16(reader, r.horizontalLines);
}

// Shortest plain decimal that reads back to the same float, independent of the C locale.
std::string floatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

UserMessage inputCheck(std::string text) { return UserMessage{"入力確認", std::move(text), MessageIcon::Warning}; }

// Why the name cannot stand in a catalogue line, or nothing when it can.
std::optional<UserMessage> nameProblem(const std::string& name) {
    if (name.find('"') != std::string::npos)
        return inputCheck("登録名に「\"」（ダブルクォーテーション）は使えません。");
    bool control = false;
    for (unsigned char c : name) control = control || c < 0x20 || c == 0x7F;
    std::string cp932 = utf8ToCp932(name);
    // Characters outside CP932 come back as "?"; count them against the "?" typed on purpose.
    bool unmappable = std::count(cp932.begin(), cp932.end(), '?') != std::count(name.begin(), name.end(), '?') ||
                      cp932ToUtf8(cp932).find("\xEF\xBF\xBD") != std::string::npos;
    if (control || unmappable) return inputCheck("登録名に使えない文字が含まれています。");
    return std::nullopt;
}

}  // namespace

bool operator==(const PaperRecord& a, const PaperRecord& b) {
    return a.name == b.name && a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight && a.kind == b.kind &&
           a.marginLeft == b.marginLeft && a.marginTop == b.marginTop && a.marginRight == b.marginRight &&
           a.marginBottom == b.marginBottom && a.verticalLines == b.verticalLines &&
           a.horizontalLines == b.horizontalLines;
}

std::string paperCataloguePath(const std::string& programDir) {
    return (std::filesystem::path(programDir) / std::string(kPaperCatalogueFileName)).string();
}

std::vector<PaperRecord> readPaperCatalogue(const std::string& path) {
    std::vector<PaperRecord> papers;
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return papers;
    ItemReader reader(*bytes);
    while (!reader.atEndOfRecords()) {
        PaperRecord record;
        if (!readRecord(reader, record)) break;
        papers.push_back(std::move(record));
    }
    return papers;
}

std::string paperRecordLine(const PaperRecord& r) {
    std::string line = "\"" + utf8ToCp932(r.name) + "\"";
    for (float mm : {r.paperWidth, r.paperHeight}) line += "," + floatText(mm);
    line += "," + std::to_string(static_cast<int>(r.kind));
    for (float mm : {r.marginLeft, r.marginTop, r.marginRight, r.marginBottom}) line += "," + floatText(mm);
    line += "," + std::to_string(r.verticalLines) + "," + std::to_string(r.horizontalLines);
    return line;
}

PaperAppendResult appendPaperRecord(const std::string& path, const PaperRecord& record) {
    PaperAppendResult result;
    if (std::optional<UserMessage> problem = nameProblem(record.name)) {
        result.messages.push_back(*problem);
        return result;
    }
    for (float mm : {record.paperWidth, record.paperHeight, record.marginLeft, record.marginTop, record.marginRight,
                     record.marginBottom}) {
        if (!std::isfinite(mm)) {
            result.messages.push_back(inputCheck("数値が大きすぎます。"));
            return result;
        }
    }

    std::string bytes;
    bool ok = true;
    if (!pathIsMissing(path)) {
        std::optional<std::string> existing = readWholeFile(path);
        ok = existing.has_value();  // an unreadable catalogue is never overwritten
        if (ok) bytes = std::move(*existing);
    }
    if (ok) {
        // A hand-edited last line without its end would swallow the new record.
        if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += "\r\n";
        bytes += paperRecordLine(record) + "\r\n";
        ok = writeWholeFile(path, bytes).ok;
    }
    if (!ok) {
        result.messages.push_back(
            UserMessage{"グラフ用紙カスタマイズウィザード",
                        "グラフ用紙ファイル（" + std::string(kPaperCatalogueFileName) + "）に書き込めませんでした。",
                        MessageIcon::Warning});
        return result;
    }
    result.written = true;
    return result;
}

}  // namespace kelvaro
