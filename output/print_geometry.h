// Geometry of printing at true size: the pass for the printer at zoom 1, the paper size handed to
// the printer, and the rectangle the picture is played into.
#pragma once

#include <cstdint>

#include "settings/graph_settings.h"

namespace kelvaro {

// What the print command changes for its pass and puts back afterwards.
struct PrintPassState {
    float zoom = 1.0f;
    float rescaleRatio = 1.0f;
    std::int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    // The paper for the printer, in twips, always described upright; and the orientation to set
    // (1 portrait, 2 landscape).
    std::int32_t paperWidthTwips = 0;
    std::int32_t paperHeightTwips = 0;
    int orientation = 1;
};

// Before the printer's pass: outputPass 1 (no ruling of catalogue paper), rescaleRatio 1 / zoom,
// zoom 1 and the frame in page twips; the paper from the canvas size (canvas twips) and the
// sheet's orientation. Returns what endPrintPass restores.
PrintPassState beginPrintPass(GraphSettings& settings, double canvasWidthTwips, double canvasHeightTwips);

// After it: outputPass 0, zoom, rescaleRatio and the frame as they were.
void endPrintPass(GraphSettings& settings, const PrintPassState& state);

struct DeviceRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// printPicture's rectangle in printer pixels: (0, 0) to the picture's size (hundredths of a
// millimetre) over the printer's twips per pixel, times percent / 100, each rounded. At 100 % one
// twip of the drawing is one twip on paper when the picture's frame is played into it.
DeviceRect printTargetRect(std::int32_t widthHmm, std::int32_t heightHmm, double twipsPerPixelX,
                           double twipsPerPixelY, double percent);

}  // namespace kelvaro
