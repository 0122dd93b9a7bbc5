// The View menu's watch of the opened data file: a file that a writer keeps appending to, one
// replaced by a rename, one removed and written again, edits that hold the read back, and the
// option in the settings file.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/data_file_watcher.h"
#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/main_window.h"
#include "app/paper_canvas.h"
#include "scripted_dialogs.h"

using namespace kelvaro;

namespace {

// Line k of the files here: "k,k*k".
std::string dataLine(int k) { return std::to_string(k) + "," + std::to_string(k * k) + "\r\n"; }

std::string dataLines(int first, int count) {
    std::string bytes;
    for (int k = first; k < first + count; ++k) bytes += dataLine(k);
    return bytes;
}

// Opens, writes once and closes on every call, so each call is a separate write the watcher can
// see; flags defaults to O_TRUNC, which replaces the file, while O_APPEND adds to its end; a
// failed open, a short write or a failed close returns false.
bool writeBytes(const std::string& path, const std::string& bytes, int flags = O_TRUNC) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written;
}

// The rows the document holds are lines first..first+rows-1 of the files here, whole.
bool holdsLines(const Document& document, int first, int rows) {
    // The table must have exactly two columns and exactly `rows` rows, each numeric with the
    // expected pair; for first 10 and rows 4 that is lastRow 3, row 0 holding 10 and 100, and row
    // 3 holding 13 and 169.
    const DataTable& table = document.table;
    if (table.lastColumn != 1 || table.lastRow != rows - 1) return false;
    for (int r = 0; r < rows; ++r) {
        const int k = first + r;
        if (!table.at(0, r).isNumber() || table.at(0, r).value != k) return false;
        if (!table.at(1, r).isNumber() || table.at(1, r).value != k * k) return false;
    }
    return true;
}

// Every complete line of the file is there, none half.
bool wholeLinesOnly(const Document& document) {
    // A half line fails the pair check: the first half of "12,144\r\n" is "12,1", which reads back
    // as 12 and 1, and 1 is not 144.
    const DataTable& table = document.table;
    if (table.lastColumn != 1) return false;
    // Passing lastRow + 1 as the row count means any row count passes, as long as the rows run 0,
    // 1, 2 and so on with their squares.
    return holdsLines(document, 0, table.lastRow + 1);
}

}  // namespace

// QtTest calls init before each test function and cleanup after it, so every test gets its own
// scratch folder, dialog script and window.
class DataFileWatchTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writerAppendsALineEveryTenthOfASecond();
    void followsTheFile_data();
    void followsTheFile();
    void aFileNamedInCp932IsFollowed();
    void editsNotSavedHoldTheReadBack_data();
    void editsNotSavedHoldTheReadBack();
    void theOptionIsKeptInTheSettingsFile();
    void theFileFollowedGoesWithTheDocument_data();
    void theFileFollowedGoesWithTheDocument();
    void theDataListShownIsRefreshed();
    void readerMessagesGoToTheStatusBar_data();
    void readerMessagesGoToTheStatusBar();
    void theNoteGoesWithTheData_data();
    void theNoteGoesWithTheData();

