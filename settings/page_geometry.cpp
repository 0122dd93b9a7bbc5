// Paper sizes, zoom rescaling and the canvas scroll bar layout.
#include "settings/page_geometry.h"

#include <cmath>

#include "document/number_text.h"
#include "paper/standard_papers.h"

namespace kelvaro {

namespace {

// 100000 mm is the 100 m bound on either side of a paper.
constexpr double kLargestPaperMm = 100000.0;

std::int16_t toScroll(double value) { return roundHalfEven16(value); }

}  // namespace

// Index 8 is catalogue entry 0, and an entry past the catalogue's end gives empty. Example: a
// catalogue entry of 210 × 297 mm gives 11907 × 16839.9 twips.
std::optional<CanvasSize> portraitPaperTwips(const GraphSettings& settings, int paperIndex) {
    if (paperIndex < 0) return std::nullopt;
    double widthMm = 0.0;
    double heightMm = 0.0;
    if (paperIndex < kStandardPaperCount) {
        widthMm = kStandardPapers[paperIndex].widthMm;
        heightMm = kStandardPapers[paperIndex].heightMm;
    } else {
        const std::size_t entry = static_cast<std::size_t>(paperIndex - kStandardPaperCount);
        if (entry >= settings.papers.size()) return std::nullopt;
        widthMm = settings.papers[entry].paperWidth;
        heightMm = settings.papers[entry].paperHeight;
    }
    // A catalogue line can hold any number; a sheet must have a size a canvas can take.
    auto usable = [](double mm) { return std::isfinite(mm) && mm > 0 && mm <= kLargestPaperMm; };
    // NaN and infinities fail isfinite, and zero or negative sizes fail mm > 0. Both sides must
    // pass, standard papers included.
    if (!usable(widthMm) || !usable(heightMm)) return std::nullopt;
    return CanvasSize{static_cast<float>(widthMm * kTwipsPerMm), static_cast<float>(heightMm * kTwipsPerMm)};
}

// An unusable index returns before paperIndex is set. The size is scaled by zoom in double, e.g.
// 11907 at zoom 0.5 gives 5953.5, and landscape swaps the two sides.
std::optional<CanvasSize> applyPaper(GraphSettings& settings, int paperIndex) {
    const std::optional<CanvasSize> portrait = portraitPaperTwips(settings, paperIndex);
    if (!portrait) return std::nullopt;
    settings.paperIndex = static_cast<std::int16_t>(paperIndex);
    const float width = static_cast<float>(double(portrait->widthTwips) * settings.zoom);
    const float height = static_cast<float>(double(portrait->heightTwips) * settings.zoom);
    if (settings.orientation == PaperOrientation::Landscape) return CanvasSize{height, width};
    return CanvasSize{width, height};
}

// Each edge is scaled and rounded on its own, so the width can end up off the scaled width. Left
// 1201 and right 5400 at 0.5 give 600 and 2700: width 2100 against 2099.5.
void scaleFrame(GraphSettings& settings, double ratio) {
    settings.frameLeft = roundHalfEven(settings.frameLeft * ratio);
    settings.frameRight = roundHalfEven(settings.frameRight * ratio);
    settings.frameTop = roundHalfEven(settings.frameTop * ratio);
    settings.frameBottom = roundHalfEven(settings.frameBottom * ratio);
}

// Example for the default record at zoom 0.75: left 900, top 112.5 rounds to 112 (half to even),
// right 3150 + 900 = 4050, bottom 2055 + 112 = 2167.
FrameRect frameAtZoom(const PageFrame& record, double zoom) {
    FrameRect frame;
    frame.left = roundHalfEven(record.left * zoom);
    frame.top = roundHalfEven(record.top * zoom);
    frame.right = roundHalfEven((record.right - record.left) * zoom + frame.left);
    frame.bottom = roundHalfEven((record.bottom - record.top) * zoom + frame.top);
    return frame;
}

void deriveCanvasFrame(GraphSettings& settings) {
    const FrameRect frame = frameAtZoom(settings.pageFrame, settings.zoom);
    settings.frameLeft = frame.left;
    settings.frameTop = frame.top;
    settings.frameRight = frame.right;
    settings.frameBottom = frame.bottom;
}

CanvasSize rescaleCanvas(GraphSettings& settings, CanvasSize canvas) {
    // The ratio multiplies only the canvas. The frame comes from the record at the zoom changeZoom
    // has already stored.
    const double ratio = settings.rescaleRatio;
    deriveCanvasFrame(settings);
    canvas.widthTwips = static_cast<float>(canvas.widthTwips * ratio);
    canvas.heightTwips = static_cast<float>(canvas.heightTwips * ratio);
    return canvas;
}

ZoomChange changeZoom(GraphSettings& settings, CanvasSize canvas, std::string_view text, bool enterKey) {
    ZoomChange change;
    change.text = std::string(text);
    change.canvas = canvas;
    if (enterKey) {
        // Enter clamps the typed value: 5 becomes "10", 150 becomes "100", and 75 stays as typed.
        const double typed = numericPrefix(text);
        if (!(typed >= 10)) change.text = "10";  // also a text without a number, or NaN
        else if (typed > 100) change.text = "100";
    }
    const double v = numericPrefix(change.text);
    // A pick from the list is always 10..100; anything else cannot size a canvas.
    if (!std::isfinite(v) || v <= 0) return change;
    // A value equal as a float to the current zoom changes nothing, and changed stays false.
    if (static_cast<float>(v / 100) == settings.zoom) return change;
    // The ratio is new zoom over old and must be computed before zoom is overwritten. Going from 1
    // to 0.5 gives 0.5; then going from 0.5 to 0.75 gives 1.5.
    settings.rescaleRatio = static_cast<float>((1 / double(settings.zoom)) * v / 100);
    settings.zoom = static_cast<float>(v / 100);
    change.canvas = rescaleCanvas(settings, canvas);
    change.changed = true;
    return change;
}

// Every item is scanned, so the list's order does not matter. Example at 60 %: zooming in finds
// 100 and 75 above 60.5 and keeps 75. Zooming out keeps 50. At 100 %, zooming in finds nothing.
std::optional<std::string_view> zoomListStep(float zoom, bool zoomIn) {
    const double percent = double(zoom) * 100;
    std::optional<std::string_view> best;
    double bestValue = 0;
    for (std::string_view item : kZoomItems) {
        const double value = numericPrefix(item);
        // Half a per cent apart counts as the same zoom: the float holds 75 % as 74.99999...
        const bool beyond = zoomIn ? value > percent + 0.5 : value < percent - 0.5;
        if (beyond && (!best || (zoomIn ? value < bestValue : value > bestValue))) {
            best = item;
            bestValue = value;
        }
    }
    return best;
}

CanvasScrollLayout updateCanvasScrollBars(const CanvasViewport& viewport, CanvasSize canvas) {
    CanvasScrollLayout layout;
    const double bh = viewport.backgroundHeight;
    const double bw = viewport.backgroundWidth;
    const double ch = canvas.heightTwips;
    const double cw = canvas.widthTwips;

    // Each maximum is the size difference plus a margin: 300 vertically, 200 horizontally. Every
    // value starts at -200, which canvasPositionForScroll turns into a canvas position of 200.
    layout.vertical.maximum = toScroll(std::fabs(ch - bh) + 300);
    layout.vertical.minimum = -200;
    layout.vertical.smallChange = toScroll(bh * 0.05);
    layout.vertical.largeChange = toScroll(bh * 0.2);
    layout.vertical.value = -200;

    layout.horizontal.maximum = toScroll(std::fabs(cw - bw) + 200);
    layout.horizontal.minimum = -200;
    layout.horizontal.smallChange = toScroll(bw * 0.05);
    layout.horizontal.largeChange = toScroll(bw * 0.2);
    layout.horizontal.value = -200;

    // The vertical bar is decided first because hiding it widens the grey area, and that new width
    // decides the horizontal bar. A hidden bar gets minimum = maximum = -200. Example: view height
    // 6000 and canvas height 5000 give 5800 > 5000, so the vertical bar hides.
    if (bh - 200 > ch) {
        layout.vertical.maximum = layout.vertical.minimum = -200;
        layout.vertical.visible = false;
        layout.backgroundWidth = viewport.vScrollLeft + viewport.vScrollWidth - viewport.backgroundLeft;
    } else {
        layout.vertical.visible = true;
        layout.backgroundWidth = viewport.vScrollLeft - viewport.backgroundLeft;
    }

    if (double(layout.backgroundWidth) - 200 > cw) {
        layout.horizontal.maximum = layout.horizontal.minimum = -200;
        layout.horizontal.visible = false;
        // A hidden horizontal bar gives 260 twips of height to the grey area.
        layout.backgroundHeight = viewport.hScrollTop - viewport.backgroundTop + 260;
    } else {
        layout.horizontal.visible = true;
        layout.backgroundHeight = viewport.hScrollTop - viewport.backgroundTop;
    }

    layout.hScrollWidth = layout.backgroundWidth;
    layout.vScrollHeight = layout.backgroundHeight;
    return layout;
}

std::optional<ScrollBarLayout> listScrollBar(int lastRow) {
    // Zero rows leave the bar untouched. Otherwise it spans rows 1..lastRow, starting at row 1,
    // and steps one row per click and ten per page.
    if (lastRow == 0) return std::nullopt;
    ScrollBarLayout bar;
    bar.maximum = static_cast<std::int16_t>(lastRow);
    bar.minimum = 1;
    bar.smallChange = 1;
    bar.largeChange = 10;
    bar.value = 1;
    bar.visible = true;
    return bar;
}

}  // namespace kelvaro
