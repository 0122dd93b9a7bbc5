// Text measurement as the core sees it; the Qt layer measures with the real fonts.
#pragma once

#include <string>

#include "render/drawing_surface.h"

namespace kelvaro {

struct TextExtent {
    double width = 0;   // logical units along the text line
    double height = 0;  // logical units across it
};

// Vertical metrics of a font in the logical units of its LOGFONT: the em height the glyphs are
// drawn at, and the cell's ascent and descent (the cell is what lfHeight > 0 names).
struct FontLineMetrics {
    double emHeight = 0;
    double ascent = 0;
    double descent = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of the text in the font, in the font's logical units (its height is lfHeight).
    virtual TextExtent measure(const LogFont& font, const std::string& utf8Text) const = 0;
    virtual double averageCharWidth(const LogFont& font) const = 0;
    // Without real fonts: the em is the height, four fifths of it above the baseline.
    virtual FontLineMetrics lineMetrics(const LogFont& font) const;
};

// A measurer without fonts, for tests and headless use: every character is as wide as
// 0.5 (ASCII) or 1.0 (others) times the height.
class FixedPitchMeasurer : public TextMeasurer {
public:
    TextExtent measure(const LogFont& font, const std::string& utf8Text) const override;
    double averageCharWidth(const LogFont& font) const override;
};

}  // namespace kelvaro
