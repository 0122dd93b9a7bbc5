// INI parsing and editing. Lines are kept as raw CP932 bytes so that a write leaves every line it
// does not change exactly as it was; names are recognised on the line's UTF-8 form, where "]",
// "=" and ASCII letters cannot hide inside a double-byte character.
#include "config/settings_file.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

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

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

enum class LineKind { Other, Section, Key };

struct IniLine {
    std::string raw;     // CP932 bytes without the line end
    std::string ending;  // "\r\n", "\n" or "" (last line without an end)
    LineKind kind = LineKind::Other;
    std::string name;    // UTF-8: the section or key name
    std::string value;   // UTF-8: the value of a key line, blanks trimmed
};

IniLine classify(std::string raw, std::string ending) {
    IniLine line{std::move(raw), std::move(ending), LineKind::Other, {}, {}};
    const std::string utf8 = cp932ToUtf8(line.raw);
    std::string_view text = trimmed(utf8);
    if (text.empty() || text.front() == ';') return line;
    if (text.front() == '[') {
        std::string_view inner = text.substr(1);
        std::size_t close = inner.rfind(']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        line.kind = LineKind::Section;
        line.name = std::string(trimmed(inner));
        return line;
    }
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = LineKind::Key;
    line.name = std::string(trimmed(text.substr(0, eq)));
    line.value = std::string(trimmed(text.substr(eq + 1)));
    return line;
}

std::vector<IniLine> parseLines(const std::string& bytes) {
    std::vector<IniLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(classify(bytes.substr(start), ""));
            break;
        }
        std::size_t end = lf;
        if (end > start && bytes[end - 1] == '\r') --end;
        lines.push_back(classify(bytes.substr(start, end - start), bytes.substr(end, lf + 1 - end)));
        start = lf + 1;
    }
    return lines;
}

// Index of the first section header with this name.
std::optional<std::size_t> findSection(const std::vector<IniLine>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == LineKind::Section && sameName(lines[i].name, section)) return i;
    return std::nullopt;
}

// One past the last line of the section whose header is at `header`.
std::size_t sectionEnd(const std::vector<IniLine>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != LineKind::Section) ++i;
    return i;
}

std::optional<std::size_t> findKey(const std::vector<IniLine>& lines, std::size_t header, std::string_view key) {
    std::size_t end = sectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines[i].kind == LineKind::Key && sameName(lines[i].name, key)) return i;
    return std::nullopt;
}

// The stored value of section/key, quotes removed; nothing when the file, section or key is missing.
std::optional<std::string> lookUp(const std::string& path, std::string_view section, std::string_view key) {
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    std::vector<IniLine> lines = parseLines(*bytes);
    std::optional<std::size_t> header = findSection(lines, trimmed(section));
    if (!header) return std::nullopt;
    std::optional<std::size_t> at = findKey(lines, *header, trimmed(key));
    if (!at) return std::nullopt;
    const std::string& value = lines[*at].value;
    const std::size_t n = value.size();
    if (n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0]) return value.substr(1, n - 2);
    return value;
}

bool holdsLineBreakOrZero(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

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
    std::vector<IniLine> lines = parseLines(bytes);
    const std::string keyLine = utf8ToCp932(std::string(key)) + "=" + utf8ToCp932(std::string(value));

    auto newLine = [](std::string raw) { return IniLine{std::move(raw), "\r\n", LineKind::Other, {}, {}}; };
    auto endPrevious = [&lines](std::size_t before) {
        if (before > 0 && lines[before - 1].ending.empty()) lines[before - 1].ending = "\r\n";
    };

    std::optional<std::size_t> header = findSection(lines, section);
    if (!header) {
        endPrevious(lines.size());
        lines.push_back(newLine("[" + utf8ToCp932(std::string(section)) + "]"));
        lines.push_back(newLine(keyLine));
    } else if (std::optional<std::size_t> at = findKey(lines, *header, key)) {
        // Keep the key as the file spells it and the line's own end.
        const std::string& raw = lines[*at].raw;
        std::size_t keyStart = raw.find_first_not_of(kBlanks);
        std::size_t eq = raw.find('=');
        std::string_view spelled = trimmed(std::string_view(raw).substr(keyStart, eq - keyStart));
        lines[*at].raw = std::string(spelled) + "=" + utf8ToCp932(std::string(value));
    } else {
        std::size_t insertAt = *header + 1;
        const std::size_t end = sectionEnd(lines, *header);
        for (std::size_t i = *header + 1; i < end; ++i)
            if (lines[i].kind == LineKind::Key) insertAt = i + 1;
        endPrevious(insertAt);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine(keyLine));
    }

    std::string out;
    out.reserve(bytes.size() + keyLine.size() + section.size() + 8);
    for (const IniLine& line : lines) out += line.raw + line.ending;
    return writeWholeFile(path_, out).ok;
}

std::string settingsFilePath(const std::string& executablePath) {
    std::filesystem::path exe(executablePath);
    return (exe.parent_path() / (exe.stem().string() + ".ini")).string();
}

}  // namespace kelvaro
