// EMF files: header fields, record layout, object-table slots and the records of each operation.
#include "output/emf_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "render/text_measurer.h"

namespace kelvaro {
namespace {

// EMF stores values little-endian; the top byte is widened to 32 bits before the shift by 24, so
// the shift never works on a signed int.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// The same four bytes are read as a signed value, because bounds and coordinates can be negative,
// such as the -1 of empty bounds.
std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(u32At(b, at));
}
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// One record found by the walk: its type, its byte offset in the file and its declared size.
struct Rec {
    std::uint32_t type;
    std::size_t offset;
    std::uint32_t size;
};

// Walks the records; fails the test when a size is not a multiple of 4 or runs past the end.
std::vector<Rec> records(const std::vector<std::uint8_t>& b) {
    std::vector<Rec> out;
    std::size_t at = 0;
    // Each record starts with its type and its size, 8 bytes in all, so the loop stops once fewer
    // than 8 bytes remain.
    while (at + 8 <= b.size()) {
        Rec r{u32At(b, at), at, u32At(b, at + 4)};
        EXPECT_EQ(r.size % 4, 0u) << "record " << r.type << " at " << at;
        EXPECT_GE(r.size, 8u);
        // A size under 8 could leave the walk stuck in place, and one past the end would read
        // outside the buffer, so either ends the walk.
        if (r.size < 8 || at + r.size > b.size()) {
            ADD_FAILURE() << "record runs past the end at " << at;
            break;
        }
        out.push_back(r);
        at += r.size;
    }
    EXPECT_EQ(at, b.size()) << "record sizes must sum to the file size";
    return out;
}

std::vector<Rec> ofType(const std::vector<Rec>& all, std::uint32_t type) {
    std::vector<Rec> out;
    for (const Rec& r : all)
        if (r.type == type) out.push_back(r);
    return out;
}

// A page of 6000 x 3000 twips recorded as the render pass does.
DrawingSurface pageSurface() {
    // The frame 10531 x 5254 reappears in the header's frame field, which EMF gives in hundredths
    // of a millimeter; the reference device is 1920 x 1080 pixels and 508 x 286 mm.
    DrawingSurface s(10531, 5254);
    s.setReferenceDevice(1920, 1080, 508, 286);
    // Map mode 8 is GDI's anisotropic mode, so the window of 6000 x 3000 units is stretched onto
    // the viewport of 400 x 200 pixels.
    s.setMapMode(8);
    s.setViewportArea(0, 0, 400, 200);
    s.setWindowArea(0, 0, 6000, 3000);
    return s;
}

TEST(EmfWriterLayout, HeaderDescribesTheFile) {
    DrawingSurface s = pageSurface();
    // With the null pen there is no outline, so the bounds are the page alone: 6000 x 3000 units
    // map to 400 x 200 pixels, which is 0..399 and 0..199 inclusive.
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.rectangle(0, 0, 6000, 3000);
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    ASSERT_GE(b.size(), kEmfHeaderSize);
    std::vector<Rec> all = records(b);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.front().type, kEmrHeader);
    EXPECT_EQ(all.back().type, kEmrEof);
    EXPECT_EQ(all.back().size, 20u);
    // The header keeps the signature at 40, the version at 44, the file size in bytes at 48 and
    // the record count at 52.
    EXPECT_EQ(u32At(b, 40), 0x464D4520u);
    EXPECT_EQ(u32At(b, 44), 0x00010000u);
    EXPECT_EQ(u32At(b, 48), b.size());
    EXPECT_EQ(u32At(b, 52), all.size());
    // Bounds: the white page, inclusive, in reference pixels; frame as the pass set it.
    EXPECT_EQ(i32At(b, 8), 0);
    EXPECT_EQ(i32At(b, 12), 0);
    EXPECT_EQ(i32At(b, 16), 399);
    EXPECT_EQ(i32At(b, 20), 199);
    EXPECT_EQ(i32At(b, 24), 0);
    EXPECT_EQ(i32At(b, 28), 0);
    EXPECT_EQ(i32At(b, 32), 10531);
    EXPECT_EQ(i32At(b, 36), 5254);
    EXPECT_EQ(u16At(b, 56), 1) << "no object created: only the table's own slot";
    // The device size in pixels and in millimeters comes from setReferenceDevice; offset 100
    // repeats the millimeters in micrometers, 508 x 1000.
    EXPECT_EQ(i32At(b, 72), 1920);
    EXPECT_EQ(i32At(b, 76), 1080);
    EXPECT_EQ(i32At(b, 80), 508);
    EXPECT_EQ(i32At(b, 84), 286);
    EXPECT_EQ(i32At(b, 100), 508000);
    // Description: UTF-16 "Kelvaro\0Graph\0\0".
    std::uint32_t chars = u32At(b, 60), offset = u32At(b, 64);
    // 15 UTF-16 units: "Kelvaro" and "Graph", each with its terminator, plus one final terminator,
    // 8 + 6 + 1.
    ASSERT_EQ(chars, 15u);
    std::u16string desc;
    for (std::uint32_t i = 0; i < chars; ++i) desc += static_cast<char16_t>(u16At(b, offset + 2 * i));
    EXPECT_EQ(desc, std::u16string(u"Kelvaro\0Graph\0\0", 15));
    // The 30 bytes of description, padded to 32, end the header record, so the description sits
    // last in it.
    EXPECT_EQ(all.front().size, offset + 32u);
}

