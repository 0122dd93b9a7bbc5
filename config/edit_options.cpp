// The Edit menu's options in the settings file.
#include "config/edit_options.h"

#include <string>

namespace kelvaro {

namespace {

// Only the exact value 1 reads as on; the default of 0 covers a missing key or file.
bool readSwitch(const SettingsFile& file, std::string_view key) {
    return file.readSettingInt(kEditOptionsSection, key, 0) == 1;
}

bool writeSwitch(const SettingsFile& file, std::string_view key, bool on) {
    return file.writeSetting(kEditOptionsSection, key, on ? "1" : "0");
}

}  // namespace

EditOptions readEditOptions(const SettingsFile& file) {
    return EditOptions{readSwitch(file, kKeepStylesKey), readSwitch(file, kDrawOnChangeKey)};
}

// The write call stands first in the final && so that the second key is written even when the
// first write failed; the result is true only when both writes succeed.
bool writeEditOptions(const SettingsFile& file, const EditOptions& options) {
    const bool keepWritten = writeSwitch(file, kKeepStylesKey, options.keepStylesAfterListEdit);
    return writeSwitch(file, kDrawOnChangeKey, options.drawOnChange) && keepWritten;
}

}  // namespace kelvaro
