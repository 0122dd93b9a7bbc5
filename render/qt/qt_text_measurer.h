// Text measurement with the fonts that the playback draws with.
#pragma once

#include "render/text_measurer.h"

namespace kelvaro {

// Measures in the logical units of the LOGFONT: the width is the advance of the text as TextOut
// lays it out, the height the text cell (ascent + descent).
class QtTextMeasurer : public TextMeasurer {
public:
    TextExtent measure(const LogFont& font, const std::string& utf8Text) const override;
    double averageCharWidth(const LogFont& font) const override;
};

}  // namespace kelvaro
