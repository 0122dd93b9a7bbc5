// Requests of the passes.
#include "render/render_request.h"

#include "document/number_text.h"

namespace kelvaro {

// Only the page size comes from the canvas. The target keeps printer false and the screen's twips
// per pixel. Rounding is half to even, so 1000.5 becomes 1000 and 1001.5 becomes 1002.
RenderTarget canvasRenderTarget(const CanvasSize& canvas) {
    RenderTarget target;
    target.pageWidthTwips = roundHalfEven(canvas.widthTwips);
    target.pageHeightTwips = roundHalfEven(canvas.heightTwips);
    return target;
}

RenderRequest canvasRequest(const GraphSettings& settings, const RenderTarget& target) {
    RenderRequest request;
    request.kind = PassKind::Canvas;
    request.target = target;
    request.zoom = settings.zoom;
    request.frame = canvasFrame(settings);
    return request;
}

// The canvas size is turned into a target first, so both overloads build the same request.
RenderRequest canvasRequest(const GraphSettings& settings, const CanvasSize& canvas) {
    return canvasRequest(settings, canvasRenderTarget(canvas));
}

}  // namespace kelvaro
