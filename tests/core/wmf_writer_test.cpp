// WMF files: placeable header, metafile header, record layout, object slots, CP932 texts, clamping.
#include "output/wmf_writer.h"

#include <gtest/gtest.h>

#include "document/text_encoding.h"

namespace kelvaro {
namespace {

// u16At reads little-endian at a byte offset. i16At takes the same bits as signed. u32At joins two
// 16-bit halves with the low half first.
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int16_t i16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(u16At(b, at));
}
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16At(b, at) | (static_cast<std::uint32_t>(u16At(b, at + 2)) << 16);
}

// The size is in 16-bit words and includes the 6-byte record header, so the next record starts
// 2*words bytes on.
struct Rec {
    std::uint16_t function;
    std::size_t offset;  // of the record; parameters start 6 bytes later
    std::uint32_t words;
};

// Records follow both headers. Bytes 0 to 3 of each give its size in words and bytes 4 and 5 its
// function. A size under 3 words or one running past the end fails the test. The walk stops at
// EOF, and the sizes must add up to the file length exactly.
std::vector<Rec> records(const std::vector<std::uint8_t>& b) {
    std::vector<Rec> out;
    std::size_t at = kWmfPlaceableSize + kWmfHeaderSize;
    while (at + 6 <= b.size()) {
        Rec r{u16At(b, at + 4), at, u32At(b, at)};
        if (r.words < 3 || at + 2 * r.words > b.size()) {
            ADD_FAILURE() << "record runs past the end at " << at;
            break;
        }
        out.push_back(r);
        at += 2 * r.words;
        if (r.function == kWmfEof) break;
    }
    EXPECT_EQ(at, b.size()) << "record sizes must sum to the file size";
    return out;
}

std::vector<Rec> ofFunction(const std::vector<Rec>& all, std::uint16_t f) {
    std::vector<Rec> out;
    for (const Rec& r : all)
        if (r.function == f) out.push_back(r);
    return out;
}

// Map mode 8 with a 6600 x 3440 twip window on a 440 x 229 viewport, over the given reference
// device.
DrawingSurface pageSurface() {
    // 6600 x 3440 twips, the frame as the pass computes it (x 0.995, x 0.993).
    DrawingSurface s(11580, 6025);
    s.setReferenceDevice(1920, 1080, 508, 286);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 440, 229);
    s.setWindowArea(0, 0, 6600, 3440);
    return s;
}