TEST(EmfWriterLayout, MappingRecordsFollowTheRecording) {
    DrawingSurface s = pageSurface();
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    std::vector<Rec> all = records(b);
    // The mapping within a saved state of the player's device context, restored at the end.
    ASSERT_EQ(all.size(), 9u);
    // With nothing drawn, the nine records are the header, these seven and EOF.
    const std::uint32_t expected[] = {kEmrSaveDc,           kEmrSetMapMode,     kEmrSetViewportOrgEx,
                                      kEmrSetViewportExtEx, kEmrSetWindowOrgEx, kEmrSetWindowExtEx,
                                      kEmrRestoreDc};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(all[1 + i].type, expected[i]);
    // all[2] is SetMapMode carrying 8, all[4] the viewport extent starting with 400 and all[6] the
    // window extent 6000 x 3000; each value follows the record's 8-byte head.
    EXPECT_EQ(u32At(b, all[2].offset + 8), 8u);
    EXPECT_EQ(i32At(b, all[4].offset + 8), 400);
    EXPECT_EQ(i32At(b, all[6].offset + 8), 6000);
    EXPECT_EQ(i32At(b, all[6].offset + 12), 3000);
    EXPECT_EQ(i32At(b, all[7].offset + 8), -1) << "the state saved last";
    EXPECT_EQ(i32At(b, 8), 0);
    EXPECT_EQ(i32At(b, 16), -1) << "nothing drawn: empty bounds";
    EXPECT_EQ(i32At(b, 20), -1);
}

// A line drawn in a pen created for it and deleted after it, as the series draw.
void lineInOwnPen(DrawingSurface& s, std::int32_t width, ColorRef color) {
    ObjectHandle pen = s.createPen(PenStyle::Solid, width, color);
    // The old pen is selected back before the delete, since the surface refuses to delete a
    // selected object.
    ObjectHandle old = s.selectObject(pen);
    s.moveTo(0, 0);
    s.lineTo(100, 100);
    s.selectObject(old);
    s.deleteObject(pen);
}