private:
    // A window on the scratch folder with the watch switched on and `bytes` opened from `name`.
    void openWatched(const std::string& bytes, const std::string& name = "log.csv");
    // Looks up the View menu's checkable watch action by object name; returns null if no action
    // has that name.
    QAction* watchCommand() const { return window_->findChild<QAction*>("mnuWatchFile"); }
    const Document& document() const { return window_->workspace().document; }
    // What the status bar's watch label shows; empty when hidden.
    QString watchNote() const {
        // Also empty when no label has that name.
        const auto* note = window_->findChild<QLabel*>("lblFileWatch");
        return note && note->isVisible() ? note->text() : QString();
    }
    QString settingsText() const {
        // Empty when the file cannot be opened, so a settings file that has not been written yet
        // counts as holding nothing.
        QFile file(QString::fromStdString(window_->settingsFile().path()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Tests push answers into script_ after the window is built and expect the window's dialogs to
    // give them back.
    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
    std::string path_;
    // Counts watchedFileRead signals since init.
    int reads_ = 0;
};

void DataFileWatchTest::init() {
    // The window's program folder is the scratch folder, so a second window given the same folder
    // sees the same settings, as theOptionIsKeptInTheSettingsFile needs.
    dir_ = std::make_unique<QTemporaryDir>();
    // A new script, so that answers queued by one test do not carry over into the next.
    script_ = DialogScript{};
    MainWindowOptions options;
    options.dialogs = std::make_unique<ScriptedDialogs>(script_);
    options.programFolder = dir_->path();
    window_ = std::make_unique<MainWindow>(std::move(options));
    // Shown and exposed before any check, because the isVisible checks on the status label and the
    // data list need a visible window.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    reads_ = 0;
    // reads_ is reset before connecting, so it only counts reads made during this test; the
    // connection ends when window_ is destroyed.
    connect(window_.get(), &MainWindow::watchedFileRead, this, [this] { ++reads_; });
}

void DataFileWatchTest::cleanup() {
    // The window goes before the folder it was given.
    window_.reset();
    dir_.reset();
}

void DataFileWatchTest::openWatched(const std::string& bytes, const std::string& name) {
    path_ = dir_->path().toStdString() + "/" + name;
    // The file is written before the watch is switched on and before it is opened, so the first
    // content comes from the open, not from a watched read.
    QVERIFY(writeBytes(path_, bytes));
    // trigger() toggles the checkable action, so it is only triggered while unchecked; triggering
    // a checked action would switch the watch off.
    if (!watchCommand()->isChecked()) watchCommand()->trigger();
    QVERIFY(window_->dataFileWatched());
    window_->openFileAtStart(path_);
}

void DataFileWatchTest::writerAppendsALineEveryTenthOfASecond() {
    openWatched(dataLine(0));
    QVERIFY(holdsLines(document(), 0, 1));
    // What the user set stays through every read.
    Workspace& workspace = window_->workspace();
    workspace.document.records[2].color = 4;
    workspace.styles.cells[2][kStyleColColor] = std::string(kColorItems[4]);
    workspace.graph.titleText[0] = "Live";
    workspace.graph.titleFonts[0].sizePt = 20.0f;
    // The pass places the new title; what the graph holds after it is what every read must keep.
    window_->drawGraph();
    const GraphSettings graphBefore = workspace.graph;

    bool halfLineSeen = false;
    bool styleLost = false;
    // The flags only ever go from false to true, so one bad read at any point in the run is still
    // seen by the checks after the join.
    connect(window_.get(), &MainWindow::watchedFileRead, this, [&] {
        halfLineSeen = halfLineSeen || !wholeLinesOnly(document());
        styleLost = styleLost || document().records[2].color != 4 || !(window_->workspace().graph == graphBefore);
    });

    // Each line goes out in two writes, the second 30 ms after the first: a read between them
    // finds half a line.
    constexpr int kLines = 50;
    // Atomic because the writer thread sets these flags while the main thread reads them.
    std::atomic<bool> writerDone{false};
    std::atomic<bool> writerFailed{false};
    // The thread gets its own copy of the path and never reads the test object.
    const std::string path = path_;
    // The writer uses only POSIX calls and touches no Qt object; it takes about 100 ms per line,
    // so 50 lines is roughly five seconds, well inside the 20 s wait below.
    std::thread writer([&writerDone, &writerFailed, path] {
        for (int k = 1; k <= kLines; ++k) {
            const std::string line = dataLine(k);
            // For dataLine(12) = "12,144\r\n" (8 bytes), cut is 4: the writer writes "12,1",
            // waits, then writes "44\r\n".
            const std::size_t cut = line.size() / 2;
            if (!writeBytes(path, line.substr(0, cut), O_APPEND)) writerFailed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (!writeBytes(path, line.substr(cut), O_APPEND)) writerFailed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(70));
        }
        writerDone = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(writerDone && holdsLines(document(), 0, kLines + 1), 20000);
    // Joined only after the wait, so the flags below are final.
    writer.join();

    QVERIFY(!writerFailed);
    QVERIFY(!halfLineSeen);
    QVERIFY(!styleLost);
    // It followed the writer along, not only at the end.
    QVERIFY(reads_ > 1);
    // The canvas shows the last read.
    QVERIFY(window_->canvasPane()->canvas()->hasPicture());
    // The style cell text stays the colour item chosen above, not only the record's colour index.
    QCOMPARE(window_->workspace().styles.cells[2][kStyleColColor], std::string(kColorItems[4]));
}

enum class FileChange { Append, RenameOver, RemoveThenWrite, RewriteShorter };

void DataFileWatchTest::followsTheFile_data() {
    QTest::addColumn<FileChange>("change");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("rows");
    QTest::newRow("appended") << FileChange::Append << 0 << 5;
    QTest::newRow("replaced by a rename") << FileChange::RenameOver << 10 << 4;
    QTest::newRow("removed, then written again") << FileChange::RemoveThenWrite << 20 << 2;
    QTest::newRow("written again shorter") << FileChange::RewriteShorter << 0 << 1;
}

void DataFileWatchTest::followsTheFile() {
    QFETCH(FileChange, change);
    QFETCH(int, first);
    QFETCH(int, rows);
    openWatched(dataLines(0, 3));
    QVERIFY(holdsLines(document(), 0, 3));

    switch (change) {
    case FileChange::Append: QVERIFY(writeBytes(path_, dataLines(3, 2), O_APPEND)); break;
    case FileChange::RenameOver:
        // Written under another name and then renamed onto log.csv, so the name points to a
        // different file in one step.
        QVERIFY(writeBytes(path_ + ".new", dataLines(10, 4)));
        QVERIFY(::rename((path_ + ".new").c_str(), path_.c_str()) == 0);
        break;
    case FileChange::RemoveThenWrite:
        QVERIFY(::unlink(path_.c_str()) == 0);
        // The data shown stays while the file is away.
        QTest::qWait(3 * DataFileWatcher::kSettleMs);
        QVERIFY(holdsLines(document(), 0, 3));
        QVERIFY(writeBytes(path_, dataLines(20, 2)));
        break;
    case FileChange::RewriteShorter: QVERIFY(writeBytes(path_, dataLines(0, 1))); break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), first, rows), 5000);

    // The file under the name now is followed on.
    QVERIFY(writeBytes(path_, dataLine(first + rows), O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), first, rows + 1), 5000);
    // The document keeps the bare file name through all four kinds of change.
    QCOMPARE(window_->workspace().document.state.fileName, std::string("log.csv"));
}

