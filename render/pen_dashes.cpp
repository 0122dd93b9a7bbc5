// Dash patterns of thin pens.
#include "render/pen_dashes.h"

namespace kelvaro {

std::vector<double> thinPenDashes(PenStyle style) {
    switch (style) {
    // Dash, DashDot and DashDotDot each repeat every 24 reference pixels (18+6, 9+6+3+6,
    // 9+3+3+3+3+3); Dot repeats every 6.
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

}  // namespace kelvaro
