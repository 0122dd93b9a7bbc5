// A recording reduced to what the metafile writers must write: the mapping, the drawing
// operations, and before each of them only the pen, brush or font changes that it sees.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

enum class MetaOpKind : std::uint8_t {
    MapMode,      // a
    ViewportOrg,  // a, b
    ViewportExt,  // a, b
    WindowOrg,    // a, b
    WindowExt,    // a, b
    UsePen,       // a: index into MetaOps::pens
    UseBrush,     // a: index into MetaOps::brushes
    UseFont,      // a: index into MetaOps::fonts, -1 for the device's default font
    MoveTo,       // a, b
    LinesTo,      // a: first index into MetaOps::points, b: count; from the current position
    Rectangle,    // a, b, c, d
    Ellipse,      // a, b, c, d
    Text,         // a, b: top-left of the text cell; c: index into Recording::texts
};

struct MetaOp {
    MetaOpKind kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
};

struct MetaPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The pens, brushes and fonts that the operations use, and the points of the LinesTo runs.
struct MetaOps {
    std::vector<MetaOp> ops;
    std::vector<PenDef> pens;
    std::vector<BrushDef> brushes;
    std::vector<LogFont> fonts;
    std::vector<MetaPoint> points;
};

// A pen as the surface defines it: widths 0 and 1 are the same thinnest line, wider pens are
// solid, and every null pen is the same.
PenDef normalizedPen(const PenDef& pen);
BrushDef normalizedBrush(const BrushDef& brush);
bool samePen(const PenDef& a, const PenDef& b);
bool sameBrush(const BrushDef& a, const BrushDef& b);

// Reduces the recording without changing the picture: object changes reach the output only
// when a drawing operation uses them and they differ from what is current (the first use of a
// pen, brush and font always); runs of LineTo become
// one LinesTo; a MoveTo is written only before lines that start from it; lines in the null pen
// only move, and shapes in the null pen and brush are dropped.
MetaOps reduceRecording(const Recording& recording);

// The same operations handed to `use` one by one as they are found, with the tables as far as
// they go: a LinesTo's points are there only during its call. Nothing is held for the whole
// picture but the pens, brushes and fonts. `use` returns false to stop.
using ReducedOpUse = std::function<bool(const MetaOps& tables, const MetaOp& op)>;
void forEachReducedOp(const Recording& recording, const ReducedOpUse& use);

}  // namespace kelvaro
