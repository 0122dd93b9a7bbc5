// Graph files in the window: chosen by content when opened (from the dialog, a recent item or a
// drop), saved beside CSV, the overwrite save writing the kind last used, every change of a graph
// document asked about; the recovery copy written while work is unsaved, removed by a save or a
// clean exit, and offered at the next start, also after the program was killed; and a whole graph
// that draws, exports and saves to the same bytes in a new process.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <iostream>
#include <memory>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/main_window.h"
#include "app/path_text.h"
#include "config/graph_file.h"
#include "config/recovery_files.h"
#include "document/atomic_file.h"
#include "document/text_encoding.h"
#include "settings/page_geometry.h"
#include "settings/sheet_commit.h"
#include "settings/style_table.h"
#include "scripted_dialogs.h"
#include "window_test_support.h"

using namespace kelvaro;

namespace {

const char kCsv[] = "1,2,5\r\n2,4,4\r\n3,6,3\r\n4,8,2\r\n";
const char kCatalogue[] = "\"方眼紙 1mm A4\",210,297,0,15,20,10,17.5,17,25\r\n";

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct Window {
    explicit Window(const QString& folder, int recoveryIntervalMs = 3600 * 1000) {
        MainWindowOptions options;
        options.dialogs = std::make_unique<ScriptedDialogs>(script);
        options.programFolder = folder;
        options.recoveryFolder = folder + "/state";
        options.recoveryIntervalMs = recoveryIntervalMs;
        window = std::make_unique<MainWindow>(std::move(options));
        window->show();
    }
    ~Window() {
        if (window) window->workspace().document.state.modified = false;
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    void open(const QString& path) {
        script.openAnswers.push_back(path);
        action("mnuOpen")->trigger();
    }
    void saveAs(const QString& path, int filter) {
        script.saveAnswers.push_back(path);
        script.saveFilterAnswers.push_back(filter);
        action("mnuSaveAs")->trigger();
    }
    // The picture's file through the window's image save, by the dialog's filter.
    void saveImage(const QString& path, int filter) {
        script.saveAnswers.push_back(path);
        script.saveFilterAnswers.push_back(filter);
        action("mnuMetaSave")->trigger();
    }
    Workspace& ws() const { return window->workspace(); }

    DialogScript script;
    std::unique_ptr<MainWindow> window;
};

bool commit(Workspace& ws, int row, const std::string& text) {
    if (commitSheetValue(ws, row, text).accepted) return true;
    std::cerr << "refused: row " << row << " " << text << "\n";
    return false;
}

// The acceptance graph: Japanese titles, log X, a Y2 series, a quadratic fit, other styles, a
// dragged title, a bold 14 pt title font, a catalogue paper and a 25/30/100/80 mm frame.
bool setUpWholeGraph(MainWindow& window) {
    Workspace ws = window.workspace();
    const bool committed =
        commit(ws, kRowTitle, "温度と圧力") && commit(ws, kRowXTitle, "時間 (秒)") && commit(ws, kRowY1Title, "圧力") &&
        commit(ws, kRowY2Title, "温度") && commit(ws, kRowXKind, std::string(kAxisKindItems[1])) &&
        commit(ws, kRowPaper, "方眼紙 1mm A4") && commit(ws, kRowMarginLeft, "25") && commit(ws, kRowMarginTop, "30") &&
        commit(ws, kRowGraphWidth, "100") && commit(ws, kRowGraphHeight, "80");
    chooseStyleItem(ws.document, ws.styles, 2, kStyleColStyle, 4);  // quadratic fit
    chooseStyleItem(ws.document, ws.styles, 2, kStyleColMark, 5);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColAxis, 2);  // Y2
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColPattern, 1);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColColor, 4);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColLineWidth, 2);
    TitleFontRecord& font = ws.graph.titleFonts[kTitleGraph];
    font.bold = true;
    font.sizePt = 14;
    // The graph title where the user dropped it.
    ws.graph.titleAtDefault[kTitleGraph] = false;
    ws.graph.titleOffset[kTitleGraph] = TitleOffset{1234, -567};
    window.adoptWorkspace(ws);
    window.workspace().document.state.modified = true;
    return committed;
}

const QStringList kPictures = {"graph.png", "graph.emf", "graph.pdf"};
const int kPictureFilters[] = {3, 0, 5};

void savePictures(Window& w, const QString& folder) {
    for (int i = 0; i < kPictures.size(); ++i) w.saveImage(folder + "/" + kPictures[i], kPictureFilters[i]);
}