void DataFileWatchTest::aFileNamedInCp932IsFollowed() {
    // "ﾃﾞｰﾀ.csv" in CP932: no UTF-8, so only its bytes name it.
    openWatched(dataLines(0, 2), "\x83\x66\x81\x5B\x83\x5E.csv");
    QVERIFY(holdsLines(document(), 0, 2));
    QVERIFY(writeBytes(path_, dataLine(2), O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), 0, 3), 5000);
    // QTemporaryDir cannot name it to remove it.
    QVERIFY(::unlink(path_.c_str()) == 0);
}

enum class PendingEdit { DocumentModified, ListEdited, CellBeingTyped };

void DataFileWatchTest::editsNotSavedHoldTheReadBack_data() {
    QTest::addColumn<PendingEdit>("edit");
    QTest::newRow("document modified") << PendingEdit::DocumentModified;
    QTest::newRow("data list edited, not drawn") << PendingEdit::ListEdited;
    QTest::newRow("a data list cell being typed in") << PendingEdit::CellBeingTyped;
}

void DataFileWatchTest::editsNotSavedHoldTheReadBack() {
    QFETCH(PendingEdit, edit);
    openWatched(dataLines(0, 3));
    DocumentState& state = window_->workspace().document.state;
    DataListView* list = window_->dataList();
    switch (edit) {
    case PendingEdit::DocumentModified: state.modified = true; break;
    case PendingEdit::ListEdited: state.listEdited = true; break;
    case PendingEdit::CellBeingTyped:
        // The data list is shown first so that a cell can be edited in it.
        window_->findChild<QAction*>("mnuDataVisible")->trigger();
        list->startEditing();
        QVERIFY(list->isEditing());
        break;
    }
    // Copied before the change, so the flags can be checked as unchanged by the watch.
    const DocumentState before = state;

    QVERIFY(writeBytes(path_, dataLine(3), O_APPEND));
    QTRY_COMPARE_WITH_TIMEOUT(watchNote(),
                              QString("ﾃﾞｰﾀﾌｧｲﾙが更新されました。編集中のﾃﾞｰﾀがあるため、読み込んでいません。"), 5000);
    QVERIFY(holdsLines(document(), 0, 3));
    // Zero, because the open in openWatched emits no watchedFileRead and the held-back change is
    // not read either.
    QCOMPARE(reads_, 0);
    QCOMPARE(state.modified, before.modified);
    QCOMPARE(state.listEdited, before.listEdited);
    QCOMPARE(list->isEditing(), edit == PendingEdit::CellBeingTyped);

    // Once the edits are gone, the next change is read.
    state.modified = false;
    state.listEdited = false;
    list->discardEditing();
    QVERIFY(writeBytes(path_, dataLine(4), O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), 0, 5), 5000);
    // A successful read takes the held-back note off the status bar.
    QVERIFY(watchNote().isEmpty());
}

