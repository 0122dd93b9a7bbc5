// The title font dialog's lists and its choice.
#include "settings/title_font_choice.h"

#include <cmath>
#include <limits>

#include "document/number_text.h"

namespace kelvaro {

// The list holds 17 texts: the five sizes 8 to 12, the nine odd sizes 13 to 29 in steps of 2, then
// the three fixed sizes.
std::vector<std::string> titleFontSizeItems() {
    std::vector<std::string> items;
    for (int size = 8; size <= 12; ++size) items.push_back(std::to_string(size));
    for (int size = 13; size <= 29; size += 2) items.push_back(std::to_string(size));
    for (const char* size : {"35", "47", "71"}) items.emplace_back(size);
    return items;
}

std::string titleFontSizeText(const TitleFontRecord& record) {
    const double size = record.sizePt;
    // A whole size goes through an integer cast, so 14.0 gives " 14" rather than the " 14.000000"
    // of std::to_string on a double; a fractional size such as 10.5 takes shortestDecimal instead.
    if (size == std::floor(size)) return " " + std::to_string(static_cast<long long>(size));
    return " " + shortestDecimal(size);
}

TitleFontStyle titleFontStyle(const TitleFontRecord& record) {
    if (record.italic && record.bold) return TitleFontStyle::ItalicBold;
    if (record.italic) return TitleFontStyle::Italic;
    if (record.bold) return TitleFontStyle::Bold;
    return TitleFontStyle::Normal;
}

double previewFontSize(const std::string& sizeText, double previous) {
    const double size = numericPrefix(sizeText);
    // A zero or non-finite prefix keeps the preview as it was; otherwise "12" gives 12 x 0.75 = 9.
    if (size == 0 || !std::isfinite(size)) return previous;
    return size * kFontPreviewScale;
}

void applyTitleFontChoice(TitleFontRecord& record, const std::string& faceName, const std::string& sizeText,
                          TitleFontStyle style) {
    record.fontName = faceName;
    const double size = numericPrefix(sizeText);
    // A value that is not finite or does not fit a float stores 0 rather than overflowing the
    // cast.
    record.sizePt =
        std::isfinite(size) && std::fabs(size) <= std::numeric_limits<float>::max() ? static_cast<float>(size) : 0.0f;
    record.bold = style == TitleFontStyle::Bold || style == TitleFontStyle::ItalicBold;
    record.italic = style == TitleFontStyle::Italic || style == TitleFontStyle::ItalicBold;
}

}  // namespace kelvaro