TEST(EmfWriterObjects, RecentPensStayAliveAndFreedSlotsAreReused) {
    DrawingSurface s = pageSurface();
    // Six pens in turn, then the fourth again: four stay alive, so the fifth and sixth push out
    // the oldest, and the sixth takes the slot the first one freed.
    std::vector<ColorRef> colors;
    // Red levels 0, 40, ..., 200 make six distinct pens, and the seventh pass repeats the fourth
    // one's color.
    for (int i = 0; i < 6; ++i) colors.push_back(rgbColor(40 * i, 0, 0));
    colors.push_back(colors[3]);
    for (ColorRef c : colors) lineInOwnPen(s, 30, c);
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    std::vector<Rec> all = records(b);
    // Wider pens are geometric pens of the same width.
    std::vector<Rec> creates = ofType(all, kEmrExtCreatePen);
    // No plain CreatePen appears. Each width-30 pen is an extended pen of 52 bytes, with the slot
    // at +8, the style at +28, the width at +32 and the color at +40.
    EXPECT_TRUE(ofType(all, kEmrCreatePen).empty());
    std::vector<std::uint32_t> slots;
    for (const Rec& r : creates) {
        EXPECT_EQ(r.size, 52u);
        slots.push_back(u32At(b, r.offset + 8));
        EXPECT_EQ(u32At(b, r.offset + 28), kEmfGeometricPenStyle);
        EXPECT_EQ(i32At(b, r.offset + 32), 30) << "pen width";
    }
    // Pens one to four fill slots 1..4. The fifth gets slot 5 and pushes out slot 1, and the sixth
    // reuses slot 1 and pushes out slot 2.
    EXPECT_EQ(slots, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(u32At(b, creates[1].offset + 40), rgbColor(40, 0, 0));
    EXPECT_EQ(u16At(b, 56), 6) << "the table's own slot and five objects";
    std::vector<std::uint32_t> selected, deleted;
    for (const Rec& r : ofType(all, kEmrSelectObject)) selected.push_back(u32At(b, r.offset + 8));
    for (const Rec& r : ofType(all, kEmrDeleteObject)) deleted.push_back(u32At(b, r.offset + 8));
    // The repeated fourth color finds its pen still alive in slot 4 and is only selected again,
    // with no new create; the returns to the old pen between lines add no select records.
    EXPECT_EQ(selected, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 1, 4}));
    // Deleted when pushed out, and the rest at the end once the player's own pen is back.
    ASSERT_EQ(deleted.size(), 6u);
    EXPECT_LT(ofType(all, kEmrRestoreDc).at(0).offset, ofType(all, kEmrDeleteObject).at(2).offset);
    // The two deletes before the end free slots 1 and 2, in the order they were pushed out.
    EXPECT_EQ(deleted[0], 1u);
    EXPECT_EQ(deleted[1], 2u);
}

TEST(EmfWriterObjects, RepeatedIdenticalPensAreWrittenOnce) {
    DrawingSurface s = pageSurface();
    // Each pass creates, selects and deletes a pen of the same style, width and color, so one
    // written pen serves all hundred lines.
    for (int i = 0; i < 100; ++i) {
        ObjectHandle pen = s.createPen(PenStyle::Dot, 1, rgbColor(0, 0, 255));
        ObjectHandle old = s.selectObject(pen);
        s.moveTo(i * 10, 0);
        s.lineTo(i * 10, 500);
        s.selectObject(old);
        s.deleteObject(pen);
    }
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    std::vector<Rec> all = records(b);
    ASSERT_EQ(ofType(all, kEmrCreatePen).size(), 1u);
    // CreatePen holds the slot at +8 and the style at +12; style 2 is the dotted style.
    EXPECT_EQ(u32At(b, ofType(all, kEmrCreatePen)[0].offset + 12), 2u) << "PS_DOT";
    // Each moveTo starts a fresh line, so the hundred LineTo records stay separate and do not
    // merge into a polyline.
    EXPECT_EQ(ofType(all, kEmrLineTo).size(), 100u);
    EXPECT_EQ(ofType(all, kEmrMoveToEx).size(), 99u) << "the first line starts where a fresh device context stands";
}

