// The bitmap copy and the image files of a picture, read back with Qt's own readers.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "output/bmp_writer.h"
#include "output/emf_writer.h"
#include "output/qt/clipboard_picture.h"
#include "output/qt/picture_files.h"
#include "output/wmf_writer.h"
#include "render/qt/qt_text_measurer.h"

using namespace kelvaro;

namespace {

// Copies a writer's byte vector into a QByteArray, so that the standalone encoders' output can be
// compared byte for byte with what the clipboard data returns.
QByteArray toBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A 6600 x 3440 twip page as the export pass records it: frame 0.995 x 0.993 of the page.
std::optional<Picture> examplePicture() {
    DrawingSurface s(11583, 6025);
    s.setMapMode(8);
    // The viewport of 440 x 229 against the window of 6600 x 3440 makes about 15 drawing units per
    // pixel (6600 / 440 = 15, 3440 / 229 ≈ 15.02). The pixel positions in the comments below are
    // these coordinates divided by 15, for example 1500 / 15 = row 100.
    s.setViewportArea(0, 0, 440, 229);
    s.setWindowArea(0, 0, 6600, 3440);
    // The page rectangle is drawn with no outline, so only its fill reaches the picture. The pixel
    // checks expect white even at the bitmap's corners.
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.rectangle(0, 0, 6600, 3440);
    // A pen 45 units wide is about 3 pixels at 15 units per pixel. The line therefore covers rows
    // 99..101, and row 97, checked below, stays white.
    ObjectHandle pen = s.createPen(PenStyle::Solid, 45, rgbColor(255, 0, 0));
    s.selectObject(pen);
    s.moveTo(1200, 1500);  // pixel row 100
    s.lineTo(5400, 1500);
    ObjectHandle brush = s.createSolidBrush(rgbColor(0, 0, 255));
    s.selectObject(brush);
    // The null pen is selected again so that the square is filled with the blue brush and gets no
    // outline. Its edges 3000 and 3300 divide by 15 to give pixels 200 and 220, so columns
    // 200..219 are filled.
    s.selectObject(s.stockObject(StockObject::NullPen));
    s.rectangle(3000, 2250, 3300, 2550);  // pixels 200..219 across, 150..169 down
    // Closing the surface ends the recording. The picture made from it may be empty, so every
    // caller checks or dereferences the optional.
    return pictureFromRecording(s.close());
}

// Only the low 24 colour bits are compared, so an alpha byte that differs between image formats
// (bitmap copy, BMP file, SVG or PDF render) does not fail the check.
bool isColor(const QImage& image, int x, int y, QRgb color) {
    return (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
}

// The example's line, square and white around them where the bitmap copy has them (smoothed edges
// may touch one pixel more).
void checkExamplePixels(const QImage& image) {
    // The size follows from the extents 11583 x 6025 shown in the bitmap test's comment: 437.8
    // rounds to 438 and 227.7 rounds to 228.
    QCOMPARE(image.size(), QSize(438, 228));
    QVERIFY(isColor(image, 150, 100, qRgb(255, 0, 0)));
    // Three rows above the line's centre: clear of the 3-pixel pen even with a smoothed edge.
    QVERIFY(isColor(image, 150, 97, qRgb(255, 255, 255)));
    QVERIFY(isColor(image, 205, 160, qRgb(0, 0, 255)));
    // Column 221 rather than 220, since the shared check allows one pixel of smoothing past the
    // square's last column, 219.
    QVERIFY(isColor(image, 221, 160, qRgb(255, 255, 255)));
    QVERIFY(isColor(image, 0, 0, qRgb(255, 255, 255)));
    QVERIFY(isColor(image, 437, 227, qRgb(255, 255, 255)));
}

}  // namespace

class ImageFilesTest : public QObject {
    Q_OBJECT
private slots:
    void bitmapCopyAtScreenResolution();
    void imageFilesAreWritten_data();
    void imageFilesAreWritten();
    void vectorFilesDrawAsTheBitmap_data();
    void vectorFilesDrawAsTheBitmap();
    void clipboardOffersThreeFormats();
    void clipboardEncodesAFormatWhenAsked_data();
    void clipboardEncodesAFormatWhenAsked();
};

void ImageFilesTest::bitmapCopyAtScreenResolution() {
    std::optional<Picture> picture = examplePicture();
    QVERIFY(picture);
    std::optional<Picture> bitmap = toBitmap(*picture);
    QVERIFY(bitmap);
    QCOMPARE(bitmap->kind, PictureKind::Bitmap);
    QImage image = imageFromRaster(*bitmap->raster);
    // 11583 x 0.5669292 / 15 and 6025 x 0.5669292 / 15, rounded; the frame fills the bitmap at
    // 15 twips per pixel: the drawing keeps its scale.
    checkExamplePixels(image);
    // The bitmap copy draws the square exactly, so unlike in the shared check, column 220 must
    // already be white.
    QVERIFY(isColor(image, 220, 160, qRgb(255, 255, 255)));
    // A classic metafile copy gives the same bitmap.
    std::optional<Picture> classic = toClassicMetafile(*picture);
    QVERIFY(classic);
    // Converting to a classic metafile and then to a bitmap must reproduce the very same pixels as
    // converting directly.
    QCOMPARE(imageFromRaster(*toBitmap(*classic)->raster), image);
    Picture none;
    none.kind = PictureKind::Bitmap;
    // A bitmap picture that has no raster gives no copy, rather than an empty image.
    QVERIFY(!toBitmap(none));
}

void ImageFilesTest::imageFilesAreWritten_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("magic");
    // Only the first magic.size() bytes of each file are compared against these leading bytes.
    QTest::newRow("emf") << int(OutputKind::Emf) << QByteArray::fromHex("01000000");
    QTest::newRow("wmf") << int(OutputKind::Wmf) << QByteArray::fromHex("d7cdc69a");
    QTest::newRow("bmp") << int(OutputKind::Bmp) << QByteArray("BM");
}

