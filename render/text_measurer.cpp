// The font-free measurer.
#include "render/text_measurer.h"

#include <cmath>

#include "document/text_encoding.h"

namespace kelvaro {

// A height of 0 is measured as 16 and a negative height by its magnitude. For example, -20 gives
// em 20, ascent 16 and descent 4.
FontLineMetrics TextMeasurer::lineMetrics(const LogFont& font) const {
    const double height = font.height == 0 ? 16.0 : std::abs(static_cast<double>(font.height));
    return FontLineMetrics{height, 0.8 * height, 0.2 * height};
}

// Here a height of 0 measures as zero width. For example, "ab" plus one non-ASCII character at
// height 20 gives 10 + 10 + 20 = 40.
TextExtent FixedPitchMeasurer::measure(const LogFont& font, const std::string& utf8Text) const {
    double height = std::abs(static_cast<double>(font.height));
    double width = 0;
    for (char32_t c : decodeUtf8(utf8Text)) width += c < 0x80 ? 0.5 * height : height;
    return TextExtent{width, height};
}

double FixedPitchMeasurer::averageCharWidth(const LogFont& font) const {
    return 0.5 * std::abs(static_cast<double>(font.height));
}

}  // namespace kelvaro