// The child processes: a window that opens a graph file and writes its pictures and the graph
// again; a window with unsaved work that waits to be killed once its recovery copy is written.
int runChild(const QStringList& args) {
    const QString folder = args.value(2);
    if (args.value(1) == "--outputs") {
        Window w(folder);
        w.window->openFileAtStart(args.value(3));
        savePictures(w, args.value(4));
        w.action("mnuSave")->trigger();
        for (const UserMessage& shown : w.script.shown) std::cerr << shown.text << "\n";
        return w.script.shown.empty() ? 0 : 1;
    }
    if (args.value(1) == "--recovery") {
        Window w(folder, 20);
        w.window->openFileAtStart(folder + "/data.csv");
        commit(w.ws(), kRowTitle, "killed before saving");
        w.ws().document.state.modified = true;
        QTimer ready;
        QObject::connect(&ready, &QTimer::timeout, [&] {
            if (!pathIsMissing(w.window->recoveryFilePath())) {
                std::cout << "ready" << std::endl;
                ready.stop();
            }
        });
        ready.start(10);
        return QApplication::exec();
    }
    return 2;
}

}  // namespace

class GraphDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openChoosesByContent_data();
    void openChoosesByContent();
    void overwriteWritesTheKindLastUsed();
    void everyChangeOfAGraphIsAskedAbout_data();
    void everyChangeOfAGraphIsAskedAbout();
    void droppedGraphFileOpensAfterTheSavePrompt();
    void brokenGraphFileLeavesTheDocument();
    void recoveryCopyFollowsUnsavedWork();
    void recoveryIsOfferedAtTheNextStart_data();
    void recoveryIsOfferedAtTheNextStart();
    void recoveryNotAnsweredIsOfferedAgain();
    void killedProgramsWorkIsRestored();
    void wholeGraphComesBackToTheSameBytes();
    void fitModelAndBandsComeBackWithTheGraph_data();
    void fitModelAndBandsComeBackWithTheGraph();
    void typedMarginsHoldWhereThePrinterOffsetsDiffer_data();
    void typedMarginsHoldWhereThePrinterOffsetsDiffer();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        return testing::writeScratchFile(*dir_, name, bytes);
    }
    // A graph file of kCsv with a title, saved by a window of its own.
    QString graphFile(const QString& name, const std::string& title);
    // The recovery copy of a window with an edit that ended without a close, as after a crash.
    std::string leaveRecoveryCopy();

    std::unique_ptr<QTemporaryDir> dir_;
};

void GraphDocumentsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    write("GraphPaper.dat", QByteArray::fromStdString(utf8ToCp932(kCatalogue)));
}

void GraphDocumentsTest::cleanup() { dir_.reset(); }

std::string GraphDocumentsTest::leaveRecoveryCopy() {
    Window first(dir_->path());
    first.window->openFileAtStart(write("data.csv", kCsv));
    commit(first.ws(), kRowY1Title, "残った題");
    first.ws().document.state.modified = true;
    first.window->updateRecoveryFile();
    // The copy is left under a pid that has ended (our own pid counts as one).
    return first.window->recoveryFilePath();
}

QString GraphDocumentsTest::graphFile(const QString& name, const std::string& title) {
    Workspace ws;
    initializeWorkspace(ws);
    writeSheetCaptions(ws);
    ws.document.state.fileName = "data.csv";
    settleAfterRead(ws, readDataBytes(ws.document, kCsv));
    commit(ws, kRowTitle, title);
    const QString file = path(name);
    saveGraphFile(pathBytes(file), ws);
    return file;
}

void GraphDocumentsTest::openChoosesByContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("graph");
    QTest::newRow("graph file") << "g.kelvaro" << true;
    QTest::newRow("graph file under a data file's name") << "g.csv" << true;
    QTest::newRow("data file under a graph file's name") << "d.kelvaro" << false;
}

void GraphDocumentsTest::openChoosesByContent() {
    QFETCH(QString, name);
    QFETCH(bool, graph);
    const QString file = graph ? graphFile(name, "グラフの題") : write(name, "7,8\r\n9,10\r\n");
    Window w(dir_->path());
    w.open(file);
    QVERIFY2(w.script.shown.empty(), w.script.shown.empty() ? "" : w.script.shown[0].text.c_str());
    QCOMPARE(w.window->documentKind(), graph ? MainWindow::DocumentKind::Graph : MainWindow::DocumentKind::Data);
    QCOMPARE(w.window->windowTitle(), "Kelvaro 32 - [" + name + "]");
    QCOMPARE(w.ws().graph.sheetText[kRowTitle], graph ? std::string("グラフの題") : std::string());
    QCOMPARE(w.ws().document.table.lastColumn, std::int16_t(graph ? 2 : 1));
    // An opened graph has nothing to save yet; an opened data file behaves as before.
    if (graph) QVERIFY(!w.window->hasUnsavedChanges());
    QCOMPARE(w.window->recentFiles().front(), pathBytes(file));
}