void DataFileWatchTest::theOptionIsKeptInTheSettingsFile() {
    // A fresh folder has no settings file, or one without the section, and the watch starts off.
    QVERIFY(!watchCommand()->isChecked());
    QVERIFY(!settingsText().contains("DataFileWatch"));
    openWatched(dataLines(0, 2));
    // The section is written as soon as the option changes, with CRLF line ends.
    QVERIFY(settingsText().contains("[DataFileWatch]\r\nWatch=1\r\n"));

    // Off: a change is not read.
    watchCommand()->trigger();
    QVERIFY(!window_->dataFileWatched());
    QVERIFY(settingsText().contains("[DataFileWatch]\r\nWatch=0\r\n"));
    QVERIFY(writeBytes(path_, dataLine(2), O_APPEND));
    // Nothing should change here, so a fixed wait is used; a QTRY cannot show that something never
    // happens.
    QTest::qWait(3 * DataFileWatcher::kSettleMs);
    QVERIFY(holdsLines(document(), 0, 2));

    // On again: the same file is followed, and a window started later starts with the check.
    watchCommand()->trigger();
    QVERIFY(writeBytes(path_, dataLine(3), O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), 0, 4), 5000);
    MainWindowOptions options;
    DialogScript script;
    options.dialogs = std::make_unique<ScriptedDialogs>(script);
    options.programFolder = dir_->path();
    // Built on the stack with the same program folder and never shown; it is destroyed when the
    // test returns.
    MainWindow second(std::move(options));
    QVERIFY(second.dataFileWatched());
    QVERIFY(second.findChild<QAction*>("mnuWatchFile")->isChecked());
}

enum class DocumentCommand { NewDocument, AddData, SaveAs };

void DataFileWatchTest::theFileFollowedGoesWithTheDocument_data() {
    QTest::addColumn<DocumentCommand>("command");
    QTest::addColumn<bool>("savedFollowed");  // a line added to saved.csv is read
    QTest::newRow("new document: none") << DocumentCommand::NewDocument << false;
    QTest::newRow("data added: none") << DocumentCommand::AddData << false;
    QTest::newRow("saved under a new name: that file") << DocumentCommand::SaveAs << true;
}

void DataFileWatchTest::theFileFollowedGoesWithTheDocument() {
    QFETCH(DocumentCommand, command);
    QFETCH(bool, savedFollowed);
    openWatched(dataLines(0, 2));
    const std::string saved = dir_->path().toStdString() + "/saved.csv";
    switch (command) {
    case DocumentCommand::NewDocument: window_->findChild<QAction*>("mnuNew")->trigger(); break;
    case DocumentCommand::AddData:
        // more.csv has one column, so adding it gives the document a third column (lastColumn 2)
        // and holdsLines no longer fits.
        QVERIFY(writeBytes(dir_->path().toStdString() + "/more.csv", "7\r\n8\r\n"));
        // Queues the path that the scripted open dialog returns for the Add command.
        script_.openAnswers.push_back(dir_->filePath("more.csv"));
        window_->findChild<QAction*>("mnuAdd")->trigger();
        QCOMPARE(document().table.lastColumn, 2);
        break;
    case DocumentCommand::SaveAs:
        script_.saveAnswers.push_back(QString::fromStdString(saved));
        window_->findChild<QAction*>("mnuSaveAs")->trigger();
        QVERIFY(QFileInfo::exists(QString::fromStdString(saved)));
        break;
    }
    // The save's own write may be read back; it holds what the document holds.
    QTest::qWait(3 * DataFileWatcher::kSettleMs);
    const int readsBefore = reads_;
    // Table copied so later changes can be compared with this state.
    const DataTable tableBefore = document().table;

    // The opened file is followed no more.
    QVERIFY(writeBytes(path_, dataLine(2), O_APPEND));
    QTest::qWait(3 * DataFileWatcher::kSettleMs);
    QCOMPARE(reads_, readsBefore);
    QCOMPARE(document().table.lastColumn, tableBefore.lastColumn);
    QCOMPARE(document().table.lastRow, tableBefore.lastRow);

    // Only Save As moves the watch to another file.
    if (!savedFollowed) return;
    QVERIFY(writeBytes(saved, dataLine(2), O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), 0, 3), 5000);
}

