// Windows bitmap (BMP) files of a raster.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/picture.h"

namespace kelvaro {

constexpr std::size_t kBmpHeadersSize = 14 + 40;

// A standard 24-bit bottom-up bitmap (BITMAPFILEHEADER, BITMAPINFOHEADER, rows padded to four
// bytes). pixelsPerMetre is the resolution recorded in the header (3780 for the screen's 96 dpi).
// Nothing for an empty raster, one whose pixels do not match its size, or one too large for the
// format.
std::vector<std::uint8_t> writeBmp(const Raster& raster, std::int32_t pixelsPerMetre = 3780);

// The same file from an image held elsewhere: row(y) gives the width pixels (0xRRGGBB in the low
// 24 bits) of row y, counted from the top, so that no second copy of the image is needed.
std::vector<std::uint8_t> writeBmp(std::int32_t width, std::int32_t height,
                                   const std::function<const std::uint32_t*(std::int32_t y)>& row,
                                   std::int32_t pixelsPerMetre = 3780);

}  // namespace kelvaro
