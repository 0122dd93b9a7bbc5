// The dash patterns of thin pens, shared by the players and the vector writers.
#pragma once

#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

// On and off lengths in pixels of the recording's reference device; empty for a solid or null
// pen. Wider pens are always solid.
std::vector<double> thinPenDashes(PenStyle style);

}  // namespace kelvaro
