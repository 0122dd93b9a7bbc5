// Bold texts in a face without a bold style still come out bold at the playback's scaled sizes.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "render/drawing_surface.h"
#include "render/qt/painter_playback.h"

using namespace kelvaro;

namespace {

// How many dark pixels a text of 29 points (as a title's) leaves on a page shown at 15 twips per
// pixel.
int inkOf(const std::string& face, int weight, bool italic) {
    DrawingSurface s(3000 * 100 / 57, 1500 * 100 / 57);
    s.setMapMode(8);
    s.setViewportArea(0, 0, 200, 100);
    s.setWindowArea(0, 0, 3000, 1500);
    LogFont font;
    font.height = -(29 * 15);
    font.weight = weight;
    font.italic = italic;
    font.faceName = face;
    const ObjectHandle handle = s.createFont(font);
    s.selectObject(handle);
    s.textOut(100, 300, "Graph");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    playRecording(painter, s.recording(), QRectF(0, 0, 200, 100));
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

}  // namespace

class BoldTextPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void boldHasMoreInk_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("italic");
        QTest::newRow("ＭＳ Ｐゴシック") << QString("ＭＳ Ｐゴシック") << false;
        QTest::newRow("ＭＳ Ｐゴシック italic") << QString("ＭＳ Ｐゴシック") << true;
        QTest::newRow("IPAGothic") << QString("IPAGothic") << false;
    }
    void boldHasMoreInk() {
        QFETCH(QString, face);
        QFETCH(bool, italic);
        const int regular = inkOf(face.toStdString(), 400, italic);
        const int bold = inkOf(face.toStdString(), 700, italic);
        QVERIFY(regular > 50);
        QVERIFY2(bold > regular * 1.15, qPrintable(QString("regular %1, bold %2").arg(regular).arg(bold)));
    }
};

QTEST_MAIN(BoldTextPlaybackTest)
#include "bold_text_playback_test.moc"
