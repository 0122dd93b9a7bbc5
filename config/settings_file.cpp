// INI parsing and editing. A write splices the file's raw CP932 bytes so that every line it does
// not change stays exactly as it was; names are recognised on the line's UTF-8 form, where "]",
// "=" and ASCII letters cannot hide inside a double-byte character. Reads go through an index of
// the file built once and kept while the file stays the same.
#include "config/settings_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "document/ascii_text.h"
#include "document/atomic_file.h"
#include "document/text_encoding.h"

namespace kelvaro {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f\x1a";

std::string_view trimmed(std::string_view s) {
    std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

enum class LineKind { Other, Section, Key };

// One line's meaning, on its UTF-8 form: the section or key name and a key's value, blanks
// trimmed; views into the line.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value;
};

ParsedLine parseLine(std::string_view utf8) {
    ParsedLine line;
    std::string_view text = trimmed(utf8);
    if (text.empty() || text.front() == ';') return line;
    if (text.front() == '[') {
        std::string_view inner = text.substr(1);
        std::size_t close = inner.rfind(']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        line.kind = LineKind::Section;
        line.name = trimmed(inner);
        return line;
    }
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = LineKind::Key;
    line.name = trimmed(text.substr(0, eq));
    line.value = trimmed(text.substr(eq + 1));
    return line;
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Calls visit(raw, ending, utf8) for each line of the file's bytes: the CP932 bytes without the
// line end, the end ("\r\n", "\n" or "" for a last line without one), and the line's UTF-8 form.
template <class Visit>
void forEachLine(std::string_view bytes, Visit&& visit) {
    std::string converted;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (end > start && lf != std::string_view::npos && bytes[end - 1] == '\r') --end;
        const std::string_view raw = bytes.substr(start, end - start);
        std::string_view utf8 = raw;
        if (!isAscii(raw)) {
            converted = cp932ToUtf8(std::string(raw));
            utf8 = converted;
        }
        visit(raw, bytes.substr(end, next - end), utf8);
        start = next;
    }
}

// A name without regard to ASCII case, well mixed.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// The settings file read once: its UTF-8 text, a table that leads to the first header of each
// section name, and for each section a small table of its own that leads to the first key of each
// name in it, as a lookup finds them. A section's keys lie together in the text and in their table,
// so building it stays in the cache. About the text's size plus 16 to 24 bytes per header and 5 to
// 11 bytes per key line.
class SettingsIndex {
public:
    // A lead byte before a line end is a bad character of its own either way, so the whole file
    // converts as its lines would one by one.
    explicit SettingsIndex(const std::string& bytes) : text_(isAscii(bytes) ? bytes : cp932ToUtf8(bytes)) {
        // First the headers and how many keys each section holds; then the tables' room.
        forEachTextLine([&](std::uint32_t lineStart, std::string_view line) {
            const LineKind kind = parseLine(line).kind;
            if (kind == LineKind::Section) {
                headers_.push_back(lineStart);
                keyBase_.push_back(0);
            } else if (kind == LineKind::Key && !keyBase_.empty()) {
                ++keyBase_.back();
            }
        });
        std::uint32_t base = 0;
        for (std::uint32_t& count : keyBase_) {
            const std::uint32_t size = count == 0 ? 0 : tableSize(count);
            count = base;
            base += size;
        }
        keyBase_.push_back(base);
        sectionSlots_.assign(tableSize(headers_.size()), 0);
        keySlots_.assign(base, 0);
        std::uint32_t header = 0;
        bool liveSection = false;  // keys under a repeated section name are never found
        forEachTextLine([&](std::uint32_t lineStart, std::string_view text) {
            const ParsedLine line = parseLine(text);
            if (line.kind == LineKind::Section) {
                liveSection = insertSection(line.name, ++header);
            } else if (line.kind == LineKind::Key && liveSection) {
                insertKey(line.name, header, lineStart);
            }
        });
    }

    // The value of the first key of that name in the first section of that name.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const {
        const std::uint32_t header = entry(sectionSlots_[sectionSlot(section, nameHash(section))]);
        if (header == 0) return std::nullopt;
        const std::size_t slot = keySlot(key, header, nameHash(key));
        if (slot == kNoSlot || keySlots_[slot] == 0) return std::nullopt;
        return parseLine(lineAt(entry(keySlots_[slot]) - 1)).value;
    }

private:
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

    template <class Visit>
    void forEachTextLine(Visit&& visit) const {
        std::size_t start = 0;
        while (start < text_.size()) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string::npos) end = text_.size();
            visit(static_cast<std::uint32_t>(start), std::string_view(text_).substr(start, end - start));
            start = end + 1;
        }
    }
    // A power of two at most three quarters full.
    static std::uint32_t tableSize(std::size_t count) {
        std::uint32_t size = 4;
        while (size < count + count / 3 + 1) size *= 2;
        return size;
    }
    static std::uint32_t check(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    static std::uint32_t entry(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
    std::string_view lineAt(std::uint32_t start) const {
        const std::size_t end = text_.find('\n', start);
        return std::string_view(text_).substr(start, end - start);
    }
    // Slot of `name` in the section table: its own, or the empty one where it would go.
    std::size_t sectionSlot(std::string_view name, std::uint64_t hash) const {
        const std::size_t mask = sectionSlots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = sectionSlots_[i];
            if (slot == 0) return i;
            if (check(slot) == check(hash) &&
                sameAsciiIgnoringCase(parseLine(lineAt(headers_[entry(slot) - 1])).name, name))
                return i;
        }
    }
    // The same in the table of the section with that header ordinal; kNoSlot when it has no keys.
    std::size_t keySlot(std::string_view name, std::uint32_t header, std::uint64_t hash) const {
        const std::size_t base = keyBase_[header - 1];
        const std::size_t size = keyBase_[header] - base;
        if (size == 0) return kNoSlot;
        for (std::size_t i = hash & (size - 1);; i = (i + 1) & (size - 1)) {
            const std::uint32_t at = keySlots_[base + i];
            if (at == 0 || sameAsciiIgnoringCase(parseLine(lineAt(at - 1)).name, name)) return base + i;
        }
    }
    // False when a section of that name came before.
    bool insertSection(std::string_view name, std::uint32_t header) {
        const std::uint64_t hash = nameHash(name);
        std::uint64_t& slot = sectionSlots_[sectionSlot(name, hash)];
        if (slot != 0) return false;
        slot = (std::uint64_t{check(hash)} << 32) | header;
        return true;
    }
    void insertKey(std::string_view name, std::uint32_t header, std::uint32_t lineStart) {
        std::uint32_t& slot = keySlots_[keySlot(name, header, nameHash(name))];
        if (slot == 0) slot = lineStart + 1;
    }

    std::string text_;                    // the file in UTF-8, line ends and all
    std::vector<std::uint32_t> headers_;  // where each header line starts in text_, in order
    std::vector<std::uint32_t> keyBase_;  // where each section's key table starts; one more: the end
    // The upper half of the name's hash and below it the header's ordinal; 0 is an empty slot.
    std::vector<std::uint64_t> sectionSlots_;
    std::vector<std::uint32_t> keySlots_;  // 1 + where the key line starts; 0 is an empty slot
};

