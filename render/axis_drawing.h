// One axis on the page: main and minor ticks as short marks or grid lines in the seven tick
// modes, and the texts and places of its tick labels, which the pass draws later.
#pragma once

#include <string>
#include <vector>

#include "render/axis_layout.h"
#include "render/drawing_surface.h"

namespace kelvaro {

class TextMeasurer;

// A tick label: its value text ("10" on a logarithmic axis) and the exponent raised beside it
// (empty on a linear axis), each with its top-left corner in canvas twips.
struct TickLabel {
    std::string text;
    std::string exponent;
    double left = 0;
    double top = 0;
    double exponentLeft = 0;
    double exponentTop = 0;
};

// What drawAxis reads besides the range: the frame, the zoom, the tick modes and the label font
// with which label widths are measured.
struct AxisStyle {
    FrameRect frame;
    float zoom = 1;
    TickMode mainTicks = TickMode::Hidden;
    TickMode minorTicks = TickMode::Hidden;
    const TextMeasurer* measurer = nullptr;
    LogFont labelFont;
};

struct AxisDrawing {
    AxisLayout layout;
    std::vector<TickLabel> labels;  // tick order, at most 11
    std::string factorExponent;     // exponent of the common factor "×10"; empty without one
    bool error = false;             // the range error
};

// How a tick mode applies to one axis.
enum class TickKind { None, Short, Grid };
TickKind tickKindFor(TickMode mode, AxisId axis);

// Draws the ticks of an axis and lays out its labels. Nothing is drawn when
// min equals max; min above max is the range error.
AxisDrawing drawAxis(DrawingSurface& surface, const AxisStyle& style, AxisId axis, double min, double max, bool isLog);

}  // namespace kelvaro