void ImageFilesTest::imageFilesAreWritten() {
    QFETCH(int, format);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file name has no format extension: the output format comes only from the OutputKind
    // argument.
    QString path = dir.filePath("graph.out");
    QtTextMeasurer measurer;
    ImageFileResult r =
        writeImageFile(*examplePicture(), static_cast<OutputKind>(format), path.toStdString(), measurer);
    QVERIFY(r.written);
    QVERIFY(r.warning.empty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(magic.size()), magic);
    if (format == int(OutputKind::Bmp)) {
        // Besides the leading bytes, the BMP is decoded by Qt's own reader and must have the
        // bitmap copy's size and its red line.
        QImage image(path, "BMP");
        QCOMPARE(image.size(), QSize(438, 228));
        QVERIFY(isColor(image, 150, 100, qRgb(255, 0, 0)));
    }
    // A file that cannot be created is reported.
    QVERIFY(!writeImageFile(*examplePicture(), static_cast<OutputKind>(format),
                            dir.filePath("missing/graph.out").toStdString(), measurer)
                 .written);
}

void ImageFilesTest::vectorFilesDrawAsTheBitmap_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("svg") << int(OutputKind::Svg) << QByteArray("<?xml");
    QTest::newRow("pdf") << int(OutputKind::Pdf) << QByteArray("%PDF-");
}

// The SVG and PDF pages have the picture's size with its frame filling them, so that drawn at
// 96 dpi they give the bitmap copy's pixels.
void ImageFilesTest::vectorFilesDrawAsTheBitmap() {
    QFETCH(int, format);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    const QString path = dir.filePath("graph.out");
    QtTextMeasurer measurer;
    QVERIFY(writeImageFile(*examplePicture(), static_cast<OutputKind>(format), path.toStdString(), measurer).written);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(magic.size()), magic);
    QImage image;
    if (format == int(OutputKind::Svg)) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // The SVG's default size must be the bitmap's 438 x 228, which is what the class comment
        // above means by the frame filling the page.
        QCOMPARE(svg.defaultSize(), QSize(438, 228));
        // The SVG is rendered onto an opaque white image, so that areas it leaves unpainted read
        // as the bitmap's white.
        image = QImage(svg.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
    } else {
        // The PDF check needs the external renderer. Without it the row is skipped rather than
        // failed.
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        QProcess render;
        // The -r 96 option renders at 96 dpi, the resolution at which the page matches the bitmap
        // copy. The -singlefile option writes page.png without a page-number suffix, which is the
        // name read back below.
        render.start("pdftoppm", {"-r", "96", "-png", "-singlefile", path, dir.filePath("page")});
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        image = QImage(dir.filePath("page.png"));
    }
    checkExamplePixels(image);
}

