// The ruling of a catalogue graph paper on the canvas, so that the user can place the graph frame
// on the lines the sheet carries. Printouts and exports never draw it: the paper has it already.
#pragma once

#include <cstdint>

#include "paper/paper_catalogue.h"
#include "paper/standard_papers.h"
#include "render/drawing_surface.h"
#include "settings/frame_rect.h"

namespace kelvaro {

struct GraphSettings;

// Which part of the ruling a pass draws: inside the graph frame (light, under the axes and data)
// or outside it (stronger, over the white mask around the frame). Edges belong to the inside.
enum class GridMode : int { Inner = 1, Outer = 2 };

inline constexpr ColorRef kInnerRulingColor = rgbColor(136, 229, 229);
inline constexpr ColorRef kOuterRulingColor = rgbColor(0, 192, 192);

// How the sheet lies on the canvas.
struct RulingPlacement {
    PaperOrientation orientation = PaperOrientation::Portrait;  // landscape: turned a quarter turn clockwise
    float zoom = 1.0f;
    // The canvas origin is the printer's first printable point, this far from the sheet's corner.
    float printerOffsetLeftMm = 0.0f;
    float printerOffsetTopMm = 0.0f;
};

// The ruled area of the sheet in canvas twips, and the main line counts across (horizontal lines)
// and down (vertical lines) as the sheet lies.
struct RuledArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t linesAcross = 0;
    std::int32_t linesDown = 0;
};

RuledArea ruledArea(const PaperRecord& paper, const RulingPlacement& placement);

// Draws the part `mode` of the sheet's ruling. A negative line count leaves out the lines of
// its direction; a kind other than 0, 1, 2 draws nothing.
void drawPaperGrid(DrawingSurface& surface, const PaperRecord& paper, const RulingPlacement& placement,
                   const FrameRect& frame, GridMode mode);

// The same for the chosen paper of the settings at `zoom` around `frame`; nothing for a standard
// paper or an index past the catalogue. Whether to draw at all (not for printing or export) is the
// caller's decision.
void drawPaperGrid(DrawingSurface& surface, const GraphSettings& settings, float zoom, const FrameRect& frame,
                   GridMode mode);

// At the settings' zoom around the canvas frame.
void drawPaperGrid(DrawingSurface& surface, const GraphSettings& settings, GridMode mode);

// One horizontal (y1 == y2) or vertical (x1 == x2) ruling line, x1 <= x2 and y1 <= y2, reduced to
// its part inside or outside the frame, in a solid pen of the part's colour that it creates,
// selects, then replaces by the previous pen and deletes.
void drawGridLine(DrawingSurface& surface, GridMode mode, const FrameRect& frame, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2);

}  // namespace kelvaro
