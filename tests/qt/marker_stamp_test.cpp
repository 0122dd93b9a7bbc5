// Markers placed as stamps onto an aliased image give the very pixels of drawing each ellipse with
// the raster engine: every kind of pen and brush, sizes 2..64, overlapping and cut at the edges.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <vector>

#include "render/drawing_surface.h"
#include "render/qt/painter_playback.h"

using namespace kelvaro;

namespace {

constexpr int kPagePx = 160;
constexpr int kTwipsPerPx = 15;

enum class MarkerKind { Hollow, HollowColoured, Filled, FilledOutlined, WidePen };

struct Marker {
    int left, top, size;  // pixels
};

// Markers of every size from 2 to 64 pixels on a grid that overlaps its neighbours; when cut,
// the grid is shifted so that markers hang over all four edges of the page.
std::vector<Marker> markerLayout(bool cut) {
    std::vector<Marker> markers;
    // Markers go left to right, each next x being size*2/3 + 3 further on. For example, from x = 3
    // a size-2 marker moves x to 7. A row wraps once x passes 90 inside the page or 150 when cut,
    // and the next row is 40 pixels lower.
    int x = cut ? -20 : 3, y = cut ? -20 : 3;
    for (int size = 2; size <= 64; ++size) {
        markers.push_back({x, y, size});
        x += size * 2 / 3 + 3;
        if (x > kPagePx - (cut ? 10 : 70)) {
            // When cut, each new row starts 20 to 26 pixels left of the page, varying with size %
            // 7, so rows hang over the left edge by different amounts.
            x = cut ? -20 - size % 7 : 3;
            y += 40;
        }
    }
    // This extra 64-pixel marker at (130, 135) reaches to 194, over the right and bottom edges.
    if (cut) markers.push_back({kPagePx - 30, kPagePx - 25, 64});
    return markers;
}

// Only Hollow is black; every other kind shares one blue.
QColor kindColour(MarkerKind kind) { return kind == MarkerKind::Hollow ? QColor(0, 0, 0) : QColor(0, 128, 255); }

// The recording of the markers over a horizontal line per row, in twips at 15 per pixel.
std::shared_ptr<const Recording> recordMarkers(MarkerKind kind, const std::vector<Marker>& markers) {
    const int pageTwips = kPagePx * kTwipsPerPx;
    DrawingSurface s(pageTwips * 100 / 57, pageTwips * 100 / 57);
    s.setMapMode(8);
    // The 160-pixel viewport takes a 2400-unit window, so 15 logical units make one pixel and the
    // markers' pixel coordinates are multiplied by kTwipsPerPx.
    s.setViewportArea(0, 0, kPagePx, kPagePx);
    s.setWindowArea(0, 0, pageTwips, pageTwips);
    const QColor c = kindColour(kind);
    const ColorRef colour = rgbColor(c.red(), c.green(), c.blue());
    ObjectHandle linePen = s.createPen(PenStyle::Solid, 1, rgbColor(255, 0, 0));
    // The wide pen is 30 units, 2 pixels after mapping, to match the 2.0 pen in drawEachMarker.
    ObjectHandle markerPen = s.createPen(PenStyle::Solid, kind == MarkerKind::WidePen ? 2 * kTwipsPerPx : 1, colour);
    ObjectHandle brush = s.createSolidBrush(colour);
    for (const Marker& m : markers) {
        s.selectObject(linePen);
        // The red line runs through the marker's middle row. For example, top 3 and size 2 give
        // pixel row 4, or 60 units.
        s.moveTo(0, (m.top + m.size / 2) * kTwipsPerPx);
        s.lineTo(pageTwips, (m.top + m.size / 2) * kTwipsPerPx);
        switch (kind) {
        case MarkerKind::Hollow:
        case MarkerKind::HollowColoured:
        case MarkerKind::WidePen:
            s.selectObject(markerPen);
            // The white brush covers the red line inside hollow markers, just as Qt::white does in
            // drawEachMarker.
            s.selectObject(s.stockObject(StockObject::WhiteBrush));
            break;
        case MarkerKind::Filled:
            s.selectObject(s.stockObject(StockObject::NullPen));
            s.selectObject(brush);
            break;
        case MarkerKind::FilledOutlined:
            s.selectObject(markerPen);
            s.selectObject(brush);
            break;
        }
        // The recorded box runs from left to left + size. For example, a size-2 marker at 3 spans
        // 45 to 75 units.
        s.ellipse(m.left * kTwipsPerPx, m.top * kTwipsPerPx, (m.left + m.size) * kTwipsPerPx,
                  (m.top + m.size) * kTwipsPerPx);
    }
    return s.close();
}

// The same page drawn one ellipse at a time with the raster engine's aliased ellipse.
QImage drawEachMarker(MarkerKind kind, const std::vector<Marker>& markers) {
    QImage image(kPagePx, kPagePx, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor colour = kindColour(kind);
    // These pens must give exactly the playback's pixels, since the test allows no differing
    // pixel.
    QPen thin(colour, 1.0);
    thin.setCapStyle(Qt::FlatCap);
    thin.setJoinStyle(Qt::MiterJoin);
    QPen wide(colour, 2.0);
    wide.setCapStyle(Qt::RoundCap);
    wide.setJoinStyle(Qt::RoundJoin);
    QPen line(QColor(255, 0, 0), 1.0);
    line.setCapStyle(Qt::FlatCap);
    line.setJoinStyle(Qt::MiterJoin);
    for (const Marker& m : markers) {
        p.setPen(line);
        p.drawPolyline(QPolygonF({QPointF(0, m.top + m.size / 2), QPointF(kPagePx, m.top + m.size / 2)}));
        switch (kind) {
        case MarkerKind::Hollow:
        case MarkerKind::HollowColoured:
            p.setPen(thin);
            p.setBrush(Qt::white);
            break;
        case MarkerKind::WidePen:
            p.setPen(wide);
            p.setBrush(Qt::white);
            break;
        case MarkerKind::Filled:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            break;
        case MarkerKind::FilledOutlined:
            p.setPen(thin);
            p.setBrush(colour);
            break;
        }
        // The rectangle is size - 1 wide, against the recorded box's full size. Because the test
        // demands zero differing pixels, the two must cover the same pixels.
        p.drawEllipse(QRect(m.left, m.top, m.size - 1, m.size - 1));
    }
    return image;
}

// Alpha is masked off, so only RGB counts. Both images must be at least as large as a.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++count;
    return count;
}

}  // namespace