void GraphDocumentsTest::overwriteWritesTheKindLastUsed() {
    Window w(dir_->path());
    w.open(write("data.csv", kCsv));
    // The save dialog offers the graph file after CSV, and starts on the kind of the document.
    w.saveAs(path("g"), 1);
    QCOMPARE(w.script.saveFilters.back(), QString("CSV(カンマ区切り) (*.csv);;ｸﾞﾗﾌﾌｧｲﾙ (*.kelvaro)"));
    QVERIFY(looksLikeGraphFile(fileBytes(path("g.kelvaro")).toStdString()));
    QCOMPARE(w.window->windowTitle(), QString("Kelvaro 32 - [g.kelvaro]"));
    QCOMPARE(w.window->documentKind(), MainWindow::DocumentKind::Graph);
    QVERIFY(!w.window->hasUnsavedChanges());

    commit(w.ws(), kRowTitle, "上書きした題");
    w.action("mnuSave")->trigger();
    QVERIFY(fileBytes(path("g.kelvaro")).contains("上書きした題"));
    QCOMPARE(fileBytes(path("data.csv")), QByteArray(kCsv));
    QVERIFY(!w.window->hasUnsavedChanges());

    // Save as offers the graph filter first now; a CSV chosen makes the overwrite write CSV.
    w.saveAs(path("d"), 0);
    QCOMPARE(w.window->documentKind(), MainWindow::DocumentKind::Data);
    QCOMPARE(fileBytes(path("d.csv")), QByteArray(kCsv));
    QFile::remove(path("d.csv"));
    w.action("mnuSave")->trigger();
    QCOMPARE(fileBytes(path("d.csv")), QByteArray(kCsv));
    // A name with the graph file's extension is a graph file whatever the filter.
    w.saveAs(path("h.KELVARO"), 0);
    QVERIFY(looksLikeGraphFile(fileBytes(path("h.KELVARO")).toStdString()));
    QCOMPARE(w.window->documentKind(), MainWindow::DocumentKind::Graph);
    QVERIFY(w.script.shown.empty());
}

void GraphDocumentsTest::everyChangeOfAGraphIsAskedAbout_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asked");
    QTest::newRow("nothing, drawn again") << "draw" << false;
    QTest::newRow("title") << "title" << true;
    QTest::newRow("axis limit") << "limit" << true;
    QTest::newRow("series style") << "style" << true;
    QTest::newRow("title font") << "font" << true;
    QTest::newRow("frame margin") << "frame" << true;
    QTest::newRow("title place") << "place" << true;
    QTest::newRow("zoom") << "zoom" << true;
    QTest::newRow("data added") << "data" << true;
}

void GraphDocumentsTest::everyChangeOfAGraphIsAskedAbout() {
    QFETCH(QString, change);
    QFETCH(bool, asked);
    const QString file = graphFile("g.kelvaro", "題");
    Window w(dir_->path());
    w.window->openFileAtStart(file);
    QVERIFY(!w.window->hasUnsavedChanges());
    Workspace& ws = w.ws();
    if (change == "title") commit(ws, kRowTitle, "別の題");
    if (change == "limit") commit(ws, kRowY1Max, "50");
    if (change == "style") chooseStyleItem(ws.document, ws.styles, 2, kStyleColColor, 3);
    if (change == "font") ws.graph.titleFonts[kTitleX].italic = true;
    if (change == "frame") commit(ws, kRowMarginLeft, "33");
    if (change == "place") {
        ws.graph.titleAtDefault[kTitleY1] = false;
        ws.graph.titleOffset[kTitleY1] = TitleOffset{-300, 400};
    }
    if (change == "zoom") ws.canvas = changeZoom(ws.graph, ws.canvas, "50", false).canvas;
    if (change == "data") {
        w.script.openAnswers.push_back(write("more.csv", "9,8\r\n7,6\r\n"));
        w.action("mnuAdd")->trigger();
        QCOMPARE(w.ws().document.table.lastColumn, std::int16_t(4));
        QCOMPARE(w.window->windowTitle(), QString("Kelvaro 32 - [g.kelvaro]"));
    }
    w.window->drawGraph();
    QCOMPARE(w.window->hasUnsavedChanges(), asked);
    w.script.questionAnswers = {DialogAnswer::Cancel};
    w.action("mnuNew")->trigger();
    QCOMPARE(w.script.asked.size(), std::size_t(asked ? 1 : 0));
    // Cancelled: the graph stays, still unsaved.
    QCOMPARE(w.window->hasUnsavedChanges(), asked);
}

