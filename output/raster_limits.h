// The largest raster image the programs draw (PNG pages, BMP files, the bitmap copy): a size
// beyond it is refused before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <string>

namespace kelvaro {

constexpr double kMaxRasterSidePx = 16384;
constexpr double kMaxRasterPixels = 134217728;  // 2^27: 512 MB at four bytes a pixel

// True for a width and height in pixels (from any arithmetic, not yet rounded) that are finite,
// at least 1 and within the limits.
bool rasterSizeAllowed(double widthPx, double heightPx);

// "the image of 30240 x 30240 pixels is larger than 16384 pixels a side or 134217728 pixels"
std::string rasterLimitText(double widthPx, double heightPx);

}  // namespace kelvaro
