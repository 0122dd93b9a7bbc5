// The printer's unprintable top and left margins per orientation, as the calibration wizard
// stores them in the settings file.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/settings_file.h"
#include "paper/standard_papers.h"

namespace kelvaro {

struct GraphSettings;

// The key names are the ones settings files already hold ("Portait" without the second r).
inline constexpr std::string_view kPrinterSection = "PrinterSetting";
inline constexpr std::string_view kPortraitTopKey = "Portait_TM";
inline constexpr std::string_view kPortraitLeftKey = "Portait_LM";
inline constexpr std::string_view kLandscapeTopKey = "Landscape_TM";
inline constexpr std::string_view kLandscapeLeftKey = "Landscape_LM";
inline constexpr std::string_view kDefaultPrinterOffsetText = "3";

// Reads the two offsets (mm) of the orientation: the numeric
// prefix of the stored text, "3" when absent, 0 for a text that is no number. Any other
// orientation value leaves both offsets unchanged.
void loadPrinterOffsets(const SettingsFile& file, PaperOrientation orientation, float& topMm, float& leftMm);

// The same for the settings' own orientation, into printerOffsetTopMm and printerOffsetLeftMm.
void loadPrinterOffsets(const SettingsFile& file, GraphSettings& settings);

}  // namespace kelvaro
