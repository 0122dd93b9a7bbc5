// The window's output commands: print (into a PDF file when no printer is installed), printer
// setup, copy image and save image; and the print pass's state around it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMarginsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "output/qt/clipboard_picture.h"
#include "output/qt/graph_printing.h"
#include "render/qt/qt_text_measurer.h"
#include "scripted_dialogs.h"
#include "settings/page_geometry.h"
#include "settings/sheet_commit.h"
#include "settings/workspace.h"

using namespace kelvaro;

namespace {

QByteArray fileStart(const QString& path, int bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.read(bytes);
}

// The typical graph read into a workspace as the window reads it.
void readTypicalGraph(Workspace& ws) {
    initializeWorkspace(ws);
    writeSheetCaptions(ws);
    ws.document.state.appendBase = -1;
    const OpenResult opened = openDataFile(ws.document, KELVARO_TEST_DATA "/typical_graph.csv");
    settleAfterRead(ws, opened.read);
}

// The two ways a print is made: the PDF a print queue gets, whose printable area lies inside
// margins of 4, 5, 6 and 7 mm, and the PDF file printed into where no printer is installed.
PrintResult printBy(bool queue, Workspace& ws, std::string& pdf) {
    if (queue)
        return printGraphForQueue(ws.document, ws.graph, ws.canvas, QtTextMeasurer(), QMarginsF(4, 5, 6, 7), pdf);
    return printGraphToPdf(ws.document, ws.graph, ws.canvas, QtTextMeasurer(), pdf);
}

void addPrintWays() {
    QTest::addColumn<bool>("queue");
    QTest::newRow("print queue") << true;
    QTest::newRow("PDF file") << false;
}

// The page's width and height in points as the PDF's first MediaBox gives them.
QSizeF mediaBoxPoints(const std::string& pdf) {
    static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf.data(), qsizetype(pdf.size())));
    if (!match.hasMatch()) return QSizeF();
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

// The middles of the outermost columns (or rows) whose dark pixels are within 5 % of the most of
// any: the frame's sides, which run its whole height (or width).
std::pair<double, double> frameSides(const QImage& page, bool columns) {
    const int lines = columns ? page.width() : page.height();
    const int along = columns ? page.height() : page.width();
    std::vector<int> dark(static_cast<std::size_t>(lines), 0);
    for (int i = 0; i < lines; ++i)
        for (int k = 0; k < along; ++k)
            if (qGray(columns ? page.pixel(i, k) : page.pixel(k, i)) < 128) ++dark[static_cast<std::size_t>(i)];
    const int most = *std::max_element(dark.begin(), dark.end());
    auto full = [&](int i) { return most > 0 && dark[static_cast<std::size_t>(i)] >= 0.95 * most; };
    int first = 0, last = lines - 1;
    while (first < lines && !full(first)) ++first;
    while (last > first && !full(last)) --last;
    int firstEnd = first, lastStart = last;
    while (firstEnd + 1 < lines && full(firstEnd + 1)) ++firstEnd;
    while (lastStart - 1 > first && full(lastStart - 1)) --lastStart;
    return {(first + firstEnd + 1) / 2.0, (lastStart + last + 1) / 2.0};
}

}  // namespace

class OutputCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printPassSeesPageFrameAndRestores_data() { addPrintWays(); }
    void printPassSeesPageFrameAndRestores();
    void refusedPaperRestoresAndSays_data() { addPrintWays(); }
    void refusedPaperRestoresAndSays();
    void printWithoutPrinterWritesPdf();
    void printToPdfPlacesFrameAtMargins();
    void printerSetupShowsDialogOnHeldPrinter();
    void printerSetupChoosingAFileSendsThePrintThere();
    void printerSetupIsASetupDialog();
    void copyOffersEveryFormatOfOnePicture();
    void saveWritesFormatByNameThenFilter_data();
    void saveWritesFormatByNameThenFilter();
    void saveCancelledOrRefusedLeavesFiles();
    void saveFailureSaysSoAndKeepsOldFile();

private:
    void openTypicalGraph();
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
    void setZoom(const char* text);

    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
};

void OutputCommandsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript();
    MainWindowOptions options;
    options.dialogs = std::make_unique<ScriptedDialogs>(script_);
    options.programFolder = dir_->path();
    window_ = std::make_unique<MainWindow>(std::move(options));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void OutputCommandsTest::cleanup() {
    if (window_) window_->workspace().document.state.modified = false;
    window_.reset();
    dir_.reset();
}

void OutputCommandsTest::openTypicalGraph() {
    script_.openAnswers.push_back(KELVARO_TEST_DATA "/typical_graph.csv");
    action("mnuOpen")->trigger();
    QVERIFY(action("mnuPrint")->isEnabled());
    QVERIFY(action("mnuMetaPaste")->isEnabled());
    QVERIFY(action("mnuMetaSave")->isEnabled());
}

void OutputCommandsTest::setZoom(const char* text) {
    auto* zoom = window_->findChild<QComboBox*>("cboGbai");
    const int index = zoom->findText(text);
    QVERIFY(index >= 0);
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
}

void OutputCommandsTest::printPassSeesPageFrameAndRestores() {
    QFETCH(bool, queue);
    Workspace ws;
    readTypicalGraph(ws);
    const ZoomChange half = changeZoom(ws.graph, ws.canvas, "50", true);
    ws.canvas = half.canvas;
    QCOMPARE(ws.graph.frameLeft, 600);
    QCOMPARE(ws.graph.frameBottom, 1445);
    const GraphSettings before = ws.graph;

    std::string pdf;
    const PrintResult result = printBy(queue, ws, pdf);

    QCOMPARE(int(result.outcome), int(PrintOutcome::Printed));
    QCOMPARE(result.passFrameLeft, 1200);
    QCOMPARE(result.passFrameTop, 150);
    QCOMPARE(result.passFrameRight, 5400);
    QCOMPARE(result.passFrameBottom, 2890);
    QCOMPARE(ws.graph.zoom, before.zoom);
    QCOMPARE(ws.graph.rescaleRatio, before.rescaleRatio);
    QCOMPARE(ws.graph.frameLeft, 600);
    QCOMPARE(ws.graph.frameTop, 75);
    QCOMPARE(ws.graph.frameRight, 2700);
    QCOMPARE(ws.graph.frameBottom, 1445);
    // The paper as the sheet has it: A4 portrait. Where the frame lands on it is measured by
    // printToPdfPlacesFrameAtMargins and, through a print queue, by window_print_cups_test.
    QCOMPARE(QByteArray::fromStdString(pdf.substr(0, 5)), QByteArray("%PDF-"));
    const QSizeF page = mediaBoxPoints(pdf);
    QVERIFY2(qAbs(page.width() - 210 * 72 / 25.4) < 0.5 && qAbs(page.height() - 297 * 72 / 25.4) < 0.5,
             qPrintable(QString("page %1 x %2 pt").arg(page.width()).arg(page.height())));
}

void OutputCommandsTest::refusedPaperRestoresAndSays() {
    QFETCH(bool, queue);
    Workspace ws;
    readTypicalGraph(ws);
    ws.canvas.widthTwips = 0;  // no paper a printer could take
    const GraphSettings before = ws.graph;
    std::string pdf = "left over";
    const PrintResult result = printBy(queue, ws, pdf);
    QCOMPARE(int(result.outcome), int(PrintOutcome::PaperRefused));
    QCOMPARE(result.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(result.messages[0].text).contains("受け付けません"));
    QCOMPARE(ws.graph.frameLeft, before.frameLeft);
    QCOMPARE(ws.graph.frameBottom, before.frameBottom);
    QCOMPARE(ws.graph.zoom, before.zoom);
    QVERIFY(pdf.empty());
}

