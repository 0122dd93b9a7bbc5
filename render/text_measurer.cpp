// The font-free measurer.
#include "render/text_measurer.h"

#include <cmath>

namespace kelvaro {

FontLineMetrics TextMeasurer::lineMetrics(const LogFont& font) const {
    const double height = font.height == 0 ? 16.0 : std::abs(static_cast<double>(font.height));
    return FontLineMetrics{height, 0.8 * height, 0.2 * height};
}

TextExtent FixedPitchMeasurer::measure(const LogFont& font, const std::string& utf8Text) const {
    double height = std::abs(static_cast<double>(font.height));
    double width = 0;
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8Text[i]);
        if (c < 0x80) width += 0.5 * height;
        else if ((c & 0xC0) == 0xC0) width += height;  // lead byte of a multi-byte character
    }
    return TextExtent{width, height};
}

double FixedPitchMeasurer::averageCharWidth(const LogFont& font) const {
    return 0.5 * std::abs(static_cast<double>(font.height));
}

}  // namespace kelvaro
