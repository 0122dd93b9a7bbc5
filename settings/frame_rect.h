// The graph frame as one rectangle of whole twips.
#pragma once

#include <cstdint>

namespace kelvaro {

// The graph frame in twips: canvas twips on the canvas, page twips for the printer and exports.
struct FrameRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

}  // namespace kelvaro
