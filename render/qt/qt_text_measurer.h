// Text measurement with the fonts that the playback draws with.
#pragma once

#include <memory>

#include "render/text_measurer.h"

namespace kelvaro {

// Measures in the logical units of the LOGFONT: the width is the advance of the text as TextOut
// lays it out, the height the text cell (ascent + descent). Keeps the last font it built, since
// a pass measures many texts in one font.
class QtTextMeasurer : public TextMeasurer {
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    TextExtent measure(const LogFont& font, const std::string& utf8Text) const override;
    double averageCharWidth(const LogFont& font) const override;
    FontLineMetrics lineMetrics(const LogFont& font) const override;

private:
    struct Cache;
    Cache& metricsFor(const LogFont& font) const;
    std::unique_ptr<Cache> cache_;
};

}  // namespace kelvaro
