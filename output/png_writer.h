// PNG files of an image held elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvaro {

// An 8-bit RGB PNG with its resolution (pHYs, pixels per metre: 3780 for the screen's 96 dpi):
// row(y) gives the width pixels (0xRRGGBB in the low 24 bits) of row y, counted from the top.
// Every row is stored unfiltered and deflated at zlib's fastest level: a page of graph lines is
// mostly long runs of one colour, which that level packs well, and choosing filters and searching
// harder cost more than the rest of the drawing. Nothing for an empty image or a failure of zlib.
std::vector<std::uint8_t> writePng(std::int32_t width, std::int32_t height,
                                   const std::function<const std::uint32_t*(std::int32_t y)>& row,
                                   std::int32_t pixelsPerMetre = 3780);

}  // namespace kelvaro