void DataFileWatchTest::theDataListShownIsRefreshed() {
    openWatched(dataLines(0, 2));
    window_->findChild<QAction*>("mnuDataVisible")->trigger();
    QVERIFY(writeBytes(path_, dataLine(2), O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(holdsLines(document(), 0, 3), 5000);
    // The list stays in view and shows the new line.
    QVERIFY(window_->findChild<QAction*>("mnuDataVisible")->isChecked());
    QVERIFY(window_->dataList()->isVisible());
    QCOMPARE(window_->dataList()->listModel()->list().text(2, 1), std::string("4"));
}

void DataFileWatchTest::readerMessagesGoToTheStatusBar_data() {
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<int>("rows");  // the lines 0.. the document holds after the read
    QTest::addColumn<QString>("note");
    QTest::newRow("unsupported line: the data shown stays")
        << QByteArray("x,y\r\n") << 2 << QString("対応してないファイルフォーマットです。読み込みを中止します。");
    QTest::newRow("beyond 3000 lines: the first 3000")
        << QByteArray::fromStdString(dataLines(2, 3000)) << 3000
        << QString("Ｘ軸方向のデータ数が許容範囲を超えました。取り込める範囲内で読み込みます。");
}

void DataFileWatchTest::readerMessagesGoToTheStatusBar() {
    QFETCH(QByteArray, appended);
    QFETCH(int, rows);
    QFETCH(QString, note);
    openWatched(dataLines(0, 2));
    QVERIFY(writeBytes(path_, appended.toStdString(), O_APPEND));
    QTRY_COMPARE_WITH_TIMEOUT(watchNote(), note, 5000);
    QVERIFY(holdsLines(document(), 0, rows));
    // No dialog was shown: the reader's message appears only in the status bar.
    QVERIFY(script_.shown.empty());
}

enum class OtherData { Opened, NewDocument };

void DataFileWatchTest::theNoteGoesWithTheData_data() {
    QTest::addColumn<OtherData>("other");
    QTest::newRow("another file opened") << OtherData::Opened;
    QTest::newRow("new document") << OtherData::NewDocument;
}

// The reader's word on the file followed until now says nothing about the data shown next.
void DataFileWatchTest::theNoteGoesWithTheData() {
    QFETCH(OtherData, other);
    openWatched(dataLines(0, 2));
    // An unsupported line, so the reader leaves a note to be cleared.
    QVERIFY(writeBytes(path_, "x,y\r\n", O_APPEND));
    QTRY_VERIFY_WITH_TIMEOUT(!watchNote().isEmpty(), 5000);
    if (other == OtherData::Opened) {
        QVERIFY(writeBytes(dir_->path().toStdString() + "/other.csv", dataLines(5, 3)));
        script_.openAnswers.push_back(dir_->filePath("other.csv"));
        window_->findChild<QAction*>("mnuOpen")->trigger();
        QVERIFY(holdsLines(document(), 5, 3));
    } else {
        window_->findChild<QAction*>("mnuNew")->trigger();
    }
    // Compared at once, without waiting: the open or new command itself must clear the note.
    QCOMPARE(watchNote(), QString());
}

// QTEST_MAIN supplies main, creating the application object and running every private slot as a
// test.
QTEST_MAIN(DataFileWatchTest)
#include "data_file_watch_test.moc"