// What tells that a file changed: a replacement is a new inode, an edit in place a new time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The indexes of the settings files this process reads, shared by every SettingsFile on a path and
// read again when the file changes; a write through any of them drops its path's index.
class IndexCache {
public:
    std::shared_ptr<const SettingsIndex> indexOf(const std::string& path) {
        const std::optional<FileIdentity> identity = identityOf(path);
        if (!identity) return nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const Entry& e : entries_)
                if (e.path == path && e.identity == *identity) return e.index;
        }
        const std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) return nullptr;
        auto index = std::make_shared<const SettingsIndex>(*bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        forgetLocked(path);
        if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
        entries_.push_back(Entry{path, *identity, index});
        return index;
    }
    void forget(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        forgetLocked(path);
    }

private:
    static constexpr std::size_t kEntries = 4;
    struct Entry {
        std::string path;
        FileIdentity identity;
        std::shared_ptr<const SettingsIndex> index;
    };
    void forgetLocked(const std::string& path) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; }),
                       entries_.end());
    }
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

IndexCache& indexCache() {
    static IndexCache cache;
    return cache;
}

// The stored value of section/key, quotes removed; nothing when the file, section or key is missing.
std::optional<std::string> lookUp(const std::string& path, std::string_view section, std::string_view key) {
    const std::shared_ptr<const SettingsIndex> index = indexCache().indexOf(path);
    if (!index) return std::nullopt;
    const std::optional<std::string_view> found = index->value(trimmed(section), trimmed(key));
    if (!found) return std::nullopt;
    const std::string_view value = *found;
    const std::size_t n = value.size();
    if (n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0])
        return std::string(value.substr(1, n - 2));
    return std::string(value);
}

// Where a write goes in the file's bytes: the first header of the section, the first key of the
// name under it, and the end of the section's last key line.
struct WritePlace {
    std::optional<std::size_t> headerEnd;  // after the header line's end
    bool headerEnded = true;               // the header line has a line end
    std::optional<std::size_t> keyStart;   // the key line's raw bytes: start and length
    std::size_t keyLength = 0;
    std::size_t insertAt = 0;  // after the last key line (or the header)
    bool insertLineEnded = true;
};

WritePlace findWritePlace(std::string_view bytes, std::string_view section, std::string_view key) {
    WritePlace place;
    enum { Before, Inside, After } where = Before;
    forEachLine(bytes, [&](std::string_view raw, std::string_view ending, std::string_view utf8) {
        if (where == After) return;
        const ParsedLine line = parseLine(utf8);
        const auto start = static_cast<std::size_t>(raw.data() - bytes.data());
        const std::size_t next = start + raw.size() + ending.size();
        if (line.kind == LineKind::Section) {
            if (where == Inside) {
                where = After;
            } else if (sameAsciiIgnoringCase(line.name, section)) {
                where = Inside;
                place.headerEnd = place.insertAt = next;
                place.headerEnded = place.insertLineEnded = !ending.empty();
            }
        } else if (line.kind == LineKind::Key && where == Inside) {
            place.insertAt = next;
            place.insertLineEnded = !ending.empty();
            if (!place.keyStart && sameAsciiIgnoringCase(line.name, key)) {
                place.keyStart = start;
                place.keyLength = raw.size();
            }
        }
    });
    return place;
}

