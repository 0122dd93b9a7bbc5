// BMP writing.
#include "output/bmp_writer.h"

#include "output/byte_buffer.h"

namespace kelvaro {

// Checks the raster, then hands the general writer a row callback that points at row y, which
// starts y * width pixels into the vector.
std::vector<std::uint8_t> writeBmp(const Raster& raster, std::int32_t pixelsPerMetre) {
    if (raster.width <= 0 || raster.height <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(raster.width);
    // The pixel count must equal width × height exactly, so each row pointer stays inside the
    // vector; a 3 by 2 raster needs 6 pixels.
    if (raster.pixels.size() != w * static_cast<std::size_t>(raster.height)) return {};
    return writeBmp(
        raster.width, raster.height,
        [&](std::int32_t y) { return raster.pixels.data() + static_cast<std::size_t>(y) * w; }, pixelsPerMetre);
}

std::vector<std::uint8_t> writeBmp(std::int32_t width, std::int32_t height,
                                   const std::function<const std::uint32_t*(std::int32_t y)>& row,
                                   std::int32_t pixelsPerMetre) {
    if (width <= 0 || height <= 0) return {};
    std::uint64_t w = static_cast<std::uint64_t>(width);
    std::uint64_t h = static_cast<std::uint64_t>(height);
    // Each row takes 3 bytes per pixel, rounded up to a multiple of 4. A width of 5 gives 15
    // bytes, a stride of 16 and 1 byte of padding.
    std::uint64_t stride = (w * 3 + 3) / 4 * 4;
    std::uint64_t imageSize = stride * h;
    // Sizes are computed in 64 bits, so the 32-bit header fields are checked before they can
    // overflow; anything over 0x7FFFFFFF gives nothing.
    if (imageSize + kBmpHeadersSize > 0x7FFFFFFFu) return {};

    ByteBuffer out;
    out.reserve(static_cast<std::size_t>(imageSize + kBmpHeadersSize));
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<std::uint32_t>(imageSize + kBmpHeadersSize));
    out.u32(0);
    out.u32(static_cast<std::uint32_t>(kBmpHeadersSize));
    out.u32(40);
    out.i32(width);
    out.i32(height);  // positive: the bottom row comes first
    out.u16(1);
    out.u16(24);
    out.u32(0);  // BI_RGB
    out.u32(static_cast<std::uint32_t>(imageSize));
    out.i32(pixelsPerMetre);
    out.i32(pixelsPerMetre);
    out.u32(0);
    out.u32(0);
    std::size_t padding = static_cast<std::size_t>(stride - w * 3);
    // Counts y from height - 1 down to 0 because the file is bottom-up while row(y) counts from
    // the top.
    for (std::int32_t y = height; y-- > 0;) {
        const std::uint32_t* p = row(y);
        for (std::uint64_t x = 0; x < w; ++x) {
            // Blue, green and red are taken from the low, middle and high bytes.
            out.u8(static_cast<std::uint8_t>(p[x]));        // blue
            out.u8(static_cast<std::uint8_t>(p[x] >> 8));   // green
            out.u8(static_cast<std::uint8_t>(p[x] >> 16));  // red
        }
        out.zeros(padding);
    }
    return out.take();
}

}  // namespace kelvaro
