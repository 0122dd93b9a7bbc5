// Playback of recordings onto a QImage: pens, shapes, texts and the frame mapping.
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <limits>

#include "render/drawing_surface.h"
#include "render/qt/painter_playback.h"
#include "render/qt/qt_font.h"
#include "render/qt/qt_text_measurer.h"

using namespace kelvaro;

namespace {

// A page of 1500 x 1500 twips shown as 100 x 100 pixels: 15 twips per pixel, as on the screen.
DrawingSurface makeSurface(int sizeTwips = 1500) {
    // Both device dimensions are sizeTwips * 100 / 57 in integer arithmetic, so 1500 gives 2631
    // and 3000 gives 5263; only the viewport and window calls below set the pixel mapping.
    DrawingSurface s(sizeTwips * 100 / 57, sizeTwips * 100 / 57);
    s.setMapMode(8);
    // The viewport is sizeTwips / 15 pixels across and the window is sizeTwips units, so
    // coordinate 750 lands on pixel 50 and 757 (50.47) stays inside row 50.
    s.setViewportArea(0, 0, sizeTwips / 15, sizeTwips / 15);
    s.setWindowArea(0, 0, sizeTwips, sizeTwips);
    return s;
}

// The image is filled with the background before playback, so any pixel that differs from it was
// drawn by the recording. The target rectangle covers the whole image, so the frame is stretched
// over all sizePx pixels.
QImage play(const Recording& rec, int sizePx = 100, QRgb background = qRgb(255, 255, 255)) {
    QImage image(sizePx, sizePx, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    playRecording(painter, rec, QRectF(0, 0, sizePx, sizePx));
    // The painter is ended before the image is returned, so all drawing has reached the image and
    // no painter is still active on it.
    painter.end();
    return image;
}

bool isColor(const QImage& image, int x, int y, QRgb color) {
    // Only the low 24 bits are compared, so the alpha byte that RGB32 pixels and qRgb both carry
    // never affects the match.
    return (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
}

// Bounding box of the pixels that differ from the background.
QRect changedArea(const QImage& image, QRgb background) {
    // A default QRect is null, and uniting a null rect with another gives the other, so the first
    // differing pixel starts the box. An image with no change returns a null rect whose height is
    // 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

// QtTest runs each private slot as a test function; a slot ending in _data supplies the rows for
// the slot with the same name without the suffix.
class PainterPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void thickRedLine();
    void penWidthAndStyle_data();
    void penWidthAndStyle();
    void devicePixelSetsTheThinnestLine();
    void filledEllipse();
    void rectangleExcludesRightAndBottom();
    void nullPenAndBrush();
    void textOnWhiteBox();
    void rotatedTextRunsUpward();
    void measurerAgreesWithPlayback();
    void japaneseFaceIsSubstituted();
    void frameMapsOntoTarget();
    void extremeValuesPlayQuietly();
    void alternatingPensKeepTheirColours();
    void markerEllipseOnWholePixels();
};

void PainterPlaybackTest::thickRedLine() {
    DrawingSurface s = makeSurface();
    ObjectHandle pen = s.createPen(PenStyle::Solid, 75, rgbColor(255, 0, 0));  // 5 pixels
    ObjectHandle old = s.selectObject(pen);
    // The line runs from 150 to 1350 units, which is pixels 10 to 90, at y 750 (row 50). A pen
    // five pixels wide centred there covers rows 48 to 52, which the loop checks. Rows 45 and 55
    // and column 5, left of the start, must stay white.
    s.moveTo(150, 750);
    s.lineTo(1350, 750);
    // The old pen is selected again before the created one is deleted, so the deleted pen is never
    // the selected object. Playback must still draw the line in the red it had when it was
    // recorded.
    s.selectObject(old);
    s.deleteObject(pen);
    QImage image = play(*s.close());
    for (int y = 48; y <= 52; ++y)
        QVERIFY2(isColor(image, 50, y, qRgb(255, 0, 0)), qPrintable(QString("row %1").arg(y)));
    QVERIFY(isColor(image, 50, 45, qRgb(255, 255, 255)));
    QVERIFY(isColor(image, 50, 55, qRgb(255, 255, 255)));
    QVERIFY(isColor(image, 5, 50, qRgb(255, 255, 255)));
}

void PainterPlaybackTest::penWidthAndStyle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("expectGaps");
    QTest::addColumn<int>("thickness");
    // Widths 0 and 1 must both give a line one pixel high. Styled thin pens must show gaps, and
    // width 45 (3 pixels) turns a dash into a solid line three rows high.
    QTest::newRow("thin solid") << int(PenStyle::Solid) << 0 << false << 1;
    QTest::newRow("width 1 is thinnest") << int(PenStyle::Solid) << 1 << false << 1;
    QTest::newRow("thin dash") << int(PenStyle::Dash) << 1 << true << 1;
    QTest::newRow("thin dot") << int(PenStyle::Dot) << 0 << true << 1;
    QTest::newRow("thin dash-dot-dot") << int(PenStyle::DashDotDot) << 0 << true << 1;
    QTest::newRow("wide dash is solid") << int(PenStyle::Dash) << 45 << false << 3;
}

void PainterPlaybackTest::penWidthAndStyle() {
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(bool, expectGaps);
    QFETCH(int, thickness);
    DrawingSurface s = makeSurface();
    ObjectHandle pen = s.createPen(static_cast<PenStyle>(style), width, rgbColor(0, 0, 255));
    s.selectObject(pen);
    s.moveTo(0, 757);  // the middle of pixel row 50
    s.lineTo(1500, 757);
    QImage image = play(*s.close());
    int covered = 0;
    // This counts blue pixels in the 80 columns 10 to 89 of row 50. A solid line must fill all 80,
    // and a styled thin line must fall between 21 and 74, so both dashes and gaps are present.
    for (int x = 10; x < 90; ++x) covered += isColor(image, x, 50, qRgb(0, 0, 255)) ? 1 : 0;
    if (expectGaps) {
        QVERIFY2(covered > 20 && covered < 75, qPrintable(QString::number(covered)));
    } else {
        QCOMPARE(covered, 80);
    }
    // The height of the changed area checks the pen thickness over the whole image, so a line
    // spreading into nearby rows fails even when row 50 looks right.
    QRect box = changedArea(image, qRgb(255, 255, 255));
    QCOMPARE(box.height(), thickness);
}

void PainterPlaybackTest::devicePixelSetsTheThinnestLine() {
    // A vector device at three units per pixel of the printer it stands for.
    DrawingSurface s = makeSurface();
    // This line is drawn before any pen is selected, so it uses the surface's starting pen. The
    // thickness loop expects that pen to draw black.
    s.moveTo(0, 750);
    s.lineTo(1500, 750);
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.selectObject(s.stockObject(StockObject::BlackBrush));
    s.rectangle(300, 1200, 600, 1350);  // pixels 20..39 across, 80..89 down: right edge exclusive
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The fourth argument passes a device pixel of 3.0. The thinnest line must then cover three
    // image rows around row 50 instead of one.
    playRecording(painter, *s.close(), QRectF(0, 0, 100, 100), 3.0);
    painter.end();
    int thickness = 0;
    for (int y = 40; y < 60; ++y) thickness += isColor(image, 50, y, qRgb(0, 0, 0)) ? 1 : 0;
    QCOMPARE(thickness, 3);
    // Only the bottom 30 rows are searched, so the horizontal line stays out of the box, and
    // translating by 70 restores image coordinates. For example, 300..600 by 1200..1350 divided by
    // 15 is 20..40 by 80..90. With the right and bottom edges excluded, that gives a box 20 wide
    // and 10 high.
    QCOMPARE(changedArea(image.copy(0, 70, 100, 30), qRgb(255, 255, 255)).translated(0, 70), QRect(20, 80, 20, 10));
}

void PainterPlaybackTest::filledEllipse() {
    DrawingSurface s = makeSurface();
    ObjectHandle brush = s.createSolidBrush(rgbColor(0, 128, 0));
    s.selectObject(brush);
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.ellipse(300, 300, 1200, 1200);  // pixels 20..79
    QImage image = play(*s.close());
    QVERIFY(isColor(image, 50, 50, qRgb(0, 128, 0)));
    QVERIFY(isColor(image, 22, 50, qRgb(0, 128, 0)));
    QVERIFY(isColor(image, 77, 50, qRgb(0, 128, 0)));
    // The circle fills 20..80 with its centre at 50 and a radius of 30. Pixel (24, 24) is inside
    // the bounding box but about 36.8 pixels from the centre, so it must stay white.
    QVERIFY(isColor(image, 24, 24, qRgb(255, 255, 255)));  // outside the round, inside the box
    QRect box = changedArea(image, qRgb(255, 255, 255));
    // The drawn area may lose an edge column to rounding but may not pass columns 20 and 79, and
    // it must span at least 58 columns.
    QVERIFY2(box.left() >= 20 && box.right() <= 79 && box.width() >= 58,
             qPrintable(QString("%1 %2").arg(box.left()).arg(box.right())));
}

void PainterPlaybackTest::rectangleExcludesRightAndBottom() {
    DrawingSurface s = makeSurface();
    s.selectObject(s.stockObject(StockObject::BlackBrush));
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.rectangle(150, 150, 300, 300);  // pixels 10..19
    ObjectHandle pen = s.createPen(PenStyle::Solid, 0, rgbColor(255, 0, 0));
    s.selectObject(pen);
    s.selectObject(s.stockObject(StockObject::WhiteBrush));
    s.rectangle(600, 600, 900, 900);  // outline on pixels 40 and 59
    QImage image = play(*s.close());
    // The box joins both shapes. The black fill starts at (10, 10), and the red outline ends on
    // pixel 59 because 900 / 15 = 60 is excluded. That gives a box 50 pixels square.
    QCOMPARE(changedArea(image, qRgb(255, 255, 255)), QRect(10, 10, 50, 50));
    QVERIFY(isColor(image, 10, 10, qRgb(0, 0, 0)));
    QVERIFY(isColor(image, 19, 19, qRgb(0, 0, 0)));
    // Column 20 would be black if the right edge, 300 / 15 = 20, were drawn.
    QVERIFY(isColor(image, 20, 15, qRgb(255, 255, 255)));
    for (int p : {40, 59}) {
        QVERIFY(isColor(image, p, 50, qRgb(255, 0, 0)));
        QVERIFY(isColor(image, 50, p, qRgb(255, 0, 0)));
    }
    QVERIFY(isColor(image, 50, 50, qRgb(255, 255, 255)));
}

void PainterPlaybackTest::nullPenAndBrush() {
    DrawingSurface s = makeSurface();
    // Only the brush is null here, so the outline uses the surface's starting pen, which the check
    // at (10, 50) expects to be black. The background is blue so that neither black paint nor a
    // white fill could be mistaken for it.
    s.selectObject(s.stockObject(StockObject::NullBrush));
    s.rectangle(150, 150, 1350, 1350);  // black outline only
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.moveTo(0, 750);
    s.lineTo(1500, 750);  // nothing
    QImage image = play(*s.close(), 100, qRgb(0, 0, 255));
    QVERIFY(isColor(image, 10, 50, qRgb(0, 0, 0)));
    QVERIFY(isColor(image, 50, 50, qRgb(0, 0, 255)));
    QVERIFY(isColor(image, 5, 50, qRgb(0, 0, 255)));
}

void PainterPlaybackTest::textOnWhiteBox() {
    DrawingSurface s = makeSurface(3000);  // 200 x 200 pixels
    LogFont lf;
    lf.height = -180;  // 12 pixels
    lf.faceName = "ＭＳ Ｐゴシック";
    ObjectHandle font = s.createFont(lf);
    s.selectObject(font);
    // The origin (300, 1500) is pixel (20, 100), and the changed area must start there exactly. So
    // text is placed by the top-left corner of its cell, which is painted white over the blue
    // background.
    s.textOut(300, 1500, "Axis 軸");
    QImage image = play(*s.close(), 200, qRgb(0, 0, 255));
    QtTextMeasurer measurer;
    TextExtent extent = measurer.measure(lf, "Axis 軸");
    QRect box = changedArea(image, qRgb(0, 0, 255));
    QCOMPARE(box.left(), 20);
    QCOMPARE(box.top(), 100);
    // The cell's size on screen must match the measurer's extent in units divided by 15, within
    // 1.5 pixels. For example, an extent height of 180 units gives 12 pixels.
    QVERIFY2(std::abs(box.width() - extent.width / 15) <= 1.5, qPrintable(QString::number(box.width())));
    QVERIFY2(std::abs(box.height() - extent.height / 15) <= 1.5, qPrintable(QString::number(box.height())));
    // The cell is white where no glyph is; the glyphs are black.
    QVERIFY(isColor(image, box.left(), box.top(), qRgb(255, 255, 255)));
    int black = 0;
    // This counts pixels darker than gray 60 inside the cell. More than 20 shows that glyphs were
    // drawn, not just the white cell.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) black += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
    QVERIFY(black > 20);
}

void PainterPlaybackTest::rotatedTextRunsUpward() {
    DrawingSurface s = makeSurface(3000);
    LogFont lf;
    lf.height = -180;
    lf.escapement = 900;
    lf.orientation = 900;
    lf.weight = 700;
    lf.faceName = "ＭＳ Ｐゴシック";
    s.selectObject(s.createFont(lf));
    s.textOut(1500, 2700, "縦軸タイトル Y1");  // pixel (100, 180)
    QImage image = play(*s.close(), 200, qRgb(0, 0, 255));
    TextExtent extent = QtTextMeasurer().measure(lf, "縦軸タイトル Y1");
    QRect box = changedArea(image, qRgb(0, 0, 255));
    // The origin (100, 180) must become the left edge and the bottom of the cell, each within one
    // pixel, so the run starts there and grows upward.
    QVERIFY2(std::abs(box.left() - 100) <= 1, qPrintable(QString::number(box.left())));
    QVERIFY2(std::abs(box.bottom() + 1 - 180) <= 1, qPrintable(QString::number(box.bottom())));
    // In the rotated run the measured width becomes the box's height and the measured height
    // becomes its width. The check that height exceeds four times width rules out a horizontal
    // run.
    QVERIFY2(std::abs(box.height() - extent.width / 15) <= 1.5, qPrintable(QString::number(box.height())));
    QVERIFY2(std::abs(box.width() - extent.height / 15) <= 1.5, qPrintable(QString::number(box.width())));
    QVERIFY(box.height() > 4 * box.width());
}

void PainterPlaybackTest::measurerAgreesWithPlayback() {
    QtTextMeasurer measurer;
    LogFont lf;
    lf.height = -180;
    lf.faceName = "ＭＳ Ｐゴシック";
    TextExtent one = measurer.measure(lf, "1234");
    lf.height = -360;
    TextExtent two = measurer.measure(lf, "1234");
    QVERIFY(one.width > 0 && one.height >= 180);
    // Doubling the height from -180 to -360 must double the width of "1234" within 2 percent. The
    // bold "WWWW" at the larger height must be at least as wide.
    QVERIFY(std::abs(two.width - 2 * one.width) < 0.02 * two.width);
    QVERIFY(measurer.averageCharWidth(lf) > 0);
    lf.weight = 700;
    QVERIFY(measurer.measure(lf, "WWWW").width >= two.width);
}

void PainterPlaybackTest::japaneseFaceIsSubstituted() {
    LogFont lf;
    lf.height = -180;
    lf.faceName = "ＭＳ Ｐゴシック";
    // The font info is taken before the skip check; the family comparison runs only where that
    // family is installed.
    QFontInfo info(qtFontFromLogFont(lf).font);
    if (!QFontDatabase::families().contains("IPAPGothic")) QSKIP("IPAPGothic is not installed");
    QCOMPARE(info.family(), QString("IPAPGothic"));
}

void PainterPlaybackTest::frameMapsOntoTarget() {
    // A 6000 x 3000 twip page at 15 twips per pixel on a 96 dpi reference; the frame is a little
    // smaller than the page, as the render pass sets it.
    DrawingSurface s(10524, 5254);
    s.setReferenceDevice(1920, 1080, 508, 286);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 400, 200);
    s.setWindowArea(0, 0, 6000, 3000);
    auto rec = s.close();
    LogicalRect frame = frameInLogicalUnits(*rec);
    // The frame is compared with the device width 10524 times the test's factor, which is about
    // 5966 units, a little under the window's 6000.
    QVERIFY(std::abs(frame.right - 10524 * 0.5669292) < 1.0);
    QRectF target(10, 20, 200, 100);
    // Because the frame is narrower than the window, the window is mapped wider than the target:
    // 200 * 6000 / 5966 is about 201.1 pixels, while the left edge stays at the target's 10.
    QRectF window = windowTargetForFrame(*rec, target);
    QVERIFY(std::abs(window.left() - 10) < 1e-9);
    QVERIFY(std::abs(window.width() - 200 * 6000 / frame.right) < 1e-6);
    QVERIFY(window.width() > target.width());
}

void PainterPlaybackTest::extremeValuesPlayQuietly() {
    // Any Qt warning from here to the end of this test function fails it, so the extreme inputs
    // must play without messages.
    QTest::failOnWarning(QRegularExpression(".*"));
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const std::int32_t small = std::numeric_limits<std::int32_t>::min();
    DrawingSurface s = makeSurface();
    // Pen width, coordinates, ellipse bounds and font fields are pushed to int32 limits, along
    // with a face name of 200 characters and a text of 5000 characters.
    s.selectObject(s.createPen(PenStyle::Solid, big, rgbColor(255, 0, 0)));
    s.moveTo(small, small);
    s.lineTo(big, big);
    s.selectObject(s.createPen(PenStyle::Dash, 1, rgbColor(0, 255, 0)));
    s.ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    s.rectangle(small, small, big, big);
    LogFont lf;
    lf.height = small;
    lf.width = big;
    lf.escapement = big;
    lf.weight = big;
    lf.faceName = std::string(200, 'x');
    s.selectObject(s.createFont(lf));
    s.textOut(big, small, std::string(5000, 'W'));
    s.textOut(10, 10, "\xff\xfe broken \xc3");
    QElapsedTimer timer;
    // The timer covers both closing the surface and playing the recording, which together must
    // finish in under 5000 ms.
    timer.start();
    QImage image = play(*s.close());
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(!image.isNull());
}

// Pens of equal definition share one painter pen; switching among them and a third one must still
// draw every line in its own colour, and a polyline drawn while a brush is selected stays unfilled.
void PainterPlaybackTest::alternatingPensKeepTheirColours() {
    DrawingSurface s = makeSurface();
    // redA and redB differ only in width, 1 against 0, and both draw one pixel thick. Each row
    // switches pen, so a pen keeping the wrong colour would show in that row's check.
    ObjectHandle redA = s.createPen(PenStyle::Solid, 1, rgbColor(255, 0, 0));
    ObjectHandle redB = s.createPen(PenStyle::Solid, 0, rgbColor(255, 0, 0));
    ObjectHandle blue = s.createPen(PenStyle::Solid, 1, rgbColor(0, 0, 255));
    ObjectHandle green = s.createSolidBrush(rgbColor(0, 128, 0));
    const struct {
        ObjectHandle pen;
        QRgb color;
    } rows[] = {{redA, qRgb(255, 0, 0)},
                {blue, qRgb(0, 0, 255)},
                {redB, qRgb(255, 0, 0)},
                {blue, qRgb(0, 0, 255)},
                {redA, qRgb(255, 0, 0)}};
    s.selectObject(green);
    for (int i = 0; i < 5; ++i) {
        s.selectObject(rows[i].pen);
        // Row i's line sits at 187 + 150i units, which is pixel 12 + 10i; for example, row 0 is
        // 12.47, so pixel 12. The small ellipse covers pixels 4 to 8, left of column 50, where
        // only the line is checked.
        s.ellipse(60, 157 + 150 * i, 120, 217 + 150 * i);  // fills with the brush between the lines
        s.moveTo(300, 187 + 150 * i);
        s.lineTo(1200, 187 + 150 * i);
    }
    // A closed triangle of lines after a filled shape: outline only.
    s.moveTo(300, 997);
    s.lineTo(1200, 997);
    s.lineTo(750, 1450);
    s.lineTo(300, 997);
    QImage image = play(*s.close());
    for (int i = 0; i < 5; ++i)
        QVERIFY2(isColor(image, 50, 12 + 10 * i, rows[i].color), qPrintable(QString("line %1").arg(i)));
    QVERIFY(isColor(image, 50, 66, rows[4].color));
    QVERIFY(isColor(image, 50, 80, qRgb(255, 255, 255)));
}

// An outlined marker between pixel edges lands on whole pixels, covering left..right - 1 as GDI
// does, with its white inside kept.
void PainterPlaybackTest::markerEllipseOnWholePixels() {
    DrawingSurface s = makeSurface();
    s.selectObject(s.stockObject(StockObject::WhiteBrush));
    // No pen is selected, so the outline uses the surface's starting pen and draws black, while
    // the white brush fills the inside over a gray background.
    s.ellipse(307, 307, 1207, 1207);  // 20.47..80.47 pixels: rounded to 20..80
    QImage image = play(*s.close(), 100, qRgb(200, 200, 200));
    // Both starts round to 20, and the right and bottom edge at 80 is excluded, so the changed
    // area ends at (79, 79).
    QCOMPARE(changedArea(image, qRgb(200, 200, 200)), QRect(QPoint(20, 20), QPoint(79, 79)));
    QVERIFY(isColor(image, 50, 50, qRgb(255, 255, 255)));
    QVERIFY(isColor(image, 20, 50, qRgb(0, 0, 0)));
    QVERIFY(isColor(image, 79, 50, qRgb(0, 0, 0)));
    QVERIFY(isColor(image, 50, 79, qRgb(0, 0, 0)));
}

QTEST_MAIN(PainterPlaybackTest)
#include "painter_playback_test.moc"