// The placeable header holds the key, a bounding box from (0, 0) to the extents passed (6565,
// 3416), 1440 units per inch, and a checksum at offset 20.
TEST(WmfWriterLayout, PlaceableAndMetafileHeaders) {
    DrawingSurface s = pageSurface();
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.rectangle(0, 0, 6600, 3440);
    s.selectObject(s.createPen(PenStyle::Solid, 1, 0));
    s.moveTo(1200, 200);
    s.lineTo(5400, 200);
    s.lineTo(5400, 2940);
    WmfResult r = writeWmf(*s.close(), 6565, 3416);
    const std::vector<std::uint8_t>& b = r.bytes;
    EXPECT_FALSE(r.clamped);
    ASSERT_GT(b.size(), kWmfPlaceableSize + kWmfHeaderSize);
    EXPECT_EQ(u32At(b, 0), kWmfPlaceableKey);
    EXPECT_EQ(i16At(b, 6), 0);
    EXPECT_EQ(i16At(b, 8), 0);
    EXPECT_EQ(i16At(b, 10), 6565);
    EXPECT_EQ(i16At(b, 12), 3416);
    EXPECT_EQ(u16At(b, 14), 1440);
    // The checksum is the XOR of the first ten 16-bit words, bytes 0 to 19.
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) checksum ^= u16At(b, 2 * i);
    EXPECT_EQ(u16At(b, 20), checksum);
    // META_HEADER
    EXPECT_EQ(u16At(b, 22), 1);
    // The metafile header is 9 words long, with version 0x0300. The size at offset 28 counts words
    // after the placeable header, hence *2 + kWmfPlaceableSize. Offset 34 holds the largest record
    // size.
    EXPECT_EQ(u16At(b, 24), 9);
    EXPECT_EQ(u16At(b, 26), 0x0300);
    EXPECT_EQ(u32At(b, 28) * 2 + kWmfPlaceableSize, b.size());
    std::vector<Rec> all = records(b);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().function, kWmfEof);
    EXPECT_EQ(all.back().words, 3u);
    std::uint32_t maxWords = 0;
    for (const Rec& rec : all) maxWords = std::max(maxWords, rec.words);
    EXPECT_EQ(u32At(b, 34), maxWords);
    // Mapping: MM_ANISOTROPIC, window (0, 0) extent (6565, 3416) in twips; y before x.
    ASSERT_GE(all.size(), 3u);
    // The first record sets the map mode and the third the window extent. Parameters are stored
    // last-first, so y comes before x.
    EXPECT_EQ(all[0].function, kWmfSetMapMode);
    EXPECT_EQ(u16At(b, all[0].offset + 6), 8);
    EXPECT_EQ(all[2].function, kWmfSetWindowExt);
    EXPECT_EQ(i16At(b, all[2].offset + 6), 3416);
    EXPECT_EQ(i16At(b, all[2].offset + 8), 6565);
    // The drawing keeps its twips: the frame line from (1200, 200).
    std::vector<Rec> moves = ofFunction(all, kWmfMoveTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(i16At(b, moves[0].offset + 6), 200);
    EXPECT_EQ(i16At(b, moves[0].offset + 8), 1200);
    std::vector<Rec> lines = ofFunction(all, kWmfLineTo);
    ASSERT_EQ(lines.size(), 2u);
    // LineTo stores y before x: the second line ends at (5400, 2940).
    EXPECT_EQ(i16At(b, lines[1].offset + 6), 2940) << "y before x";
    EXPECT_EQ(i16At(b, lines[1].offset + 8), 5400);
    std::vector<Rec> rects = ofFunction(all, kWmfRectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(i16At(b, rects[0].offset + 6), 3440) << "bottom, right, top, left";
    EXPECT_EQ(i16At(b, rects[0].offset + 8), 6600);
}

// Each pen is made, selected, used, deselected and deleted in turn. The checks follow which slot
// index each select and delete record uses.
TEST(WmfWriterObjects, CreatedObjectsTakeTheLowestFreeSlot) {
    DrawingSurface s = pageSurface();
    s.selectObject(s.stockObject(StockObject::NullPen));  // no stock objects in WMF: a pen is created
    s.rectangle(0, 0, 100, 100);
    for (int i = 0; i < 5; ++i) {
        ObjectHandle pen = s.createPen(PenStyle::Dash, 0, rgbColor(255, 40 * i, 0));
        ObjectHandle old = s.selectObject(pen);
        s.moveTo(0, 0);
        s.lineTo(100, 100);
        s.selectObject(old);
        s.deleteObject(pen);
    }
    WmfResult r = writeWmf(*s.close(), 6565, 3416);
    const std::vector<std::uint8_t>& b = r.bytes;
    std::vector<Rec> all = records(b);
    std::vector<std::uint16_t> selected, deleted;
    for (const Rec& rec : ofFunction(all, kWmfSelectObject)) selected.push_back(u16At(b, rec.offset + 6));
    for (const Rec& rec : ofFunction(all, kWmfDeleteObject)) deleted.push_back(u16At(b, rec.offset + 6));
    // The null pen takes slot 0 and the rectangle's white brush slot 1; four pens stay alive, so
    // the fourth dashed pen pushes out the null pen and the fifth takes its slot 0.
    EXPECT_EQ(selected, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(deleted, (std::vector<std::uint16_t>{0, 2}));
    // Offset 10 of the metafile header is the number of object slots, 6 here: slots 0 to 5.
    EXPECT_EQ(u16At(b, 22 + 10), 6) << "mtNoObjects";
    std::vector<Rec> pens = ofFunction(all, kWmfCreatePenIndirect);
    // Six pens are made: the null pen and the five dashed ones. In a pen record the style is at
    // parameter offset 0, the width at 2 and the color at 6 (record offset 12).
    ASSERT_EQ(pens.size(), 6u);
    EXPECT_EQ(pens[0].words, 8u);
    EXPECT_EQ(u16At(b, pens[0].offset + 6), 5) << "PS_NULL";
    EXPECT_EQ(u16At(b, pens[1].offset + 6), 1) << "PS_DASH";
    // The first dashed pen has green 40*0 = 0 and the fifth green 40*4 = 160.
    EXPECT_EQ(u32At(b, pens[1].offset + 12), rgbColor(255, 0, 0));
    EXPECT_EQ(u32At(b, pens[5].offset + 12), rgbColor(255, 160, 0));
}

// In the font record, height sits at parameter offset 0, escapement at 4, charset at byte 13 and
// the face name from byte 18. Text is drawn on an opaque background (mode 2) of white.
TEST(WmfWriterText, FontAndTextInCp932OnAnOpaqueBackground) {
    DrawingSurface s = pageSurface();
    LogFont lf;
    lf.height = -180;
    lf.escapement = 900;
    lf.faceName = "ＭＳ Ｐゴシック";
    lf.charSet = 128;
    s.selectObject(s.createFont(lf));
    s.textOut(400, 3000, "電圧 V");
    WmfResult r = writeWmf(*s.close(), 6565, 3416);
    const std::vector<std::uint8_t>& b = r.bytes;
    std::vector<Rec> all = records(b);
    std::vector<Rec> fonts = ofFunction(all, kWmfCreateFontIndirect);
    ASSERT_EQ(fonts.size(), 1u);
    std::size_t f = fonts[0].offset + 6;
    EXPECT_EQ(i16At(b, f), -180);
    EXPECT_EQ(i16At(b, f + 4), 900);
    EXPECT_EQ(b[f + 13], 128);
    std::string face(reinterpret_cast<const char*>(&b[f + 18]));
    EXPECT_EQ(face, "MS PGothic") << "the family's English name, readable as ASCII";
    for (std::uint16_t fn : {kWmfSetBkMode, kWmfSetBkColor, kWmfSetTextColor})
        EXPECT_EQ(ofFunction(all, fn).size(), 1u);
    EXPECT_EQ(u16At(b, ofFunction(all, kWmfSetBkMode)[0].offset + 6), 2);
    EXPECT_EQ(u32At(b, ofFunction(all, kWmfSetBkColor)[0].offset + 6), 0xFFFFFFu);
    std::vector<Rec> texts = ofFunction(all, kWmfTextOut);
    ASSERT_EQ(texts.size(), 1u);
    std::size_t t = texts[0].offset + 6;
    std::string expected = utf8ToCp932("電圧 V");
    // The text record gives the count of CP932 bytes, then the bytes, then the position.
    ASSERT_EQ(u16At(b, t), expected.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[t + 2]), expected.size()), expected);
    // The bytes are padded to an even length, so a string of n bytes takes (n+1)/2*2 bytes: 5
    // gives 6, 6 stays 6. y then x follow.
    std::size_t after = t + 2 + (expected.size() + 1) / 2 * 2;
    EXPECT_EQ(i16At(b, after), 3000);
    EXPECT_EQ(i16At(b, after + 2), 400);
}