void OutputCommandsTest::printWithoutPrinterWritesPdf() {
    openTypicalGraph();
    setZoom("50");
    const GraphSettings before = window_->workspace().graph;
    // No printer: the command says so and offers the PDF at true size. The name without
    // extension gets ".pdf"; an existing file is asked about first.
    QFile old(dir_->filePath("printed.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    script_.saveAnswers = {dir_->filePath("printed")};
    script_.questionAnswers = {DialogAnswer::Yes, DialogAnswer::Yes};
    action("mnuPrint")->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(2));
    QVERIFY(QString::fromStdString(script_.asked[0].text).startsWith("ﾌﾟﾘﾝﾀが見つかりません。"));
    QVERIFY(QString::fromStdString(script_.asked[0].text).contains("実寸のPDF"));
    QVERIFY(QString::fromStdString(script_.asked[0].text).contains("100%"));
    QVERIFY(QString::fromStdString(script_.asked[1].text).startsWith("printed.pdf は既に存在します。"));
    QCOMPARE(fileStart(dir_->filePath("printed.pdf"), 5), QByteArray("%PDF-"));
    QVERIFY(fileStart(dir_->filePath("printed.pdf"), 1 << 20).contains("/MediaBox [ 0 0 595.35 842 ]"));  // A4 exactly
    QVERIFY(script_.shown.empty());
    const GraphSettings& after = window_->workspace().graph;
    QCOMPARE(after.zoom, before.zoom);
    QCOMPARE(after.frameLeft, before.frameLeft);
    QCOMPARE(after.frameBottom, before.frameBottom);

    // Cancelled in the save dialog: nothing more.
    script_.questionAnswers = {DialogAnswer::Yes};
    action("mnuPrint")->trigger();
    QCOMPARE(script_.saveCalls, 2);
    QVERIFY(script_.shown.empty());
    // The PDF declined: no save dialog either.
    action("mnuPrint")->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(4));
    QCOMPARE(script_.saveCalls, 2);
    QVERIFY(script_.shown.empty());
}

