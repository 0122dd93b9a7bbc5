// The files last opened or saved, newest first, for the file menu; kept in sections of their own
// of the settings file, each path as its exact bytes.
#pragma once

#include "config/settings_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

inline constexpr std::string_view kRecentFilesSection = "RecentFiles";
inline constexpr std::string_view kRecentFilesBytesSection = "RecentFilesBytes";
inline constexpr std::size_t kRecentFilesLength = 8;

// `recent` with `path` on top: once (an earlier entry of the same bytes moves up), at most
// kRecentFilesLength. An empty path changes nothing.
std::vector<std::string> rememberRecentFile(const std::vector<std::string>& recent, const std::string& path);

// `recent` without `path`.
std::vector<std::string> forgetRecentFile(const std::vector<std::string>& recent, const std::string& path);

// Keys File1..File8; empty values are no entries, a path twice counts once.
std::vector<std::string> readRecentFiles(const SettingsFile& file);
// Writes every key, emptying those past the list's end. False when a write failed.
bool writeRecentFiles(const SettingsFile& file, const std::vector<std::string>& paths);

}  // namespace kelvaro
