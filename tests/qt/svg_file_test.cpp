// The SVG of a page drawn by QtSvg looks as the playback draws the page: lines, markers and the
// Japanese titles, the rotated Y titles included, in their places.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include "document/data_file_open.h"
#include "output/svg_writer.h"
#include "render/qt/painter_playback.h"
#include "render/qt/qt_text_measurer.h"
#include "render/render_graph.h"
#include "settings/sheet_commit.h"
#include "settings/workspace.h"

using namespace kelvaro;

namespace {

struct Page {
    std::shared_ptr<const Recording> recording;
    int widthPx = 0, heightPx = 0;
};

// The typical graph with Japanese titles on the canvas page at 96 dpi.
Page typicalPage(const TextMeasurer& measurer) {
    Workspace ws;
    initializeWorkspace(ws);
    writeSheetCaptions(ws);
    ws.document.state.appendBase = -1;
    OpenResult opened = openDataFile(ws.document, KELVARO_TEST_DATA "/typical_graph.csv");
    settleAfterRead(ws, opened.read);
    const char* const rows[][2] = {{"0", "周波数特性"}, {"4", "周波数 (Hz)"}, {"5", "ゲイン (dB)"}, {"6", "位相 (度)"}};
    for (const auto& row : rows) commitSheetValue(ws, std::atoi(row[0]), row[1]);
    const RenderTarget target = canvasRenderTarget(ws.canvas);
    Page page;
    page.recording = renderGraph(ws.document, ws.graph, measurer, target).picture->recording;
    page.widthPx = static_cast<int>(std::lround(target.pageWidthTwips / 15.0));
    page.heightPx = static_cast<int>(std::lround(target.pageHeightTwips / 15.0));
    return page;
}

QImage blankImage(const Page& page) {
    QImage image(page.widthPx, page.heightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels of the area that are clearly dark in one image and clearly light in the other.
int contrarySign(const QImage& a, const QImage& b, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            if ((ga < 80 && gb > 200) || (gb < 80 && ga > 200)) ++n;
        }
    return n;
}

// Bounding box of the dark pixels of the area.
QRect darkBox(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

}  // namespace

class SvgFileTest : public QObject {
    Q_OBJECT
private slots:
    void qtSvgDrawsAsThePlayback_data();
    void qtSvgDrawsAsThePlayback();
};

void SvgFileTest::qtSvgDrawsAsThePlayback_data() {
    QTest::addColumn<QRect>("area");
    // Contrary pixels allowed: antialiased edges and, in texts, glyph hinting; -1 for an area of
    // text, where the ink's extent and amount are compared instead.
    QTest::addColumn<int>("tolerance");
    // Areas of the A4 canvas page at 96 dpi: the frame's default place is (80, 10)-(360, 193).
    QTest::newRow("whole page") << QRect(0, 0, 794, 1123) << 600;
    QTest::newRow("plot area") << QRect(82, 12, 276, 178) << 150;
    QTest::newRow("Y1 title, rotated") << QRect(25, 20, 30, 160) << -1;
    QTest::newRow("Y2 title, rotated") << QRect(405, 20, 30, 160) << -1;
    QTest::newRow("X and graph titles") << QRect(150, 205, 200, 60) << -1;
}

void SvgFileTest::qtSvgDrawsAsThePlayback() {
    QFETCH(QRect, area);
    QFETCH(int, tolerance);
    QtTextMeasurer measurer;
    const Page page = typicalPage(measurer);
    const std::string svg = writeSvg(*page.recording, page.widthPx, page.heightPx, measurer);

    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QVERIFY(renderer.isValid());
    QImage drawn = blankImage(page);
    {
        QPainter painter(&drawn);
        renderer.render(&painter, QRectF(0, 0, page.widthPx, page.heightPx));
    }
    QImage played = blankImage(page);
    {
        QPainter painter(&played);
        painter.setRenderHint(QPainter::Antialiasing, true);
        playRecording(painter, *page.recording, QRectF(0, 0, page.widthPx, page.heightPx));
    }
    const QRect clipped = area & drawn.rect();
    if (qEnvironmentVariableIsSet("KELVARO_KEEP_IMAGES")) {
        drawn.save("/tmp/i14/svg_drawn.png");
        played.save("/tmp/i14/svg_played.png");
    }
    QVERIFY2(darkPixels(played, clipped) > 20, "the area holds a drawing");
    if (tolerance >= 0) {
        const int contrary = contrarySign(drawn, played, clipped);
        QVERIFY2(contrary <= tolerance, qPrintable(QString("%1 pixels differ").arg(contrary)));
    } else {
        // One text per title: pieces drawn over each other would shorten the ink's extent.
        const QRect inkDrawn = darkBox(drawn, clipped), inkPlayed = darkBox(played, clipped);
        const QMargins difference(inkDrawn.left() - inkPlayed.left(), inkDrawn.top() - inkPlayed.top(),
                                  inkDrawn.right() - inkPlayed.right(), inkDrawn.bottom() - inkPlayed.bottom());
        QVERIFY2(std::abs(difference.left()) <= 3 && std::abs(difference.top()) <= 3 &&
                     std::abs(difference.right()) <= 3 && std::abs(difference.bottom()) <= 3,
                 qPrintable(QString("ink (%1,%2)-(%3,%4) in the SVG, (%5,%6)-(%7,%8) played")
                                .arg(inkDrawn.left())
                                .arg(inkDrawn.top())
                                .arg(inkDrawn.right())
                                .arg(inkDrawn.bottom())
                                .arg(inkPlayed.left())
                                .arg(inkPlayed.top())
                                .arg(inkPlayed.right())
                                .arg(inkPlayed.bottom())));
    }
    const int darkDrawn = darkPixels(drawn, clipped), darkPlayed = darkPixels(played, clipped);
    QVERIFY2(std::abs(darkDrawn - darkPlayed) <= darkPlayed / 5 + 10,
             qPrintable(QString("dark pixels %1 in the SVG, %2 played").arg(darkDrawn).arg(darkPlayed)));
}

QTEST_MAIN(SvgFileTest)
#include "svg_file_test.moc"
