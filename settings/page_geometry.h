// Page geometry of the canvas: paper sizes, zoom rescaling and the canvas scroll bar layout.
// All lengths are twips (56.7 per millimetre); canvas twips are page twips times zoom.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/graph_settings.h"

namespace kelvaro {

// The zoom list, its start text and the label after it.
inline constexpr std::array<std::string_view, 5> kZoomItems = {"100", "75", "50", "20", "10"};
inline constexpr std::string_view kZoomToolTip = "ｽﾞｰﾑ";
inline constexpr std::string_view kZoomUnitLabel = "(%)";

// The canvas sits this far from BackGround's left and top edges when not scrolled.
constexpr int kCanvasMarginTwips = 200;

// Portrait size of paper `paperIndex` in page twips (0..7 standard, 8.. catalogue entry index - 8);
// empty for an index that names no paper, or a catalogue paper whose size is not above 0 or beyond
// 100 m.
std::optional<CanvasSize> portraitPaperTwips(const GraphSettings& settings, int paperIndex);

// Sets paperIndex and returns the canvas for that paper at the current zoom and orientation. The
// frame keeps its place. An index that names no paper changes nothing and returns empty. The
// caller moves the canvas to 200, 200 and lays out the scroll bars.
std::optional<CanvasSize> applyPaper(GraphSettings& settings, int paperIndex);

// Multiplies the frame by ratio, each edge rounded to the nearest twip (halves to even).
void scaleFrame(GraphSettings& settings, double ratio);

// The frame of record at `zoom`: left and top rounded to whole twips (halves to even), right and
// bottom the scaled width and height beyond them, rounded, as a frame typed in millimetres is placed.
FrameRect frameAtZoom(const PageFrame& record, double zoom);

// The canvas frame at the current zoom from the frame of record (frameAtZoom).
void deriveCanvasFrame(GraphSettings& settings);

// Multiplies the canvas size by rescaleRatio and derives the frame at the new zoom from the frame
// of record, so that no sequence of zooms moves it; the caller scales the frame outline alike,
// ends frame editing and lays out the scroll bars.
CanvasSize rescaleCanvas(GraphSettings& settings, CanvasSize canvas);

// A zoom request from the zoom list: a pick from the list (no clamping) or Enter on a typed value
// (clamped to 10..100, and the text rewritten).
struct ZoomChange {
    bool changed = false;  // zoom differs: the canvas was rescaled, clear it and redraw
    std::string text;      // the list's text afterwards
    CanvasSize canvas;     // the canvas afterwards
};
ZoomChange changeZoom(GraphSettings& settings, CanvasSize canvas, std::string_view text, bool enterKey);

// The item of the zoom list one step from `zoom` (percentage / 100): the next larger item when
// zooming in, the next smaller one when zooming out; empty at either end of the list. A typed zoom
// between two items steps to the neighbour on that side.
std::optional<std::string_view> zoomListStep(float zoom, bool zoomIn);

// One scroll bar's settings, 16-bit as the control holds them.
struct ScrollBarLayout {
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
    std::int16_t smallChange = 0;
    std::int16_t largeChange = 0;
    std::int16_t value = 0;
    bool visible = true;
};

// The grey area BackGround and the two canvas scroll bars as the window laid them out (twips of
// the main window).
struct CanvasViewport {
    float backgroundLeft = 0.0f;
    float backgroundTop = 0.0f;
    float backgroundWidth = 0.0f;
    float backgroundHeight = 0.0f;
    float vScrollLeft = 0.0f;  // VScroll1
    float vScrollWidth = 0.0f;
    float hScrollTop = 0.0f;  // HScroll1
};

// The scroll bars and the new size of BackGround. A bar that is not needed is hidden and the grey
// area takes its place. Setting the values (-200) puts the canvas at 200, 200.
struct CanvasScrollLayout {
    ScrollBarLayout horizontal;  // HScroll1
    ScrollBarLayout vertical;    // VScroll1
    float backgroundWidth = 0.0f;
    float backgroundHeight = 0.0f;
    float hScrollWidth = 0.0f;   // = backgroundWidth
    float vScrollHeight = 0.0f;  // = backgroundHeight
};
CanvasScrollLayout updateCanvasScrollBars(const CanvasViewport& viewport, CanvasSize canvas);

// While the data list is shown VScroll1 scrolls its rows instead: 1..lastRow; nothing changes
// when lastRow is 0.
std::optional<ScrollBarLayout> listScrollBar(int lastRow);

// Canvas left (or top) for a scroll bar value.
inline float canvasPositionForScroll(int value) { return static_cast<float>(-value); }

}  // namespace kelvaro
