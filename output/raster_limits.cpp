// Raster size limits.
#include "output/raster_limits.h"

#include <cmath>
#include <cstdio>

namespace kelvaro {

bool rasterSizeAllowed(double widthPx, double heightPx) {
    // Each side within 16384 is not enough: 16384 × 16384 is 268435456 pixels, over the 134217728
    // limit, so it is refused; NaN and infinity fail isfinite.
    return std::isfinite(widthPx) && std::isfinite(heightPx) && widthPx >= 1 && heightPx >= 1 &&
           widthPx <= kMaxRasterSidePx && heightPx <= kMaxRasterSidePx && widthPx * heightPx <= kMaxRasterPixels;
}

std::string rasterLimitText(double widthPx, double heightPx) {
    char text[160];
    // %.0f rounds the unrounded sizes to whole pixels for the message.
    std::snprintf(text, sizeof text, "the image of %.0f x %.0f pixels is larger than %.0f pixels a side or %.0f pixels",
                  widthPx, heightPx, kMaxRasterSidePx, kMaxRasterPixels);
    return text;
}

}  // namespace kelvaro