void ImageFilesTest::clipboardOffersThreeFormats() {
    std::unique_ptr<QMimeData> data = clipboardPictureData(*examplePicture());
    QVERIFY(data);
    QVERIFY(data->data(kEmfMimeType).startsWith(QByteArray::fromHex("01000000")));
    // The EMF data is checked at byte offset 40 for the signature the EMF header carries there,
    // not just at its leading bytes.
    QCOMPARE(data->data(kEmfMimeType).mid(40, 4), QByteArray(" EMF"));
    QVERIFY(data->data(kWmfMimeType).startsWith(QByteArray::fromHex("d7cdc69a")));
    QVERIFY(data->hasImage());
    QImage image = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(image.size(), QSize(438, 228));
    QVERIFY(isColor(image, 0, 0, qRgb(255, 255, 255)));
    QVERIFY(data->data(kBmpMimeType).startsWith("BM"));
    QSvgRenderer svg(data->data(kSvgMimeType));
    QCOMPARE(svg.defaultSize(), QSize(438, 228));
    Picture bitmap;
    bitmap.kind = PictureKind::Bitmap;
    // A bitmap-kind picture offers no clipboard data at all.
    QVERIFY(!clipboardPictureData(bitmap));
}

void ImageFilesTest::clipboardEncodesAFormatWhenAsked_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("encodings");  // the encoders that asking for it runs: the bitmap is drawn first
    QTest::addColumn<QByteArray>("expected");
    // The expected bytes come from running each encoder directly on the same example picture. The
    // lazily encoded clipboard data must equal them exactly.
    const Picture picture = *examplePicture();
    QtTextMeasurer measurer;
    const QByteArray emf = toBytes(writeEmf(*picture.recording, measurer));
    const std::optional<Picture> classic = toClassicMetafile(picture);
    // The WMF is written from the classic metafile conversion, with that conversion's own extents.
    const QByteArray wmf = toBytes(writeWmf(*classic->recording, classic->xExt, classic->yExt).bytes);
    const std::optional<Picture> bitmap = toBitmap(picture);
    QTest::newRow("image/emf") << QString(kEmfMimeType) << 1 << emf;
    QTest::newRow("image/x-emf") << QString(kEmfMimeTypeX) << 1 << emf;
    QTest::newRow("image/wmf") << QString(kWmfMimeType) << 1 << wmf;
    QTest::newRow("image/x-wmf") << QString(kWmfMimeTypeX) << 1 << wmf;
    // Both the BMP and PNG rows count 2 encodings: the bitmap is drawn first, then encoded.
    QTest::newRow("image/bmp") << QString(kBmpMimeType) << 2 << toBytes(writeBmp(*bitmap->raster));
    QTest::newRow("image/png") << QString(kPngMimeType) << 2 << pngOfImage(imageFromRaster(*bitmap->raster));
    QTest::newRow("image/svg+xml") << QString(kSvgMimeType) << 1 << svgOfPicture(picture, measurer);
}

void ImageFilesTest::clipboardEncodesAFormatWhenAsked() {
    QFETCH(QString, type);
    QFETCH(int, encodings);
    QFETCH(QByteArray, expected);
    std::unique_ptr<PictureMimeData> data = clipboardPictureData(*examplePicture());
    QVERIFY(data);
    // All eight formats are listed before anything is encoded. The encoding count is still 0 after
    // formats() and hasFormat(), which shows that listing a format does not encode it.
    QCOMPARE(data->formats(), QStringList({kEmfMimeType, kEmfMimeTypeX, kWmfMimeType, kWmfMimeTypeX,
                                           "application/x-qt-image", kBmpMimeType, kPngMimeType, kSvgMimeType}));
    QVERIFY(data->hasFormat(type));
    QCOMPARE(data->encodings(), 0);
    // Asking for one format runs only its own encoders: the count goes from 0 to the row's value.
    QCOMPARE(data->data(type), expected);
    QCOMPARE(data->encodings(), encodings);
    // Kept: asking again encodes nothing.
    QCOMPARE(data->data(type), expected);
    QCOMPARE(data->encodings(), encodings);
}

QTEST_MAIN(ImageFilesTest)
#include "image_files_test.moc"
