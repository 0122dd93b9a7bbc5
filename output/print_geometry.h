// Geometry of printing at true size: the pass for the printer at zoom 1, the paper size handed to
// the printer, and the rectangle the picture is played into.
#pragma once

#include <cstdint>

#include "render/render_request.h"
#include "settings/graph_settings.h"

namespace kelvaro {

// The paper for the printer, in twips, always described upright; and the orientation to set.
struct PrintPaper {
    std::int32_t paperWidthTwips = 0;
    std::int32_t paperHeightTwips = 0;
    PaperOrientation orientation = PaperOrientation::Portrait;
};

// The paper from the canvas size (canvas twips) at the settings' zoom and the sheet's orientation.
PrintPaper printPaper(const GraphSettings& settings, double canvasWidthTwips, double canvasHeightTwips);

// The printer's pass onto `page`: zoom 1, no ruling of catalogue paper, the frame of record in
// page twips.
RenderRequest printRequest(const GraphSettings& settings, const RenderTarget& page);

struct DeviceRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// printPicture's rectangle in printer pixels: (0, 0) to the picture's size (hundredths of a
// millimetre) over the printer's twips per pixel, times percent / 100, each rounded. At 100 % one
// twip of the drawing is one twip on paper when the picture's frame is played into it.
DeviceRect printTargetRect(std::int32_t widthHmm, std::int32_t heightHmm, double twipsPerPixelX, double twipsPerPixelY,
                           double percent);

}  // namespace kelvaro
