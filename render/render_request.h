// What a pass draws for: the canvas, the printer or a picture. The settings say what the user
// set; the request says the page, the zoom and the frame of this one pass, so that printing and
// exporting never change the settings to draw.
#pragma once

#include <cstdint>

#include "settings/frame_rect.h"
#include "settings/graph_settings.h"
#include "settings/units.h"

namespace kelvaro {

// The device a pass draws for. The page is `pageWidthTwips` x `pageHeightTwips` logical units:
// canvas twips on the screen (the paper times zoom), page twips on the printer and for exports.
struct RenderTarget {
    std::int32_t pageWidthTwips = 0;
    std::int32_t pageHeightTwips = 0;
    bool printer = false;
    // The printer's twips per pixel when `printer`; the screen has 15.
    double twipsPerPixelX = kScreenTwipsPerPixel;
    double twipsPerPixelY = kScreenTwipsPerPixel;
};

// Who the pass draws for. Only the canvas shows the ruling of catalogue paper: the printed sheet
// carries its own, and a picture goes onto other pages.
enum class PassKind : int { Canvas = 0, Printer = 1, Picture = 2 };

struct RenderRequest {
    PassKind kind = PassKind::Canvas;
    RenderTarget target;
    float zoom = 1.0f;  // fonts, marks and ruling at this zoom
    FrameRect frame;    // the graph frame in the page's twips

    bool drawsRuling() const { return kind == PassKind::Canvas; }
};

// The target of a canvas pass: the canvas size rounded to whole twips, halves to even.
RenderTarget canvasRenderTarget(const CanvasSize& canvas);

// The canvas pass onto `target`: the settings' zoom and canvas frame.
RenderRequest canvasRequest(const GraphSettings& settings, const RenderTarget& target);

// The canvas pass onto the canvas of `canvas` size.
RenderRequest canvasRequest(const GraphSettings& settings, const CanvasSize& canvas);

}  // namespace kelvaro
