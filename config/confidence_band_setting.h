// Whether the fits show their confidence bands: the view menu's check, kept in a section of its
// own of the settings file.
#pragma once

#include <string_view>

#include "config/settings_file.h"

namespace kelvaro {

inline constexpr std::string_view kConfidenceBandSection = "ConfidenceBand";
inline constexpr std::string_view kConfidenceBandShowKey = "Show";

// Show=1 shows the bands; any other value, or none, hides them.
bool readConfidenceBands(const SettingsFile& file);
// False when the write failed.
bool writeConfidenceBands(const SettingsFile& file, bool shown);

}  // namespace kelvaro