// 40000 is above 32767 and -50000 below -32768, so both are clamped to those limits. The writer
// reports this through clamped and a warning text.
TEST(WmfWriterRange, CoordinatesBeyond16BitsAreClampedAndReported) {
    DrawingSurface s = pageSurface();
    s.moveTo(0, 0);
    s.lineTo(40000, -50000);
    WmfResult r = writeWmf(*s.close(), 6565, 3416);
    EXPECT_TRUE(r.clamped);
    EXPECT_FALSE(r.warning.empty());
    std::vector<Rec> lines = ofFunction(records(r.bytes), kWmfLineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(i16At(r.bytes, lines[0].offset + 6), -32768);
    EXPECT_EQ(i16At(r.bytes, lines[0].offset + 8), 32767);
}

// Its window, 3300 x 1720, is half the page's 6600 x 3440, and its coordinates come out doubled at
// the page's extents.
TEST(WmfWriterRange, ScaledRecordingMapsItsFrameOntoTheExtents) {
    // A canvas recording at zoom 0.5: its frame covers half the twips of the extents.
    DrawingSurface s(5790, 3012);
    s.setReferenceDevice(1920, 1080, 508, 286);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 220, 115);
    s.setWindowArea(0, 0, 3300, 1720);
    s.moveTo(1000, 500);
    s.lineTo(2000, 500);
    WmfResult r = writeWmf(*s.close(), 6565, 3416);
    std::vector<Rec> lines = ofFunction(records(r.bytes), kWmfLineTo);
    ASSERT_EQ(lines.size(), 1u);
    // (2000, 500) must land within 8 twips of (4000, 1000), leaving room for rounding.
    EXPECT_NEAR(i16At(r.bytes, lines[0].offset + 8), 4000, 8);
    EXPECT_NEAR(i16At(r.bytes, lines[0].offset + 6), 1000, 8);
}

}  // namespace
}  // namespace kelvaro
