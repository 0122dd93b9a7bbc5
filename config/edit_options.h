// The Edit menu's two options, kept in a section of their own of the settings file.
#pragma once

#include <string_view>

#include "config/settings_file.h"

namespace kelvaro {

inline constexpr std::string_view kEditOptionsSection = "EditOptions";
inline constexpr std::string_view kKeepStylesKey = "KeepStyles";
inline constexpr std::string_view kDrawOnChangeKey = "DrawOnChange";

struct EditOptions {
    // The draw after a data list edit keeps the sheet and the styles of the series still there.
    bool keepStylesAfterListEdit = false;
    // A change of the sheet, the style table, a font or the frame draws at once.
    bool drawOnChange = false;
};

// Each key 1 for on, 0 for off; a missing key or file, or any other value, is off.
EditOptions readEditOptions(const SettingsFile& file);
// False when a write failed.
bool writeEditOptions(const SettingsFile& file, const EditOptions& options);

}  // namespace kelvaro
