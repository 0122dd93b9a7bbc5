// PNG files: chunks, checksums and the rows read back through zlib.
#include "output/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace kelvaro {
namespace {

// Reads four bytes at `at` as a big-endian unsigned value, so the caller must keep at + 3 inside
// the vector. Only the first byte is cast before shifting: a promoted int shifted left by 24 would
// overflow when that byte is 0x80 or more. The other shifts stay within int. For example, bytes 00
// 00 0E C4 give 3780.
std::uint32_t beU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// One parsed chunk: the four type letters and the payload, without the length and checksum fields
// around it.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The chunks after the signature; fails the test on a wrong length or checksum.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    // The size is checked first so that std::equal never reads past the end of a short buffer.
    if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    std::size_t at = 8;
    // Each chunk takes 12 + length bytes: a 4-byte length, a 4-byte type, the data and a 4-byte
    // CRC. The loop stops when too few bytes are left for an empty chunk.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = beU32(png, at);
        // A length that runs past the end stops parsing, and the check after the loop then reports
        // the leftover bytes.
        if (at + 12 + length > png.size()) break;
        const std::uint8_t* typeAndData = png.data() + at + 4;
        // The CRC covers the type and the data but not the length field, and it sits right after
        // the data at at + 8 + length.
        EXPECT_EQ(beU32(png, at + 8 + length), crc32(0, typeAndData, 4 + length)) << "checksum at " << at;
        chunks.push_back({std::string(typeAndData, typeAndData + 4),
                          std::vector<std::uint8_t>(typeAndData + 4, typeAndData + 4 + length)});
        at += 12 + length;
    }
    // Reaching exactly the end means the file stopped on a chunk boundary. A truncated chunk or
    // stray trailing bytes fail here.
    EXPECT_EQ(at, png.size()) << "bytes after the last whole chunk";
    return chunks;
}

// The image data of all IDAT chunks, inflated.
std::vector<std::uint8_t> inflatedRows(const std::vector<Chunk>& chunks, std::size_t expectedSize) {
    // The IDAT payloads together form a single zlib stream that may be split anywhere, so they are
    // joined before inflating.
    std::vector<std::uint8_t> deflated;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT") deflated.insert(deflated.end(), c.data.begin(), c.data.end());
    // There is one spare byte beyond the expected size. An overlong stream then comes back longer
    // than expected, or uncompress reports a buffer error, instead of fitting exactly.
    std::vector<std::uint8_t> rows(expectedSize + 1);
    uLongf size = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &size, deflated.data(), static_cast<uLong>(deflated.size())), Z_OK);
    // uncompress sets `size` to the bytes it actually wrote, so a short result shrinks the vector
    // and the caller's comparison sees it.
    rows.resize(size);
    return rows;
}

// Adapts a flat, row-major pixel vector to writePng's row callback: row y starts at index y *
// width, computed in size_t. By default the resolution is 3780 pixels per metre.
std::vector<std::uint8_t> write(const std::vector<std::uint32_t>& pixels, int width, int height, int ppm = 3780) {
    return writePng(
        width, height, [&](std::int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * width; }, ppm);
}

TEST(PngWriter, HeaderResolutionAndUnfilteredRows) {
    const std::vector<std::uint32_t> pixels = {0xFF0000,   0x00FF00, 0x0000FF,   // top row
                                               0xFF123456, 0xFFFFFF, 0x000000};  // the high byte is ignored
    const std::vector<Chunk> chunks = chunksOf(write(pixels, 3, 2));
    // At least IHDR, pHYs, one IDAT and IEND.
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks[1].type, "pHYs");
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());
    const std::vector<std::uint8_t>& header = chunks.front().data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(beU32(header, 0), 3u);
    EXPECT_EQ(beU32(header, 4), 2u);
    // Bit depth 8, colour type 2 (RGB truecolour), and no special compression, filter method or
    // interlacing.
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()), (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
    const std::vector<std::uint8_t>& physical = chunks[1].data;
    ASSERT_EQ(physical.size(), 9u);
    EXPECT_EQ(beU32(physical, 0), 3780u);
    EXPECT_EQ(beU32(physical, 4), 3780u);
    // A unit specifier of 1 says the pixels-per-unit values are per metre.
    EXPECT_EQ(physical[8], 1) << "metres";
    // Each row is one filter byte of 0 (no filter) plus 3 × 3 colour bytes, so 10 bytes a row and
    // 20 in all. 0xFF123456 keeps only 12 34 56.
    EXPECT_EQ(inflatedRows(chunks, 2 * 10),
              (std::vector<std::uint8_t>{0, 0xFF, 0,    0,    0,    0xFF, 0,    0, 0, 0xFF,  //
                                         0, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
}

TEST(PngWriter, ImageLargerThanOneDataChunkReadsBackWhole) {
    // Noise does not compress: its data needs several IDAT chunks.
    const int width = 300, height = 200;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::uint32_t state = 12345;
    // A fixed linear congruential sequence whose top 24 state bits become each pixel, so every run
    // writes the same noise.
    for (std::uint32_t& p : pixels) p = (state = state * 1103515245u + 12345u) >> 8;
    const std::vector<Chunk> chunks = chunksOf(write(pixels, width, height));
    int dataChunks = 0;
    for (const Chunk& c : chunks) dataChunks += c.type == "IDAT";
    EXPECT_GT(dataChunks, 1);
    // 1 filter byte + 3 × 300 = 901 bytes a row, 180200 bytes for the 200 rows.
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    const std::vector<std::uint8_t> rows = inflatedRows(chunks, rowBytes * height);
    ASSERT_EQ(rows.size(), rowBytes * height);
    // Spot-checks every 37th row and 41st column rather than all 60000 pixels.
    for (int y = 0; y < height; y += 37) {
        for (int x = 0; x < width; x += 41) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            const std::uint8_t* q = rows.data() + y * rowBytes + 1 + 3 * x;
            EXPECT_EQ((q[0] << 16) | (q[1] << 8) | q[2], static_cast<int>(p & 0xFFFFFF)) << x << "," << y;
        }
        // Each sampled row must start with filter type 0.
        EXPECT_EQ(rows[y * rowBytes], 0) << "filter of row " << y;
    }
}

TEST(PngWriter, NothingForAnEmptyImageAndNoResolutionWithoutOne) {
    // A zero width or a zero height gives no bytes at all.
    EXPECT_TRUE(writePng(0, 5, [](std::int32_t) { return nullptr; }).empty());
    EXPECT_TRUE(writePng(5, 0, [](std::int32_t) { return nullptr; }).empty());
    // With a resolution of 0 the output carries no pHYs chunk.
    const std::vector<Chunk> chunks = chunksOf(write({0x808080}, 1, 1, 0));
    for (const Chunk& c : chunks) EXPECT_NE(c.type, "pHYs");
}

}  // namespace
}  // namespace kelvaro