void GraphDocumentsTest::droppedGraphFileOpensAfterTheSavePrompt() {
    const QString file = graphFile("dropped.kelvaro", "落とした題");
    Window w(dir_->path());
    w.window->openFileAtStart(write("data.csv", kCsv));
    w.ws().document.state.modified = true;
    w.script.questionAnswers = {DialogAnswer::No};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = w.window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.window.get(), &drop);
    QVERIFY(w.script.asked.empty());  // not while the drop is under way
    QCoreApplication::processEvents();
    QCOMPARE(w.script.asked.size(), std::size_t(1));
    QCOMPARE(w.ws().graph.sheetText[kRowTitle], std::string("落とした題"));
    QCOMPARE(w.window->windowTitle(), QString("Kelvaro 32 - [dropped.kelvaro]"));
}

void GraphDocumentsTest::brokenGraphFileLeavesTheDocument() {
    const QString broken = write("broken.kelvaro", "{\"format\": \"kelvaro-graph\", \"version\": 1, \"sheet\": [");
    Window w(dir_->path());
    w.window->openFileAtStart(write("data.csv", kCsv));
    w.open(broken);
    QCOMPARE(w.script.shown.size(), std::size_t(1));
    QCOMPARE(w.window->windowTitle(), QString("Kelvaro 32 - [data.csv]"));
    QCOMPARE(w.ws().document.table.lastColumn, std::int16_t(2));
    QCOMPARE(w.window->documentKind(), MainWindow::DocumentKind::Data);
}

void GraphDocumentsTest::recoveryCopyFollowsUnsavedWork() {
    Window w(dir_->path());
    const QString copy = pathText(w.window->recoveryFilePath());
    QVERIFY(copy.startsWith(path("state/recovery-")));
    w.window->updateRecoveryFile();
    QVERIFY(!QFile::exists(copy));  // nothing unsaved
    w.window->openFileAtStart(write("data.csv", kCsv));
    commit(w.ws(), kRowTitle, "未保存の題");
    w.ws().document.state.modified = true;
    w.window->updateRecoveryFile();
    const GraphFileRead read = openGraphFile(pathBytes(copy), GraphSettings{});
    QVERIFY(read.ok);
    QCOMPARE(read.workspace.graph.sheetText[kRowTitle], std::string("未保存の題"));
    // Entries in the data list not yet drawn are in the copy, read back.
    w.window->showDataList();
    w.window->dataList()->listModel()->setText(1, 1, "42.5");
    w.ws().document.state.listEdited = true;
    w.window->updateRecoveryFile();
    const GraphFileRead listed = openGraphFile(pathBytes(copy), GraphSettings{});
    QVERIFY(listed.ok);
    QCOMPARE(listed.workspace.document.table.at(1, 1).value, 42.5);
    QCOMPARE(w.ws().document.table.at(1, 1).value, 4.0);  // the window's document waits for the draw
    w.ws().document.state.listEdited = false;
    // A save removes it; new unsaved work writes it again; a clean exit removes it.
    w.saveAs(path("saved"), 0);
    QVERIFY(!QFile::exists(copy));
    w.ws().document.state.modified = true;
    w.window->updateRecoveryFile();
    QVERIFY(QFile::exists(copy));
    w.script.questionAnswers = {DialogAnswer::No};
    QVERIFY(w.window->close());
    QVERIFY(!QFile::exists(copy));
}

void GraphDocumentsTest::recoveryIsOfferedAtTheNextStart_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("yes restores as unsaved") << int(DialogAnswer::Yes) << true;
    QTest::newRow("no drops the copy") << int(DialogAnswer::No) << false;
}