// The PDF page is the whole paper and has no unprintable border: with printer offsets 4 and 5 mm
// and margins 25 and 30 mm, the frame lies 25 and 30 mm from the paper's edges, the sheet's size.
void OutputCommandsTest::printToPdfPlacesFrameAtMargins() {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    Workspace ws;
    readTypicalGraph(ws);
    ws.graph.printerOffsetLeftMm = 4;
    ws.graph.printerOffsetTopMm = 5;
    QVERIFY(commitSheetValue(ws, kRowMarginLeft, "25").accepted);
    QVERIFY(commitSheetValue(ws, kRowMarginTop, "30").accepted);
    std::string pdf;
    const PrintResult result = printGraphToPdf(ws.document, ws.graph, ws.canvas, QtTextMeasurer(), pdf);
    QCOMPARE(int(result.outcome), int(PrintOutcome::Printed));
    QVERIFY(pdf.find("/MediaBox [ 0 0 595.35 842 ]") != std::string::npos);  // A4 to the twip
    QFile file(dir_->filePath("page.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf.data(), static_cast<qint64>(pdf.size()));
    file.close();
    QProcess render;
    render.start("pdftoppm", {"-r", "254", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile", file.fileName(),
                              dir_->filePath("page")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(dir_->filePath("page.pgm"));
    QVERIFY(!page.isNull());
    constexpr double kDotsPerMm = 10;
    const auto [left, right] = frameSides(page, true);
    const auto [top, bottom] = frameSides(page, false);
    QVERIFY2(qAbs(left / kDotsPerMm - 25) <= 0.2, qPrintable(QString("left at %1 mm").arg(left / kDotsPerMm)));
    QVERIFY2(qAbs(top / kDotsPerMm - 30) <= 0.2, qPrintable(QString("top at %1 mm").arg(top / kDotsPerMm)));
    const double frameWidthMm = (ws.graph.pageFrame.right - ws.graph.pageFrame.left) / kTwipsPerMm;
    const double frameHeightMm = (ws.graph.pageFrame.bottom - ws.graph.pageFrame.top) / kTwipsPerMm;
    QVERIFY(qAbs((right - left) / kDotsPerMm - frameWidthMm) <= 0.2);
    QVERIFY(qAbs((bottom - top) / kDotsPerMm - frameHeightMm) <= 0.2);
}

void OutputCommandsTest::printerSetupShowsDialogOnHeldPrinter() {
    QVERIFY(action("mnuPrinterset")->isEnabled());
    script_.printerAnswers = {true};
    action("mnuPrinterset")->trigger();
    QCOMPARE(script_.printerSetups, 1);
    // The same printer stays held for printing and the wizard.
    QPrinter* first = &window_->printerHolder().printer();
    QCOMPARE(&window_->printerHolder().printer(), first);
}

// The real printer setup dialog sets up: its title and its button say nothing of printing.
void OutputCommandsTest::printerSetupIsASetupDialog() {
    QtDialogService dialogs;
    QPrinter printer(QPrinter::HighResolution);
    QString title;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        title = dialog->windowTitle();
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons()) buttons << button->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    QVERIFY(!dialogs.setupPrinter(window_.get(), printer));
    QCOMPARE(title, QString("ﾌﾟﾘﾝﾀの設定"));
    QVERIFY(!buttons.isEmpty());
    for (const QString& text : buttons) QVERIFY2(!text.contains("印刷"), qPrintable(text));
}

// An output file chosen in the printer setup is where the print goes: the PDF at true size.
void OutputCommandsTest::printerSetupChoosingAFileSendsThePrintThere() {
    openTypicalGraph();
    const QString path = dir_->filePath("chosen.pdf");
    script_.printerAnswers = {true};
    script_.printerChoice = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
    action("mnuPrinterset")->trigger();
    QCOMPARE(window_->printerHolder().outputFile(), path);
    action("mnuPrint")->trigger();
    QVERIFY(script_.asked.empty());
    QVERIFY(script_.shown.empty());
    QCOMPARE(script_.saveCalls, 0);
    QCOMPARE(fileStart(path, 5), QByteArray("%PDF-"));
    QVERIFY(fileStart(path, 1 << 20).contains("/MediaBox [ 0 0 595.35 842 ]"));
}

void OutputCommandsTest::copyOffersEveryFormatOfOnePicture() {
    openTypicalGraph();
    QClipboard* clipboard = QGuiApplication::clipboard();
    action("mnuMetaPaste")->trigger();
    const QMimeData* atFull = clipboard->mimeData();
    QVERIFY(atFull);
    // Offered, not yet made: a format is encoded when a program asks for it.
    const auto* offered = dynamic_cast<const PictureMimeData*>(atFull);
    QVERIFY(offered);
    QCOMPARE(offered->encodings(), 0);
    for (const char* type :
         {kEmfMimeType, kEmfMimeTypeX, kWmfMimeType, kWmfMimeTypeX, kBmpMimeType, kPngMimeType, kSvgMimeType}) {
        QVERIFY2(atFull->hasFormat(type), type);
        QVERIFY2(!atFull->data(type).isEmpty(), type);
    }
    QVERIFY(atFull->hasImage());
    const QByteArray emfAtFull = atFull->data(kEmfMimeType);
    const QByteArray wmfAtFull = atFull->data(kWmfMimeType);
    const QImage bitmap = qvariant_cast<QImage>(atFull->imageData());
    QCOMPARE(bitmap.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1), qRgb(255, 255, 255));
    QImage png;
    QVERIFY(png.loadFromData(atFull->data(kPngMimeType), "PNG"));
    QCOMPARE(png.size(), bitmap.size());
    QVERIFY(atFull->data(kSvgMimeType).contains("<svg"));

    setZoom("50");
    const GraphSettings before = window_->workspace().graph;
    QKeySequence copyKey = action("mnuMetaPaste")->shortcut();
    QCOMPARE(copyKey, QKeySequence("Ctrl+G"));
    action("mnuMetaPaste")->trigger();
    const QMimeData* atHalf = clipboard->mimeData();
    QVERIFY(atHalf);
    QCOMPARE(atHalf->data(kEmfMimeType), emfAtFull);
    QCOMPARE(atHalf->data(kWmfMimeType), wmfAtFull);
    // The canvas is drawn again at its zoom.
    const GraphSettings& after = window_->workspace().graph;
    QCOMPARE(after.zoom, 0.5f);
    QCOMPARE(after.frameLeft, before.frameLeft);
    QCOMPARE(after.frameRight, before.frameRight);
}

void OutputCommandsTest::saveWritesFormatByNameThenFilter_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");  // 0-based, in the dialog's order
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("startOffset");
    QTest::newRow("name .EMF under the WMF filter") << "chart.EMF" << 1 << "chart.EMF" << QByteArray(" EMF") << 40;
    QTest::newRow("no extension, BMP filter") << "chart" << 2 << "chart.bmp" << QByteArray("BM") << 0;
    QTest::newRow("name .wmf under the EMF filter")
        << "chart.wmf" << 0 << "chart.wmf" << QByteArray("\xd7\xcd\xc6\x9a") << 0;
    QTest::newRow("no extension, PNG filter") << "chart" << 3 << "chart.png" << QByteArray("\x89PNG") << 0;
    QTest::newRow("no extension, SVG filter") << "chart" << 4 << "chart.svg" << QByteArray("<?xml") << 0;
    QTest::newRow("no extension, PDF filter") << "chart" << 5 << "chart.pdf" << QByteArray("%PDF-") << 0;
}

void OutputCommandsTest::saveWritesFormatByNameThenFilter() {
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QFETCH(int, startOffset);
    openTypicalGraph();
    script_.saveAnswers = {dir_->filePath(chosen)};
    script_.saveFilterAnswers = {filter};
    action("mnuMetaSave")->trigger();
    QCOMPARE(script_.saveFilters.size(), std::size_t(1));
    QCOMPARE(script_.saveFilters[0].split(";;").size(), 6);
    QVERIFY(script_.saveFilters[0].startsWith("EMF(拡張ﾒﾀﾌｧｲﾙ) (*.emf);;WMF(ﾒﾀﾌｧｲﾙ) (*.wmf);;BMP(ﾋﾞｯﾄﾏｯﾌﾟ) (*.bmp)"));
    QVERIFY(script_.shown.empty());
    QCOMPARE(fileStart(dir_->filePath(written), startOffset + static_cast<int>(start.size())).mid(startOffset), start);
    // The clipboard got the picture as well, and encoded none of its formats: the save encoded its
    // one file.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(kEmfMimeType));
    const auto* offered = dynamic_cast<const PictureMimeData*>(QGuiApplication::clipboard()->mimeData());
    QVERIFY(offered);
    QCOMPARE(offered->encodings(), 0);
}

void OutputCommandsTest::saveCancelledOrRefusedLeavesFiles() {
    openTypicalGraph();
    QGuiApplication::clipboard()->setText("kept");
    // Cancelled: no file, no copy.
    action("mnuMetaSave")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));

    // An existing file, not to be replaced: the dialog comes back; then cancelled.
    QFile old(dir_->filePath("old.bmp"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    script_.saveAnswers = {dir_->filePath("old.bmp")};
    script_.questionAnswers = {DialogAnswer::No};
    action("mnuMetaSave")->trigger();
    QCOMPARE(script_.saveCalls, 3);
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(fileStart(dir_->filePath("old.bmp"), 10), QByteArray("old"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));

    // Replaced when the answer is yes.
    script_.saveAnswers = {dir_->filePath("old.bmp")};
    script_.questionAnswers = {DialogAnswer::Yes};
    action("mnuMetaSave")->trigger();
    QCOMPARE(fileStart(dir_->filePath("old.bmp"), 2), QByteArray("BM"));
}

void OutputCommandsTest::saveFailureSaysSoAndKeepsOldFile() {
    openTypicalGraph();
    script_.saveAnswers = {dir_->filePath("missing/chart.emf")};
    action("mnuMetaSave")->trigger();
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(script_.shown[0].title, std::string("画像をﾌｧｲﾙに保存"));
    QVERIFY(QString::fromStdString(script_.shown[0].text).startsWith("ファイルを保存できませんでした。"));
    QVERIFY(!QFile::exists(dir_->filePath("missing/chart.emf")));
}

int main(int argc, char** argv) {
    // No printer, whatever the machine has: the client asks a scheduler that is not there.
    QTemporaryDir cups;
    qputenv("CUPS_SERVER", QFile::encodeName(cups.filePath("no-scheduler.sock")));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(cups.path()));
    QApplication app(argc, argv);
    OutputCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "output_commands_test.moc"