TEST(EmfWriterObjects, ThinPensAreCreatedBeforeTheMappingAndStayAlive) {
    DrawingSurface s = pageSurface();
    // Six thin pens in turn, then the first again: created once each, before the mapping (in the
    // player's own, where readers that scale a thin pen by its mapping see one pixel), never
    // pushed out.
    for (int i = 0; i < 7; ++i) lineInOwnPen(s, i % 2, rgbColor(0, 0, 40 * (i % 6) + 40));
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    std::vector<Rec> all = records(b);
    std::vector<Rec> creates = ofType(all, kEmrCreatePen);
    ASSERT_EQ(creates.size(), 6u);
    for (std::size_t i = 0; i < creates.size(); ++i) {
        // The creates fill records 1..6 right after the header, taking slots 1..6 in turn, each
        // with a width of zero at +16.
        EXPECT_EQ(all[1 + i].type, kEmrCreatePen);
        EXPECT_EQ(u32At(b, creates[i].offset + 8), i + 1) << "slot";
        EXPECT_EQ(i32At(b, creates[i].offset + 16), 0) << "widths 0 and 1: one pixel";
    }
    // The saved state and the mapping begin only after every thin pen has been created.
    EXPECT_EQ(all[7].type, kEmrSaveDc);
    std::vector<std::uint32_t> selected;
    for (const Rec& r : ofType(all, kEmrSelectObject)) selected.push_back(u32At(b, r.offset + 8));
    // The seventh pass finds the first pen still alive in slot 1 and only selects it.
    EXPECT_EQ(selected, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(ofType(all, kEmrDeleteObject).size(), 6u) << "all at the end";
}

TEST(EmfWriterObjects, StockObjectsAreSelectedByTheirIds) {
    DrawingSurface s = pageSurface();
    // Stock objects are written by their stock ids rather than by table slots, and only the
    // created brush gets a create record.
    s.selectObject(s.stockObject(StockObject::NullPen));
    ObjectHandle brush = s.createSolidBrush(rgbColor(10, 20, 30));
    s.selectObject(brush);
    s.ellipse(0, 0, 100, 100);
    s.selectObject(s.stockObject(StockObject::WhiteBrush));
    ObjectHandle white = s.createPen(PenStyle::Solid, 1, rgbColor(255, 255, 255));
    s.selectObject(white);
    s.rectangle(0, 0, 6000, 200);
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    std::vector<Rec> all = records(b);
    std::vector<std::uint32_t> selected;
    for (const Rec& r : ofType(all, kEmrSelectObject)) selected.push_back(u32At(b, r.offset + 8));
    ASSERT_GE(selected.size(), 4u);
    // Before the rectangle, the pen's select is written ahead of the brush's, though the recording
    // selects the white brush first.
    EXPECT_EQ(selected[0], kEmfStockNullPen);
    EXPECT_EQ(selected[1], 1u);                 // the brush
    EXPECT_EQ(selected[2], kEmfStockWhitePen);  // width 1 is the thinnest line, as width 0
    EXPECT_EQ(selected[3], kEmfStockWhiteBrush);
    std::vector<Rec> brushes = ofType(all, kEmrCreateBrushIndirect);
    ASSERT_EQ(brushes.size(), 1u);
    // CreateBrushIndirect holds the head, the slot, then the style, color and hatch, which puts
    // the color at +16.
    EXPECT_EQ(brushes[0].size, 24u);
    EXPECT_EQ(u32At(b, brushes[0].offset + 16), rgbColor(10, 20, 30));
    // With the null pen the ellipse has no outline, so it stays a single Ellipse record instead of
    // the path an outlined ellipse gets.
    ASSERT_EQ(ofType(all, kEmrEllipse).size(), 1u) << "a fill alone";
    Rec rect = ofType(all, kEmrRectangle).at(0);
    // A Rectangle record is the 8-byte head and a 16-byte box, with the right edge, here 6000, at
    // +16.
    EXPECT_EQ(rect.size, 24u);
    EXPECT_EQ(i32At(b, rect.offset + 16), 6000);
}

TEST(EmfWriterLines, RunsOfLineToBecomeOnePolylineTo) {
    struct Case {
        const char* name;
        std::int32_t scale;
        std::uint32_t type;
        std::uint32_t pointSize;
    };
    // Scale 1 keeps every x within 6000, inside 16 bits; scale 100 reaches 600000 and needs the
    // 32-bit record.
    for (const Case& c : {Case{"16-bit", 1, kEmrPolylineTo16, 4}, Case{"32-bit", 100, kEmrPolylineTo, 8}}) {
        SCOPED_TRACE(c.name);
        DrawingSurface s = pageSurface();
        ObjectHandle pen = s.createPen(PenStyle::Solid, 15, rgbColor(200, 0, 0));
        s.selectObject(pen);
        s.moveTo(0, 0);
        // After moveTo(0, 0) the thousand lineTo calls form one run, with y cycling through
        // multiples of 100 up to 600.
        for (int i = 1; i <= 1000; ++i) s.lineTo(i * 6 * c.scale, (i % 7) * 100);
        FixedPitchMeasurer m;
        std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
        std::vector<Rec> all = records(b);
        std::vector<Rec> lines = ofType(all, c.type);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(ofType(all, kEmrMoveToEx).size(), 0u) << "the device context starts at (0, 0)";
        EXPECT_EQ(u32At(b, lines[0].offset + 24), 1000u);
        // A poly record has 28 bytes of head, bounds and count, then the points at 4 bytes each in
        // 16-bit form and 8 bytes each in 32-bit form.
        EXPECT_EQ(lines[0].size, 28 + 1000 * c.pointSize);
        // The last point is i = 1000: x is 6000 times the scale, and y is (1000 % 7) * 100 = 600.
        std::size_t last = lines[0].offset + 28 + 999 * c.pointSize;
        if (c.pointSize == 4) {
            EXPECT_EQ(static_cast<std::int16_t>(u16At(b, last)), 6000);
            EXPECT_EQ(static_cast<std::int16_t>(u16At(b, last + 2)), 600);
        } else {
            EXPECT_EQ(i32At(b, last), 600000);
            EXPECT_EQ(i32At(b, last + 4), 600);
        }
    }
}

// An outlined ellipse is a closed path of four curves through the midpoints of its box, stroked and
// filled with the current pen and brush.
TEST(EmfWriterShapes, EllipseIsAClosedPathOfFourCurves) {
    struct Case {
        const char* name;
        std::int32_t left, top, right, bottom;
        std::uint32_t type;
        std::uint32_t pointSize;
    };
    // The odd box is 85 x 41 units, so its center falls on a half unit; the third box starts at x
    // = 40000, past the 16-bit limit of 32767.
    const Case cases[] = {{"marker", 1158, 158, 1242, 242, kEmrPolyBezier16, 4},
                          {"odd box", 1000, 2000, 1085, 2041, kEmrPolyBezier16, 4},
                          {"beyond 16 bits", 40000, 100, 40200, 300, kEmrPolyBezier, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface s = pageSurface();
        s.ellipse(c.left, c.top, c.right, c.bottom);
        FixedPitchMeasurer m;
        std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
        std::vector<Rec> all = records(b);
        EXPECT_TRUE(ofType(all, kEmrEllipse).empty());
        // Finds the BeginPath record that opens the ellipse's path.
        std::size_t at = 0;
        while (at < all.size() && all[at].type != kEmrBeginPath) ++at;
        ASSERT_LT(at + 4, all.size());
        EXPECT_EQ(all[at + 1].type, c.type);
        EXPECT_EQ(all[at + 2].type, kEmrCloseFigure);
        EXPECT_EQ(all[at + 3].type, kEmrEndPath);
        EXPECT_EQ(all[at + 4].type, kEmrStrokeAndFillPath);

        const Rec& curves = all[at + 1];
        // 13 points: a start point and three more for each of the four curves, the last one
        // landing back on the start.
        ASSERT_EQ(u32At(b, curves.offset + 24), 13u);
        ASSERT_EQ(curves.size, 28 + 13 * c.pointSize);
        // Reads point i, sign-extending the 16-bit form so that a negative coordinate keeps its
        // sign.
        auto point = [&](std::size_t i) {
            std::size_t p = curves.offset + 28 + i * c.pointSize;
            if (c.pointSize == 4)
                return std::make_pair(static_cast<std::int32_t>(static_cast<std::int16_t>(u16At(b, p))),
                                      static_cast<std::int32_t>(static_cast<std::int16_t>(u16At(b, p + 2))));
            return std::make_pair(i32At(b, p), i32At(b, p + 4));
        };
        const double cx = (c.left + c.right) / 2.0, cy = (c.top + c.bottom) / 2.0;
        const double rx = (c.right - c.left) / 2.0, ry = (c.bottom - c.top) / 2.0;
        EXPECT_EQ(point(0), point(12)) << "closed";
        // The curves start at the middle of the right edge and pass through the bottom, left and
        // top midpoints at points 3, 6 and 9.
        EXPECT_EQ(point(0).first, c.right);
        EXPECT_EQ(point(3).second, c.bottom);
        EXPECT_EQ(point(6).first, c.left);
        EXPECT_EQ(point(9).second, c.top);
        // The odd box's center falls on a half unit, so the rounded coordinate gets 0.5 of slack.
        EXPECT_NEAR(point(0).second, cy, 0.5);
        EXPECT_NEAR(point(3).first, cx, 0.5);
        // Each curve's handles lie on the box's edges, 0.5523 of the radius from the midpoint.
        EXPECT_EQ(point(1).first, c.right);
        EXPECT_NEAR(point(1).second - cy, 0.5523 * ry, 0.5);
        EXPECT_EQ(point(2).second, c.bottom);
        EXPECT_NEAR(point(2).first - cx, 0.5523 * rx, 0.5);
        // The stroke's bounds cover the whole box.
        const Rec& stroke = all[at + 4];
        // Bounds are left, top, right and bottom at +8..+20; the stroke's left and bottom must
        // match the curves' bounds, and the box must have width.
        EXPECT_EQ(i32At(b, stroke.offset + 8), i32At(b, curves.offset + 8));
        EXPECT_EQ(i32At(b, stroke.offset + 20), i32At(b, curves.offset + 20));
        EXPECT_LT(i32At(b, stroke.offset + 8), i32At(b, stroke.offset + 16));
    }
}

TEST(EmfWriterText, ExtTextOutCarriesUtf16TextAdvancesAndOpaqueBackground) {
    DrawingSurface s = pageSurface();
    LogFont lf;
    // A LOGFONT height below zero gives the character height; escapement 900 is in tenths of a
    // degree, which is 90 degrees, and weight 700 is bold.
    lf.height = -180;
    lf.escapement = 900;
    lf.weight = 700;
    lf.charSet = 128;
    lf.faceName = "ＭＳ Ｐゴシック";
    ObjectHandle font = s.createFont(lf);
    ObjectHandle old = s.selectObject(font);
    s.textOut(120, 2500, "軸 A1");
    s.selectObject(old);
    s.deleteObject(font);
    FixedPitchMeasurer m;
    std::vector<std::uint8_t> b = writeEmf(*s.close(), m);
    std::vector<Rec> all = records(b);

    std::vector<Rec> fonts = ofType(all, kEmrExtCreateFontIndirectW);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].size, 332u);
    // The LOGFONTW starts after the head and slot, at +12: height at +0, escapement at +8, weight
    // at +16, the charset byte at +23 and the UTF-16 face name from +28.
    std::size_t lfAt = fonts[0].offset + 12;
    EXPECT_EQ(i32At(b, lfAt), -180);
    EXPECT_EQ(i32At(b, lfAt + 8), 900);
    EXPECT_EQ(i32At(b, lfAt + 16), 700);
    EXPECT_EQ(b[lfAt + 23], 128);
    std::u16string face;
    for (std::size_t i = 0; u16At(b, lfAt + 28 + 2 * i) != 0; ++i)
        face += static_cast<char16_t>(u16At(b, lfAt + 28 + 2 * i));
    EXPECT_EQ(face, u"ＭＳ Ｐゴシック");

    std::map<std::uint32_t, std::uint32_t> state;
    for (std::uint32_t t : {kEmrSetBkMode, kEmrSetBkColor, kEmrSetTextColor}) {
        ASSERT_EQ(ofType(all, t).size(), 1u);
        state[t] = u32At(b, ofType(all, t)[0].offset + 8);
    }
    // Background mode 2 is opaque, with a white background and black text, and each is set only
    // once for the one text.
    EXPECT_EQ(state[kEmrSetBkMode], 2u);
    EXPECT_EQ(state[kEmrSetBkColor], 0xFFFFFFu);
    EXPECT_EQ(state[kEmrSetTextColor], 0u);

    std::vector<Rec> texts = ofType(all, kEmrExtTextOutW);
    ASSERT_EQ(texts.size(), 1u);
    std::size_t t = texts[0].offset;
    // In ExtTextOutW the graphics mode sits at +24, and the text part starts at +36 with the
    // reference point, followed by the count, the string offset and, at +72, the offset of the
    // advances.
    EXPECT_EQ(u32At(b, t + 24), 1u) << "GM_COMPATIBLE";
    EXPECT_EQ(i32At(b, t + 36), 120);
    EXPECT_EQ(i32At(b, t + 40), 2500);
    // Four UTF-16 units: the CJK character, the space, the letter and the digit, though the UTF-8
    // text takes more bytes.
    ASSERT_EQ(u32At(b, t + 44), 4u);
    std::uint32_t offString = u32At(b, t + 48), offDx = u32At(b, t + 72);
    std::u16string text;
    for (int i = 0; i < 4; ++i) text += static_cast<char16_t>(u16At(b, t + offString + 2 * i));
    EXPECT_EQ(text, u"軸 A1");
    EXPECT_EQ(offDx % 4, 0u);
    // The advances, four 4-byte values, end the record, so its size is their offset plus 16.
    EXPECT_EQ(texts[0].size, offDx + 16);
    std::int32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += i32At(b, t + offDx + 4 * i);
    // The advances must add up to the measurer's width for the whole text, so the written text
    // spans the width it was laid out with.
    EXPECT_EQ(sum, static_cast<std::int32_t>(m.measure(lf, "軸 A1").width));
    EXPECT_EQ(i32At(b, t + offDx), 180) << "a full-width character is one em wide in the fixed measurer";
}

}  // namespace
}  // namespace kelvaro
