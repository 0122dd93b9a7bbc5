// What the SVG and PDF writers share: the mapping of a recording's window onto their page, the
// drawing state that the reduced operations change, and the font a text is drawn in.
#pragma once

#include <cstdint>

#include "output/metafile_ops.h"

namespace kelvaro {

class TextMeasurer;

// Page units per logical unit and the page position of the logical origin, for the window area
// landing on `window` of the page; and the logical units per reference-device pixel, the unit of
// dash patterns and of the default font.
struct PageMapping {
    double scaleX = 1, scaleY = 1;
    double offsetX = 0, offsetY = 0;
    double logicalPerRefPixel = 1;
};
PageMapping mapWindowOnto(const Recording& recording, const PageRect& window);

struct VectorDrawState {
    PenDef pen{PenStyle::Solid, 0, 0};
    BrushDef brush{BrushStyle::Solid, rgbColor(255, 255, 255)};
    LogFont font;
    bool hasFont = false;
    std::int64_t posX = 0, posY = 0;

    // Takes a pen, brush, font or move; false for every other operation.
    bool take(const MetaOps& ops, const MetaOp& op);
    // The font a text is drawn in: the selected one, or the device's default as the playback sizes it.
    LogFont textFont(double logicalPerRefPixel) const;
};

// The horizontal stretch that a LOGFONT's width asks for, as the playback applies it (1 without).
double fontStretch(const TextMeasurer& measurer, const LogFont& font);

}  // namespace kelvaro
