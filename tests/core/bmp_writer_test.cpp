// BMP files and the picture conversions around them.
#include "output/bmp_writer.h"

#include <gtest/gtest.h>

#include "output/picture_conversion.h"

namespace kelvaro {
namespace {

// Checks the bytes writeBmp produces for a small raster, the rasters it refuses, and the picture
// conversions beside it: metafile extents, bitmap size, and the choice of file format from a name
// and a filter index. Header fields are read back as little-endian 32-bit words by u32At, so each
// expectation names a field's byte offset in the BMP layout.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(BmpWriter, HeadersRowsAndPadding) {
    Raster r;
    r.width = 3;
    r.height = 2;
    // Pixels are 0xRRGGBB values listed top row first.
    r.pixels = {0xFF0000, 0x00FF00, 0x0000FF,   // top row
                0x123456, 0xFFFFFF, 0x000000};  // bottom row
    std::vector<std::uint8_t> b = writeBmp(r);
    const std::size_t stride = 12;  // 9 bytes of pixels padded to 4
    // kBmpHeadersSize covers both headers; the data adds one padded stride per row.
    ASSERT_EQ(b.size(), kBmpHeadersSize + 2 * stride);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // Offset 2 holds the whole file size, offset 10 where the pixel data starts.
    EXPECT_EQ(u32At(b, 2), b.size());
    EXPECT_EQ(u32At(b, 10), kBmpHeadersSize);
    // 40 is the BITMAPINFOHEADER size, followed by width and height.
    EXPECT_EQ(u32At(b, 14), 40u);
    EXPECT_EQ(u32At(b, 18), 3u);
    EXPECT_EQ(u32At(b, 22), 2u) << "positive height: bottom-up";
    // One plane, 24 bits per pixel, no compression, and 2 × 12 = 24 bytes of image data.
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    EXPECT_EQ(u32At(b, 30), 0u);
    EXPECT_EQ(u32At(b, 34), 2 * stride);
    // Offset 38 is the horizontal resolution in pixels per metre.
    EXPECT_EQ(u32At(b, 38), 3780u);
    // The bottom row first, each pixel blue, green, red.
    const std::uint8_t* p = b.data() + kBmpHeadersSize;
    // The bottom row is stored first, so 0x123456 leads as 56 34 12, and the three bytes after its
    // pixels are zero padding.
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), (std::vector<std::uint8_t>{0x56, 0x34, 0x12}));
    EXPECT_EQ(std::vector<std::uint8_t>(p + 9, p + 12), (std::vector<std::uint8_t>{0, 0, 0}));
    p += stride;
    // The top row follows one stride later: 0xFF0000 is stored as 00 00 FF and 0x0000FF as FF 00
    // 00.
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), (std::vector<std::uint8_t>{0, 0, 0xFF}));
    EXPECT_EQ(std::vector<std::uint8_t>(p + 6, p + 9), (std::vector<std::uint8_t>{0xFF, 0, 0}));
}

TEST(BmpWriter, RejectsRastersThatCannotBeWritten) {
    Raster empty;
    EXPECT_TRUE(writeBmp(empty).empty());
    Raster mismatched;
    mismatched.width = 4;
    mismatched.height = 4;
    // A 4 × 4 raster needs 16 pixels; 15 makes it inconsistent.
    mismatched.pixels.resize(15);
    EXPECT_TRUE(writeBmp(mismatched).empty());
    Raster huge;
    huge.width = 1 << 20;
    huge.height = 1 << 12;  // pixels not allocated: the size check comes first
    // 2^20 × 2^12 = 2^32 pixels, refused on the dimensions alone.
    EXPECT_TRUE(writeBmp(huge).empty());
}

TEST(PictureConversion, ClassicMetafileExtentsAndBitmapSize) {
    auto rec = std::make_shared<Recording>();
    rec->frameRightHmm = 11580;
    rec->frameBottomHmm = 6025;
    // Only the frame's right and bottom are set on an otherwise empty recording.
    std::optional<Picture> enh = pictureFromRecording(rec);
    ASSERT_TRUE(enh);
    std::optional<Picture> classic = toClassicMetafile(*enh);
    ASSERT_TRUE(classic);
    EXPECT_EQ(classic->kind, PictureKind::Metafile);
    EXPECT_EQ(classic->xExt, 6565);  // 11580 x 0.5669292 = 6565.04
    EXPECT_EQ(classic->yExt, 3416);  // 6025 x 0.5669292 = 3415.75
    EXPECT_FALSE(toClassicMetafile(*classic)) << "only an enhanced metafile converts";
    PixelSize size = bitmapSize(*enh);
    EXPECT_EQ(size.width, 438);   // 6565.04 / 15 = 437.67
    EXPECT_EQ(size.height, 228);  // 3415.75 / 15 = 227.72
    Picture bitmap;
    bitmap.kind = PictureKind::Bitmap;
    // bitmapSize gives 0 for a picture that is already a bitmap.
    EXPECT_EQ(bitmapSize(bitmap).width, 0);
}

TEST(PictureConversion, FileFormatByNameThenByFilter) {
    struct Case {
        const char* name;
        int filter;
        OutputKind format;
        const char* file;
    } cases[] = {
        {"chart.EMF", 2, OutputKind::Emf, "chart.EMF"},
        {"chart", 3, OutputKind::Bmp, "chart.bmp"},
        {"a.wmf", 1, OutputKind::Wmf, "a.wmf"},
        {"a.Bmp", 0, OutputKind::Bmp, "a.Bmp"},
        {"a.txt", 2, OutputKind::Wmf, "a.txt.wmf"},
        {"a.txt", 7, OutputKind::None, "a.txt"},
        {"a.txt", 0, OutputKind::None, "a.txt"},
        {"a.png", 2, OutputKind::Png, "a.png"},
        {"a.SVG", 1, OutputKind::Svg, "a.SVG"},
        {"chart", 4, OutputKind::Png, "chart.png"},
        {"chart", 5, OutputKind::Svg, "chart.svg"},
        {"chart", 6, OutputKind::Pdf, "chart.pdf"},
        {"chart.pdf.emf", 6, OutputKind::Emf, "chart.pdf.emf"},
        {"emf", 1, OutputKind::Emf, "emf.emf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A known extension in the name wins in any case (EMF, Bmp, SVG) and the name is kept;
        // otherwise the filter index picks the format and its lowercase extension is appended.
        // Only the last extension counts, so "chart.pdf.emf" is Emf, a bare "emf" is no extension,
        // and filter 0 or 7 with an unknown name gives None and leaves the name as it was.
        ImageFileChoice choice = chooseImageFileFormat(c.name, c.filter);
        EXPECT_EQ(choice.format, c.format);
        EXPECT_EQ(choice.fileName, c.file);
    }
}

}  // namespace
}  // namespace kelvaro
