// The confidence band's check in the settings file.
#include "config/confidence_band_setting.h"

namespace kelvaro {

bool readConfidenceBands(const SettingsFile& file) {
    return file.readSettingInt(kConfidenceBandSection, kConfidenceBandShowKey, 0) == 1;
}

bool writeConfidenceBands(const SettingsFile& file, bool shown) {
    return file.writeSetting(kConfidenceBandSection, kConfidenceBandShowKey, shown ? "1" : "0");
}

}  // namespace kelvaro
