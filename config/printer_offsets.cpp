// Printer offsets from the settings file.
#include "config/printer_offsets.h"

#include <cmath>

#include "document/number_text.h"
#include "settings/graph_settings.h"

namespace kelvaro {
namespace {

// A text beyond the float range counts as no number rather than an infinite margin.
float offsetFromText(const std::string& text) {
    float mm = static_cast<float>(numericPrefix(text));
    return std::isfinite(mm) ? mm : 0.0f;
}

}  // namespace

void loadPrinterOffsets(const SettingsFile& file, PaperOrientation orientation, float& topMm, float& leftMm) {
    std::string_view topKey;
    std::string_view leftKey;
    if (orientation == PaperOrientation::Portrait) {
        topKey = kPortraitTopKey;
        leftKey = kPortraitLeftKey;
    } else if (orientation == PaperOrientation::Landscape) {
        topKey = kLandscapeTopKey;
        leftKey = kLandscapeLeftKey;
    } else {
        return;
    }
    topMm = offsetFromText(file.readSettingText(kPrinterSection, topKey, kDefaultPrinterOffsetText));
    leftMm = offsetFromText(file.readSettingText(kPrinterSection, leftKey, kDefaultPrinterOffsetText));
}

void loadPrinterOffsets(const SettingsFile& file, GraphSettings& settings) {
    loadPrinterOffsets(file, settings.orientation, settings.printerOffsetTopMm, settings.printerOffsetLeftMm);
}

}  // namespace kelvaro
