// Print geometry.
#include "output/print_geometry.h"

#include "document/number_text.h"
#include "settings/page_geometry.h"
#include "settings/units.h"

namespace kelvaro {

PrintPassState beginPrintPass(GraphSettings& settings, double canvasWidthTwips, double canvasHeightTwips) {
    PrintPassState state;
    state.zoom = settings.zoom;
    state.rescaleRatio = settings.rescaleRatio;
    state.frameLeft = settings.frameLeft;
    state.frameTop = settings.frameTop;
    state.frameRight = settings.frameRight;
    state.frameBottom = settings.frameBottom;

    settings.outputPass = 1;
    const float zoom = settings.zoom > 0 ? settings.zoom : 1.0f;  // NaN and 0 as 100 %
    settings.rescaleRatio = 1.0f / zoom;
    settings.zoom = 1.0f;
    const double r = settings.rescaleRatio;
    deriveCanvasFrame(settings);  // the frame of record, unrounded by earlier zooms

    if (settings.landscape == 0) {
        state.paperWidthTwips = roundHalfEven(canvasWidthTwips * r);
        state.paperHeightTwips = roundHalfEven(canvasHeightTwips * r);
        state.orientation = 1;
    } else {
        state.paperWidthTwips = roundHalfEven(canvasHeightTwips * r);
        state.paperHeightTwips = roundHalfEven(canvasWidthTwips * r);
        state.orientation = 2;
    }
    return state;
}

void endPrintPass(GraphSettings& settings, const PrintPassState& state) {
    settings.outputPass = 0;
    settings.zoom = state.zoom;
    settings.rescaleRatio = state.rescaleRatio;
    settings.frameLeft = state.frameLeft;
    settings.frameTop = state.frameTop;
    settings.frameRight = state.frameRight;
    settings.frameBottom = state.frameBottom;
}

DeviceRect printTargetRect(std::int32_t widthHmm, std::int32_t heightHmm, double twipsPerPixelX,
                           double twipsPerPixelY, double percent) {
    DeviceRect rect;
    if (!(twipsPerPixelX > 0) || !(twipsPerPixelY > 0)) return rect;
    rect.right = roundHalfEven(widthHmm / twipsPerPixelX * kTwipsPerMm / 100 * percent / 100);
    rect.bottom = roundHalfEven(heightHmm / twipsPerPixelY * kTwipsPerMm / 100 * percent / 100);
    return rect;
}

}  // namespace kelvaro