class MarkerStampTest : public QObject {
    Q_OBJECT
private slots:
    void stampsMatchDrawnEllipses_data();
    void stampsMatchDrawnEllipses();
};

void MarkerStampTest::stampsMatchDrawnEllipses_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("cut");
    const struct {
        const char* name;
        MarkerKind kind;
    } kinds[] = {{"hollow black", MarkerKind::Hollow},
                 {"hollow coloured", MarkerKind::HollowColoured},
                 {"filled without outline", MarkerKind::Filled},
                 {"filled and outlined", MarkerKind::FilledOutlined},
                 {"wide pen", MarkerKind::WidePen}};
    for (const auto& k : kinds) {
        // Each kind runs twice, once with the layout inside the page and once with it cut at the
        // edges.
        QTest::addRow("%s, inside the page", k.name) << static_cast<int>(k.kind) << false;
        QTest::addRow("%s, cut at the edges", k.name) << static_cast<int>(k.kind) << true;
    }
}

void MarkerStampTest::stampsMatchDrawnEllipses() {
    QFETCH(int, kind);
    QFETCH(bool, cut);
    // The kind travels through the data table as an int and is cast back here.
    const MarkerKind markerKind = static_cast<MarkerKind>(kind);
    const std::vector<Marker> markers = markerLayout(cut);
    QImage played(kPagePx, kPagePx, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        // The painter lives only in this block, so painting on played has ended before the image
        // is compared.
        QPainter painter(&played);
        playRecording(painter, *recordMarkers(markerKind, markers), QRectF(0, 0, kPagePx, kPagePx));
    }
    const QImage drawn = drawEachMarker(markerKind, markers);
    QCOMPARE(differingPixels(played, drawn), 0);
    // The markers are on the page, not all cut away.
    QImage blank(kPagePx, kPagePx, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // More than 1600 pixels must differ from a white page. Otherwise two empty images, with every
    // marker clipped away, would pass the comparison above.
    QVERIFY(differingPixels(drawn, blank) > kPagePx * 10);
}

QTEST_MAIN(MarkerStampTest)
#include "marker_stamp_test.moc"
