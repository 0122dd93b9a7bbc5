// The calibration test print, printed into a PDF file and measured on its pixels: the arrow tips
// must touch the printable area's top and left borders on both sheets.
#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/calibration_print.h"
#include "output/qt/queue_printing.h"

using namespace kelvaro;

namespace {

constexpr int kDotsPerMm = 10;  // pages rendered at 254 dpi

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The middle of the first dark row from the top within the columns [x0, x1), in millimetres.
double firstDarkRowMm(const QImage& image, double x0Mm, double x1Mm) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = int(x0Mm * kDotsPerMm); x < int(x1Mm * kDotsPerMm); ++x)
            if (dark(image, x, y)) return (y + 0.5) / kDotsPerMm;
    }
    return -1;
}

// The middle of the first dark column from the left within the rows [y0, y1), in millimetres.
double firstDarkColumnMm(const QImage& image, double y0Mm, double y1Mm) {
    for (int x = 0; x < image.width(); ++x) {
        for (int y = int(y0Mm * kDotsPerMm); y < int(y1Mm * kDotsPerMm); ++y)
            if (dark(image, x, y)) return (x + 0.5) / kDotsPerMm;
    }
    return -1;
}

// Renders the sheets' PDF and measures both pages: A4 portrait then landscape, the arrow tips on
// the printable area's top and left borders (leftMm and topMm from the paper's edges), nothing
// outside the area.
void checkSheets(const QString& pdf, const QTemporaryDir& dir, double leftMm, double topMm) {
    QProcess render;
    render.start("pdftoppm", {"-r", "254", "-gray", "-aa", "no", "-aaVector", "no", pdf, dir.filePath("page")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);

    struct Sheet {
        const char* file;
        QSize sizeMm;
    };
    const Sheet sheets[] = {{"page-1.pgm", QSize(210, 297)}, {"page-2.pgm", QSize(297, 210)}};
    for (const Sheet& sheet : sheets) {
        const QImage image(dir.filePath(sheet.file));
        QVERIFY2(!image.isNull(), sheet.file);
        QVERIFY(qAbs(image.width() - sheet.sizeMm.width() * kDotsPerMm) <= 2);
        QVERIFY(qAbs(image.height() - sheet.sizeMm.height() * kDotsPerMm) <= 2);
        // The top arrow's tip at 25 mm right of the area's left border; the left arrow's tip
        // 45 mm below its top border.
        const double topTip = firstDarkRowMm(image, leftMm + 24.5, leftMm + 25.5);
        const double leftTip = firstDarkColumnMm(image, topMm + 44.5, topMm + 45.5);
        QVERIFY2(qAbs(topTip - topMm) <= 0.2, qPrintable(QString("%1: top tip at %2 mm").arg(sheet.file).arg(topTip)));
        QVERIFY2(qAbs(leftTip - leftMm) <= 0.2,
                 qPrintable(QString("%1: left tip at %2 mm").arg(sheet.file).arg(leftTip)));
        // Nothing lies outside the printable area.
        QVERIFY(firstDarkRowMm(image, 0, sheet.sizeMm.width()) >= topMm - 0.2);
        QVERIFY(firstDarkColumnMm(image, 0, sheet.sizeMm.height()) >= leftMm - 0.2);
    }
}

}  // namespace

class CalibrationPrintTest : public QObject {
    Q_OBJECT
private slots:
    void arrowTipsTouchThePrintableArea_data();
    void arrowTipsTouchThePrintableArea();
    void printsOnTheQueueOfTheScript();
};

void CalibrationPrintTest::arrowTipsTouchThePrintableArea_data() {
    QTest::addColumn<QMarginsF>("marginsMm");
    // A printer that cannot print the outer 4 mm on the left and 5 mm at the top.
    QTest::newRow("4 mm left, 5 mm top unprintable") << QMarginsF(4, 5, 6, 7);
    // A printer without an unprintable border: the tips touch the paper's edges.
    QTest::newRow("no unprintable border") << QMarginsF(0, 0, 0, 0);
}

// The sheets as the wizard sends them to a queue whose printable area on A4 lies inside the margins.
void CalibrationPrintTest::arrowTipsTouchThePrintableArea() {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QFETCH(QMarginsF, marginsMm);
    QTemporaryDir dir;
    QFile pdf(dir.filePath("sheets.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    const std::string bytes = calibrationSheetsForQueue(marginsMm);
    QVERIFY(!bytes.empty());
    pdf.write(bytes.data(), static_cast<qint64>(bytes.size()));
    pdf.close();
    checkSheets(pdf.fileName(), dir, marginsMm.left(), marginsMm.top());
}

// Run by calibration_print_cups_test.sh, which starts a private print system with a queue whose
// printable area it knows and measures what the queue wrote.
void CalibrationPrintTest::printsOnTheQueueOfTheScript() {
    const QString queue = qEnvironmentVariable("KELVARO_CALIBRATION_QUEUE");
    if (queue.isEmpty()) QSKIP("printed only by calibration_print_cups_test.sh");
    // As the wizard sends them: the queue's own A4 margins, its exact corner, the job checked.
    CupsConnection cups;
    const QPageSize a4(QPageSize::A4);
    const QueueChoice choice = chooseQueue(cups, queue.toStdString(), a4);
    QCOMPARE(int(choice.fault), int(QueueFault::None));
    QVERIFY(choice.margins);
    const PrintableMarginsMm& m = *choice.margins;
    const std::string pdf = calibrationSheetsForQueue(QMarginsF(m.left, m.top, m.right, m.bottom));
    QVERIFY(!pdf.empty());
    QCOMPARE(int(sendToQueue(cups, choice.queue, pdf, jobOptions(a4, true, nullptr))), int(QueueFault::None));
}

QTEST_MAIN(CalibrationPrintTest)
#include "calibration_print_test.moc"
