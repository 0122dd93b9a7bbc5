// The settings file: an INI file beside the executable that keeps the program's few persistent
// settings, read and written in the format of the Windows profile functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvaro {

// Sections and keys the program uses. The clock mode is read from "Time2000" and written to
// "time2000": names match without regard to case, so both are the same section.
inline constexpr std::string_view kMainSection = "Main";
inline constexpr std::string_view kAutoFillKey = "AutoFill";
inline constexpr std::string_view kClockSection = "Time2000";
inline constexpr std::string_view kClockSectionWritten = "time2000";
inline constexpr std::string_view kClockModeKey = "TimeType";
inline constexpr std::string_view kFileSection = "File";
inline constexpr std::string_view kOpenDirKey = "OpenDir";
// The View menu's watch of the opened data file: "1" on, "0" off.
inline constexpr std::string_view kDataWatchSection = "DataFileWatch";
inline constexpr std::string_view kDataWatchKey = "Watch";
// The same folder as its exact bytes, for a name that CP932 cannot hold or that is no UTF-8.
inline constexpr std::string_view kFileBytesSection = "FileBytes";

// A text read back is cut to this many bytes of the file's code page.
constexpr std::size_t kSettingTextMaxBytes = 127;

// Guards one INI file. Nothing is cached: every read goes to the file and every write replaces it
// at once, so several instances on one path always agree. Lines end in CR LF or LF; "[Section]"
// and "key=value" lines, blanks around names and values ignored, names compared without regard
// to ASCII case, the first matching section and key win, a value in matching quotes loses them.
// Texts are UTF-8 here and CP932 in the file.
class SettingsFile {
public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The value read as a decimal integer (leading digits, "abc" gives 0); the default when the
    // file, the section or the key is missing or the value is empty.
    std::int32_t readSettingInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    // The value, cut at its first zero character and to at most kSettingTextMaxBytes bytes in
    // CP932 (never inside a character); the default, unchanged, when the file, the section or
    // the key is missing.
    std::string readSettingText(std::string_view section, std::string_view key, std::string_view defaultText) const;

    // Creates the file, the section and the key as needed, or replaces the key's value in place;
    // every other line stays byte for byte. New lines end in CR LF. False when nothing was
    // written: an unreadable existing file, a failed write, or a name or value that the format
    // cannot hold (empty names, line breaks, "]" in a section, "=" in a key).
    bool writeSetting(std::string_view section, std::string_view key, std::string_view value) const;

    // The last folder a data file was opened from, as its bytes: File/OpenDir for older readers
    // and, percent-encoded in a section of its own, the exact bytes, which win when present.
    std::string readOpenFolder(std::string_view defaultFolder) const;
    bool writeOpenFolder(const std::string& folderBytes) const;

private:
    std::string path_;
};

// The settings file of the executable at `executablePath`: its folder, its name without the
// extension, ".ini" ("/opt/kelvaro/kelvaro" gives "/opt/kelvaro/kelvaro.ini").
std::string settingsFilePath(const std::string& executablePath);

}  // namespace kelvaro
