// The printer's unprintable top and left margins per orientation, as the calibration wizard
// stores them in the settings file: one pair per orientation as the default, and a section of
// its own for each print queue the wizard measured.
#pragma once

#include <array>
#include <cstdint>
#include <string>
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
// A queue's own offsets live in "PrinterSetting.QUEUE", with the same four keys.
inline constexpr std::string_view kQueueSectionPrefix = "PrinterSetting.";

// The section of the queue's own offsets; the default section for an empty name.
std::string printerOffsetSection(std::string_view queue);

// Reads the two offsets (mm) of the orientation: the numeric
// prefix of the stored text, "3" when absent, 0 for a text that is no number. Any other
// orientation value leaves both offsets unchanged.
void loadPrinterOffsets(const SettingsFile& file, PaperOrientation orientation, float& topMm, float& leftMm);

// The same for the settings' own orientation, into printerOffsetTopMm and printerOffsetLeftMm.
void loadPrinterOffsets(const SettingsFile& file, GraphSettings& settings);

// The offsets that printing on a queue uses for one orientation.
struct QueueOffsets {
    float topMm = 3.0f;
    float leftMm = 3.0f;
    bool calibrated = false;  // the queue has offsets of its own; otherwise the default ones
};

// A printer's offsets for both orientations (index: PaperOrientation).
using PrinterOffsetsByOrientation = std::array<QueueOffsets, 2>;

// The queue's own offsets of the orientation when its section holds both, else the default ones.
QueueOffsets loadQueueOffsets(const SettingsFile& file, std::string_view queue, PaperOrientation orientation);

// What printing on the queue tells of the offsets it uses: "ﾌﾟﾘﾝﾀ "Q"  ｵﾌｾｯﾄ 上 5mm 左 4mm",
// with "(未校正)" when the queue has none of its own.
std::string queueOffsetsText(std::string_view queue, const QueueOffsets& offsets);

}  // namespace kelvaro