void GraphDocumentsTest::recoveryIsOfferedAtTheNextStart() {
    QFETCH(int, answer);
    QFETCH(bool, restored);
    const std::string left = leaveRecoveryCopy();
    QVERIFY(!pathIsMissing(left));
    Window next(dir_->path());
    QVERIFY(!next.window->hasUnsavedChanges());
    next.script.questionAnswers = {DialogAnswer(answer)};
    QCOMPARE(next.window->offerRecovery(), restored);
    QCOMPARE(next.script.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(next.script.asked[0].title), QString("データの復元"));
    QCOMPARE(next.ws().graph.sheetText[kRowY1Title], restored ? std::string("残った題") : std::string());
    QCOMPARE(next.window->hasUnsavedChanges(), restored);
    // The copy has become the new run's own when restored, and is gone when not.
    QCOMPARE(pathIsMissing(next.window->recoveryFilePath()), !restored);
    QVERIFY(!next.window->offerRecovery());
    QCOMPARE(next.script.asked.size(), std::size_t(1));
}

// Escape or the box's close button decides nothing: the copy stays for the next start.
void GraphDocumentsTest::recoveryNotAnsweredIsOfferedAgain() {
    const std::string left = leaveRecoveryCopy();
    {
        Window next(dir_->path());
        next.script.questionAnswers = {DialogAnswer::Cancel};
        QVERIFY(!next.window->offerRecovery());
        QCOMPARE(next.script.asked.size(), std::size_t(1));
        QVERIFY(!pathIsMissing(left));
        QCOMPARE(next.ws().graph.sheetText[kRowY1Title], std::string());
        QVERIFY(!next.window->hasUnsavedChanges());
        QVERIFY(next.window->close());
    }
    Window third(dir_->path());
    third.script.questionAnswers = {DialogAnswer::Yes};
    QVERIFY(third.window->offerRecovery());
    QCOMPARE(third.ws().graph.sheetText[kRowY1Title], std::string("残った題"));
}

void GraphDocumentsTest::killedProgramsWorkIsRestored() {
    write("data.csv", kCsv);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", "--recovery", dir_->path()});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForReadyRead(60000), child.readAllStandardError().constData());
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ready"));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    Window next(dir_->path());
    next.script.questionAnswers = {DialogAnswer::Yes};
    QVERIFY(next.window->offerRecovery());
    QCOMPARE(next.ws().graph.sheetText[kRowTitle], std::string("killed before saving"));
    QCOMPARE(next.ws().document.table.lastColumn, std::int16_t(2));
    QVERIFY(next.window->hasUnsavedChanges());
    // The save prompt asks about it, and the save dialog starts on the graph file.
    next.script.questionAnswers = {DialogAnswer::Yes};
    next.script.saveAnswers = {path("restored")};
    next.action("mnuNew")->trigger();
    QCOMPARE(next.script.asked.size(), std::size_t(2));
    QVERIFY(fileBytes(path("restored.kelvaro")).contains("killed before saving"));
}

