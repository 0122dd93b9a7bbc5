// Windows bitmap (BMP) files of a raster.
#pragma once

#include <cstdint>
#include <vector>

#include "render/picture.h"

namespace kelvaro {

constexpr std::size_t kBmpHeadersSize = 14 + 40;

// A standard 24-bit bottom-up bitmap (BITMAPFILEHEADER, BITMAPINFOHEADER, rows padded to four
// bytes). pixelsPerMetre is the resolution recorded in the header (3780 for the screen's 96 dpi).
// Nothing for an empty raster, one whose pixels do not match its size, or one too large for the
// format.
std::vector<std::uint8_t> writeBmp(const Raster& raster, std::int32_t pixelsPerMetre = 3780);

}  // namespace kelvaro
