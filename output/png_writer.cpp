// PNG writing.
#include "output/png_writer.h"

#include "output/deflater.h"

#include <zlib.h>

#include <cstring>

namespace kelvaro {
namespace {

class PngOut {
public:
    // Most significant byte first, as PNG stores every integer.
    void u32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    // A chunk: length, type, data, and the CRC of type and data.
    void chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size) {
        u32(static_cast<std::uint32_t>(size));
        // The CRC covers the type and the data but not the length, so their start is noted here.
        const std::size_t typeAt = bytes_.size();
        bytes_.insert(bytes_.end(), type, type + 4);
        // The size check keeps an empty chunk such as IEND from reading through a null pointer.
        if (size > 0) bytes_.insert(bytes_.end(), data, data + size);
        // zlib's crc32 begun from 0 gives the chunk's CRC.
        u32(static_cast<std::uint32_t>(crc32(0, bytes_.data() + typeAt, static_cast<uInt>(size + 4))));
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

void putU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

std::vector<std::uint8_t> writePng(std::int32_t width, std::int32_t height,
                                   const std::function<const std::uint32_t*(std::int32_t y)>& row,
                                   std::int32_t pixelsPerMetre) {
    if (width <= 0 || height <= 0) return {};
    PngOut out;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.bytes().assign(kSignature, kSignature + 8);

    std::uint8_t header[13] = {};
    // Width, height, bit depth, colour type and three method bytes make the 13 bytes of IHDR.
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB; compression, filter method and interlace stay 0
    out.chunk("IHDR", header, sizeof header);
    // pHYs is written only for a positive resolution, with the same value for both axes.
    if (pixelsPerMetre > 0) {
        std::uint8_t physical[9] = {};
        putU32(physical, static_cast<std::uint32_t>(pixelsPerMetre));
        putU32(physical + 4, static_cast<std::uint32_t>(pixelsPerMetre));
        physical[8] = 1;  // the unit is the metre
        out.chunk("pHYs", physical, sizeof physical);
    }

    Deflater deflater;
    if (!deflater.ok()) return {};
    const std::size_t w = static_cast<std::size_t>(width);
    // line[0] is zeroed at construction and never written, so every row carries filter 0; a width
    // of 100 gives 301 bytes.
    std::vector<std::uint8_t> line(1 + 3 * w);  // filter type 0 (none), then the samples
    // Each block of output the deflater hands over becomes one IDAT chunk; consecutive IDAT chunks
    // form one stream.
    const Deflater::Sink idat = [&out](const std::uint8_t* data, std::size_t size) { out.chunk("IDAT", data, size); };
    bool ok = true;
    // The loop stops at the first failed deflate call.
    for (std::int32_t y = 0; y < height && ok; ++y) {
        const std::uint32_t* p = row(y);
        std::uint8_t* q = line.data() + 1;
        for (std::size_t x = 0; x < w; ++x, q += 3) {
            // The top byte is ignored: 0x00336699 becomes the bytes 0x33, 0x66 and 0x99.
            q[0] = static_cast<std::uint8_t>(p[x] >> 16);
            q[1] = static_cast<std::uint8_t>(p[x] >> 8);
            q[2] = static_cast<std::uint8_t>(p[x]);
        }
        ok = deflater.deflate(line.data(), line.size(), false, idat);
    }
    // The final call with true finishes the stream; it is skipped once a row has failed.
    ok = ok && deflater.deflate(nullptr, 0, true, idat);
    if (!ok) return {};
    // IEND follows the last IDAT and ends the file.
    out.chunk("IEND", nullptr, 0);
    return std::move(out.bytes());
}

}  // namespace kelvaro