void GraphDocumentsTest::wholeGraphComesBackToTheSameBytes() {
    QVERIFY(QDir(dir_->path()).mkpath("before"));
    QVERIFY(QDir(dir_->path()).mkpath("after"));
    const QString graph = path("whole.kelvaro");
    {
        Window w(dir_->path());
        w.window->openFileAtStart(write("data.csv",
                                        "1,2.5,0.1\r\n10,3,0.3\r\n100,7.25,0.2\r\n1000,9,0.5\r\n"
                                        "10000,12.125,0.4\r\n"));
        QVERIFY(setUpWholeGraph(*w.window));
        savePictures(w, path("before"));
        w.saveAs(graph, 1);
        QVERIFY2(w.script.shown.empty(), w.script.shown.empty() ? "" : w.script.shown[0].text.c_str());
        QVERIFY(!w.window->hasUnsavedChanges());
        QVERIFY(w.window->close());
    }
    const QByteArray saved = fileBytes(graph);
    QVERIFY(saved.contains("温度と圧力"));
    QVERIFY(saved.contains("方眼紙 1mm A4"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--child", "--outputs", dir_->path(), graph, path("after")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    for (const QString& picture : kPictures) {
        const QByteArray before = fileBytes(path("before/" + picture));
        QVERIFY2(before.size() > 100, qPrintable(picture));
        QVERIFY2(fileBytes(path("after/" + picture)) == before, qPrintable(picture));
    }
    QCOMPARE(fileBytes(graph), saved);  // the overwrite save of the opened graph
}

void GraphDocumentsTest::fitModelAndBandsComeBackWithTheGraph_data() {
    QTest::addColumn<bool>("bands");
    QTest::newRow("bands shown") << true;
    QTest::newRow("bands hidden") << false;
}

// The graph file holds the series' own fit model and the bands' switch; the window that opens it
// shows them whatever its own settings file says.
void GraphDocumentsTest::fitModelAndBandsComeBackWithTheGraph() {
    QFETCH(bool, bands);
    const UserFitModel fit{"a*x+b", {{"a", 2, 0.0, 10.0}, {"b", -1, {}, {}}}};
    const QString graph = path("fit.kelvaro");
    {
        Window w(dir_->path());
        w.open(write("data.csv", kCsv));
        if (w.action("mnuConfidenceBand")->isChecked() != bands) w.action("mnuConfidenceBand")->trigger();
        w.ws().document.records[2].userFit = fit;
        w.saveAs(graph, 1);
        QVERIFY2(w.script.shown.empty(), w.script.shown.empty() ? "" : w.script.shown[0].text.c_str());
    }
    Window w(dir_->path());
    QCOMPARE(w.action("mnuConfidenceBand")->isChecked(), bands);
    w.action("mnuConfidenceBand")->trigger();
    QCOMPARE(w.action("mnuConfidenceBand")->isChecked(), !bands);
    w.open(graph);
    QVERIFY2(w.script.shown.empty(), w.script.shown.empty() ? "" : w.script.shown[0].text.c_str());
    QCOMPARE(w.window->documentKind(), MainWindow::DocumentKind::Graph);
    QCOMPARE(w.ws().graph.confidenceBands, bands);
    QCOMPARE(w.action("mnuConfidenceBand")->isChecked(), bands);
    QVERIFY(w.ws().document.records[2].userFit == fit);
    QVERIFY(w.ws().document.records[3].userFit == UserFitModel{});
}

void GraphDocumentsTest::typedMarginsHoldWhereThePrinterOffsetsDiffer_data() {
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<float>("leftMm");  // the offsets here for the graph's orientation
    QTest::addColumn<float>("topMm");
    QTest::newRow("portrait") << false << 6.0f << 7.0f;
    QTest::newRow("landscape, opened in a portrait window") << true << 8.0f << 9.0f;
}

// A graph written where the printer offsets are 4 mm left and 5 mm top, its margins typed as 25
// and 30 mm, opened where they are others: the frame keeps the typed margins on this paper, with
// the offsets this printer has for the graph's orientation.
void GraphDocumentsTest::typedMarginsHoldWhereThePrinterOffsetsDiffer() {
    QFETCH(bool, landscape);
    QFETCH(float, leftMm);
    QFETCH(float, topMm);
    Workspace written;
    initializeWorkspace(written);
    writeSheetCaptions(written);
    written.document.state.fileName = "data.csv";
    settleAfterRead(written, readDataBytes(written.document, kCsv));
    written.graph.printerOffsetLeftMm = 4;
    written.graph.printerOffsetTopMm = 5;
    if (landscape) QVERIFY(commitSheetChoice(written, kRowOrientation, 1).accepted);
    QVERIFY(commit(written, kRowMarginLeft, "25") && commit(written, kRowMarginTop, "30"));
    const QString graph = path("other_machine.kelvaro");
    QVERIFY(saveGraphFile(pathBytes(graph), written).ok);

    // The program's settings file, named after it.
    write(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini",
          "[PrinterSetting]\r\nPortait_LM=6\r\nPortait_TM=7\r\nLandscape_LM=8\r\nLandscape_TM=9\r\n");
    Window w(dir_->path());
    QCOMPARE(w.ws().graph.orientation, PaperOrientation::Portrait);
    w.open(graph);
    QVERIFY2(w.script.shown.empty(), w.script.shown.empty() ? "" : w.script.shown[0].text.c_str());
    const GraphSettings& opened = w.ws().graph;
    QCOMPARE(opened.orientation, landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait);
    QCOMPARE(opened.printerOffsetLeftMm, leftMm);
    QCOMPARE(opened.printerOffsetTopMm, topMm);
    QCOMPARE(opened.sheetText[kRowMarginLeft], std::string("25"));
    QCOMPARE(opened.sheetText[kRowMarginTop], std::string("30"));
    QVERIFY(qAbs(opened.pageFrame.left / kTwipsPerMm + leftMm - 25) < 1e-9);
    QVERIFY(qAbs(opened.pageFrame.top / kTwipsPerMm + topMm - 30) < 1e-9);
    QCOMPARE(opened.pageFrame.right - opened.pageFrame.left,
             written.graph.pageFrame.right - written.graph.pageFrame.left);
    QVERIFY(!w.window->hasUnsavedChanges());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == "--child") return runChild(args);
    GraphDocumentsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "graph_documents_test.moc"