bool holdsLineBreakOrZero(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::int32_t SettingsFile::readSettingInt(std::string_view section, std::string_view key,
                                          std::int32_t defaultValue) const {
    const std::optional<std::string> stored = lookUp(path_, section, key);
    if (!stored || stored->empty()) return defaultValue;
    const std::string& text = *stored;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') negative = text[i++] == '-';
    std::int64_t magnitude = 0;
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), limit);
    std::int64_t result = negative ? -magnitude : std::min<std::int64_t>(magnitude, limit - 1);
    return static_cast<std::int32_t>(result);
}

std::string SettingsFile::readSettingText(std::string_view section, std::string_view key,
                                          std::string_view defaultText) const {
    std::optional<std::string> value = lookUp(path_, section, key);
    if (!value) return std::string(defaultText);
    std::string cp932 = utf8ToCp932(*value);
    std::size_t zero = cp932.find('\0');
    if (zero != std::string::npos) cp932.resize(zero);
    return cp932ToUtf8(truncateCp932(cp932, kSettingTextMaxBytes));
}

bool SettingsFile::writeSetting(std::string_view section, std::string_view key, std::string_view value) const {
    section = trimmed(section);
    key = trimmed(key);
    if (section.empty() || key.empty() || holdsLineBreakOrZero(section) || holdsLineBreakOrZero(key) ||
        holdsLineBreakOrZero(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
        return false;

    std::string bytes;
    if (!pathIsMissing(path_)) {
        std::optional<std::string> existing = readWholeFile(path_);
        if (!existing) return false;  // never replace a file we could not read
        bytes = std::move(*existing);
    }
    const std::string keyLine = utf8ToCp932(std::string(key)) + "=" + utf8ToCp932(std::string(value));
    const WritePlace place = findWritePlace(bytes, section, key);

    std::string out;
    out.reserve(bytes.size() + keyLine.size() + section.size() + 8);
    if (!place.headerEnd) {
        out = bytes;
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        out += "[" + utf8ToCp932(std::string(section)) + "]\r\n" + keyLine + "\r\n";
    } else if (place.keyStart) {
        // Keep the key as the file spells it and the line's own end.
        const std::string_view raw = std::string_view(bytes).substr(*place.keyStart, place.keyLength);
        std::size_t keyStart = raw.find_first_not_of(kBlanks);
        std::size_t eq = raw.find('=');
        std::string_view spelled = trimmed(raw.substr(keyStart, eq - keyStart));
        out.append(bytes, 0, *place.keyStart);
        out.append(spelled);
        out += "=" + utf8ToCp932(std::string(value));
        out.append(bytes, *place.keyStart + place.keyLength);
    } else {
        out.append(bytes, 0, place.insertAt);
        if (!place.insertLineEnded) out += "\r\n";
        out += keyLine + "\r\n";
        out.append(bytes, place.insertAt);
    }
    indexCache().forget(path_);
    const bool written = writeWholeFile(path_, out).ok;
    indexCache().forget(path_);
    return written;
}

namespace {

// Bytes outside printable ASCII, and "%", as %XX: the value stays the same in any code page.
std::string percentEncoded(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > 0x20 && c < 0x7F && c != '%') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

std::string SettingsFile::readOpenFolder(std::string_view defaultFolder) const {
    return readPath(kFileSection, kFileBytesSection, kOpenDirKey, defaultFolder);
}

bool SettingsFile::writeOpenFolder(const std::string& folderBytes) const {
    return writePath(kFileSection, kFileBytesSection, kOpenDirKey, folderBytes);
}

std::string SettingsFile::readPath(std::string_view section, std::string_view bytesSection, std::string_view key,
                                   std::string_view defaultPath) const {
    if (std::optional<std::string> stored = lookUp(path_, bytesSection, key)) {
        if (std::optional<std::string> bytes = percentDecoded(*stored); bytes && !bytes->empty()) return *bytes;
    }
    return readSettingText(section, key, defaultPath);
}

bool SettingsFile::writePath(std::string_view section, std::string_view bytesSection, std::string_view key,
                             const std::string& pathBytes) const {
    // A name that is no UTF-8 is most likely CP932 (Shift_JIS) already: older readers get it as is.
    const bool legacy = writeSetting(section, key, isValidUtf8(pathBytes) ? pathBytes : cp932ToUtf8(pathBytes));
    return writeSetting(bytesSection, key, percentEncoded(pathBytes)) && legacy;
}

std::string settingsFilePath(const std::string& executablePath) {
    std::filesystem::path exe(executablePath);
    return (exe.parent_path() / (exe.stem().string() + ".ini")).string();
}

}  // namespace kelvaro
