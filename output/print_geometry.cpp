// Print geometry.
#include "output/print_geometry.h"

#include "document/number_text.h"
#include "settings/page_geometry.h"
#include "settings/units.h"

namespace kelvaro {

PrintPaper printPaper(const GraphSettings& settings, double canvasWidthTwips, double canvasHeightTwips) {
    PrintPaper paper;
    const float zoom = settings.zoom > 0 ? settings.zoom : 1.0f;  // NaN and 0 as 100 %
    // Computed in float: zoom 1.5 gives r of about 0.6667, so a canvas of 12240 by 15840 twips
    // becomes paper of 8160 by 10560 twips.
    const double r = 1.0f / zoom;
    if (settings.orientation == PaperOrientation::Portrait) {
        paper.paperWidthTwips = roundHalfEven(canvasWidthTwips * r);
        paper.paperHeightTwips = roundHalfEven(canvasHeightTwips * r);
        paper.orientation = PaperOrientation::Portrait;
    } else {
        // Landscape takes the paper width from the canvas height and the paper height from the
        // canvas width.
        paper.paperWidthTwips = roundHalfEven(canvasHeightTwips * r);
        paper.paperHeightTwips = roundHalfEven(canvasWidthTwips * r);
        paper.orientation = PaperOrientation::Landscape;
    }
    return paper;
}

RenderRequest printRequest(const GraphSettings& settings, const RenderTarget& page) {
    RenderRequest request;
    request.kind = PassKind::Printer;
    request.target = page;
    // The settings' zoom is not used; only the frame is taken from the settings.
    request.zoom = 1.0f;
    request.frame = frameAtZoom(settings.pageFrame, 1.0);  // the frame of record, unrounded by earlier zooms
    return request;
}

DeviceRect printTargetRect(std::int32_t widthHmm, std::int32_t heightHmm, double twipsPerPixelX, double twipsPerPixelY,
                           double percent) {
    DeviceRect rect;
    // A zero, negative or NaN resolution leaves all four edges at 0.
    if (!(twipsPerPixelX > 0) || !(twipsPerPixelY > 0)) return rect;
    // Hundredths of a millimetre over 100 give millimetres, kTwipsPerMm gives twips, the
    // resolution gives pixels; at 50 percent both edges halve, and left and top stay 0.
    rect.right = roundHalfEven(widthHmm / twipsPerPixelX * kTwipsPerMm / 100 * percent / 100);
    rect.bottom = roundHalfEven(heightHmm / twipsPerPixelY * kTwipsPerMm / 100 * percent / 100);
    return rect;
}

}  // namespace kelvaro
