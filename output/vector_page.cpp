// Shared pieces of the vector writers.
#include "output/vector_page.h"

#include <algorithm>
#include <cmath>

#include "render/text_measurer.h"

namespace kelvaro {

PageMapping mapWindowOnto(const Recording& recording, const PageRect& window) {
    std::int32_t wx, wy, ww, wh, vx, vy, vw, vh;
    recording.windowArea(wx, wy, ww, wh);
    recording.viewportArea(vx, vy, vw, vh);
    // A zero window extent would divide by zero below, so it counts as 1.
    if (ww == 0) ww = 1;
    if (wh == 0) wh = 1;
    PageMapping m;
    // The scale is page units per logical unit; e.g. a 720-unit-wide window landing on 1440 pixels
    // gives 2, and the offset then puts logical wx at window.left.
    m.scaleX = window.width / ww;
    m.scaleY = window.height / wh;
    m.offsetX = window.left - wx * m.scaleX;
    m.offsetY = window.top - wy * m.scaleY;
    // Without a set viewport extent, a logical unit is one reference pixel; the absolute ratio
    // keeps it positive on a flipped axis.
    m.logicalPerRefPixel = recording.viewport.extentSet && vw != 0 ? std::abs(static_cast<double>(ww) / vw) : 1.0;
    return m;
}

bool VectorDrawState::take(const MetaOps& ops, const MetaOp& op) {
    switch (op.kind) {
    case MetaOpKind::UsePen: pen = ops.pens[static_cast<std::size_t>(op.a)]; return true;
    case MetaOpKind::UseBrush: brush = ops.brushes[static_cast<std::size_t>(op.a)]; return true;
    case MetaOpKind::UseFont:
        // A negative font index drops the selection, so textFont falls back to the default.
        hasFont = op.a >= 0;
        if (hasFont) font = ops.fonts[static_cast<std::size_t>(op.a)];
        return true;
    case MetaOpKind::MoveTo:
        posX = op.a;
        posY = op.b;
        return true;
    default: return false;
    }
}

LogFont VectorDrawState::textFont(double logicalPerRefPixel) const {
    if (hasFont) return font;
    LogFont fallback;
    // A negative height asks for a character height of 16 reference pixels; e.g. at 15 logical
    // units per pixel it is -240.
    fallback.height = -static_cast<std::int32_t>(std::lround(16 * logicalPerRefPixel));
    return fallback;
}

double fontStretch(const TextMeasurer& measurer, const LogFont& font) {
    if (font.width <= 0) return 1;
    LogFont natural = font;
    natural.width = 0;
    const double average = measurer.averageCharWidth(natural);
    if (average <= 0) return 1;
    // The ratio is rounded to whole percent and clamped to 1%–4000%; e.g. width 12 over an average
    // of 8 gives 1.5.
    return std::clamp(std::round(font.width / average * 100.0), 1.0, 4000.0) / 100.0;
}

}  // namespace kelvaro
