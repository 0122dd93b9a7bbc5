// Printer offsets from the settings file.
#include "config/printer_offsets.h"

#include <cmath>
#include <sstream>

#include "document/number_text.h"
#include "settings/graph_settings.h"

namespace kelvaro {
namespace {

// A text beyond the float range counts as no number rather than an infinite margin.
float offsetFromText(const std::string& text) {
    // A value outside the float range turns infinite in the cast, and isfinite maps that, and any
    // NaN, to 0.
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
    // Both keys are read from the default section, so an absent key gives the "3" default, or 3
    // mm.
    topMm = offsetFromText(file.readSettingText(kPrinterSection, topKey, kDefaultPrinterOffsetText));
    leftMm = offsetFromText(file.readSettingText(kPrinterSection, leftKey, kDefaultPrinterOffsetText));
}

std::string printerOffsetSection(std::string_view queue) {
    if (queue.empty()) return std::string(kPrinterSection);
    return std::string(kQueueSectionPrefix) + std::string(queue);
}

QueueOffsets loadQueueOffsets(const SettingsFile& file, std::string_view queue, PaperOrientation orientation) {
    QueueOffsets offsets;
    // The default pair is loaded first, so it stands whenever the queue has no section or an
    // incomplete one. For an orientation that is neither portrait nor landscape it keeps the
    // struct's 3 mm values.
    loadPrinterOffsets(file, orientation, offsets.topMm, offsets.leftMm);
    if (queue.empty()) return offsets;
    // Unlike loadPrinterOffsets, any orientation other than Portrait selects the landscape keys
    // here.
    const bool portrait = orientation == PaperOrientation::Portrait;
    const std::string section = printerOffsetSection(queue);
    // A line break is no value a file can hold: it marks a missing key.
    const std::string_view missing = "\n";
    const std::string top = file.readSettingText(section, portrait ? kPortraitTopKey : kLandscapeTopKey, missing);
    const std::string left = file.readSettingText(section, portrait ? kPortraitLeftKey : kLandscapeLeftKey, missing);
    // Both keys must be present. A section holding only Portait_TM falls back to the whole default
    // pair rather than mixing the two, and calibrated stays false.
    if (top == missing || left == missing) return offsets;
    offsets.topMm = offsetFromText(top);
    offsets.leftMm = offsetFromText(left);
    offsets.calibrated = true;
    return offsets;
}

std::string queueOffsetsText(std::string_view queue, const QueueOffsets& offsets) {
    // Default stream formatting keeps six significant digits and drops trailing zeros, so 5.0f
    // becomes "5mm" and 2.5f becomes "2.5mm".
    const auto mm = [](float value) {
        std::ostringstream text;
        text << value;
        return text.str() + "mm";
    };
    return "ﾌﾟﾘﾝﾀ \"" + std::string(queue) + "\"  ｵﾌｾｯﾄ 上 " + mm(offsets.topMm) + " 左 " + mm(offsets.leftMm) +
           (offsets.calibrated ? "" : " (未校正)");
}

void loadPrinterOffsets(const SettingsFile& file, GraphSettings& settings) {
    // The settings' fields are passed by reference, so an unknown orientation leaves them as they
    // were.
    loadPrinterOffsets(file, settings.orientation, settings.printerOffsetTopMm, settings.printerOffsetLeftMm);
}

}  // namespace kelvaro
