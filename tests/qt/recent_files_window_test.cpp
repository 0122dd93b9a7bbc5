// The file menu's recent files and files dropped on the window: what the list holds after opens
// and saves, how it survives a restart, a file that is gone, and the save prompt before a recent
// file or a dropped one replaces the document.
#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "app/main_window.h"
#include "app/path_text.h"
#include "config/recent_files.h"
#include "scripted_dialogs.h"
#include "window_test_support.h"

using namespace kelvaro;

namespace {

// Three rows of three comma-separated values ending in CRLF; after opening it the table's
// lastColumn is 2 (columns 0 to 2), while the two-column files used below give 1.
const char kCsv[] = "1,2,5\r\n2,4,4\r\n3,6,3\r\n";

}  // namespace

// Each test gets its own scratch folder, dialog script and shown window, and the settings file and
// recent list start empty.
class RecentFilesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listFollowsOpensAndSaves_data();
    void listFollowsOpensAndSaves();
    void listSurvivesARestartByteForByte_data();
    void listSurvivesARestartByteForByte();
    void recentItemOpensAfterTheSavePrompt_data();
    void recentItemOpensAfterTheSavePrompt();
    void missingFileLeavesTheListWithAMessage();
    void droppedDataFileOpensAfterTheSavePrompt_data();
    void droppedDataFileOpensAfterTheSavePrompt();
    void dropOfSomethingElseIsRefused();

private:
    QString file(const QString& name) const { return dir_->filePath(name); }
    QString writeCsv(const QString& name) const { return testing::writeScratchFile(*dir_, name, kCsv); }
    QStringList menuItems() const;
    std::vector<std::string> expectedPaths(const QStringList& names) const;
    void drop(const QUrl& url, bool* accepted = nullptr);

    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
};

void RecentFilesWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    // The script is reset first because the window's dialogs keep a reference to script_.
    window_ = testing::scriptedWindow(script_, *dir_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void RecentFilesWindowTest::cleanup() {
    // The modified flag is cleared, so the window is destroyed with no unsaved edit pending.
    window_->workspace().document.state.modified = false;
    window_.reset();
    // Names that are no UTF-8 are beyond QDir's removal.
    std::error_code ignored;
    // The error code keeps remove_all from throwing; any failure is ignored, and resetting dir_
    // afterwards finds little or nothing left.
    std::filesystem::remove_all(dir_->path().toStdString(), ignored);
    dir_.reset();
}

QStringList RecentFilesWindowTest::menuItems() const {
    QStringList items;
    auto* menu = window_->findChild<QMenu*>("mnuRecentFiles");
    // Returns a one-item list rather than crashing, so a missing submenu shows up as a readable
    // mismatch.
    if (!menu) return {"no menu"};
    for (QAction* item : menu->actions()) items << item->text();
    return items;
}

std::vector<std::string> RecentFilesWindowTest::expectedPaths(const QStringList& names) const {
    std::vector<std::string> paths;
    // pathBytes gives the byte-string form that recentFiles() and the settings file hold.
    for (const QString& name : names) paths.push_back(pathBytes(file(name)));
    return paths;
}

// accepted reports whether the drag-enter was accepted; the drop itself is sent only after an
// accepted enter.
void RecentFilesWindowTest::drop(const QUrl& url, bool* accepted) {
    QMimeData data;
    data.setUrls({url});
    const QPoint at = window_->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enter);
    if (accepted) *accepted = enter.isAccepted();
    if (!enter.isAccepted()) return;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &dropped);
    // Lets work that was queued by the drop run before the caller checks the results.
    QCoreApplication::processEvents();
}

void RecentFilesWindowTest::listFollowsOpensAndSaves_data() {
    QTest::addColumn<QStringList>("steps");  // "open NAME" or "save-as NAME"
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("newest first") << QStringList{"open a.csv", "open b.csv", "open c.csv"}
                                  << QStringList{"c.csv", "b.csv", "a.csv"};
    QTest::newRow("a repeat moves to the top") << QStringList{"open a.csv", "open b.csv", "open c.csv", "open a.csv"}
                                               << QStringList{"a.csv", "c.csv", "b.csv"};
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << QString("open f%1.csv").arg(i);
    // Ten opens keep only the eight newest, so f0 and f1 fall off the end.
    QTest::newRow("eight at most") << ten << QStringList{"f9.csv", "f8.csv", "f7.csv", "f6.csv",
                                                         "f5.csv", "f4.csv", "f3.csv", "f2.csv"};
    QTest::newRow("a save as is a recent file")
        << QStringList{"open a.csv", "save-as saved.csv"} << QStringList{"saved.csv", "a.csv"};
    // The save-as over a.csv takes a Yes to replace it, and the plain save that follows lifts
    // a.csv to the top again.
    QTest::newRow("an overwrite save moves its file up")
        << QStringList{"open a.csv", "open b.csv", "save-as a.csv", "overwrite"} << QStringList{"a.csv", "b.csv"};
}

void RecentFilesWindowTest::listFollowsOpensAndSaves() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    script_.questionAnswers.assign(20, DialogAnswer::No);  // the save prompts, and "replace?"
    for (const QString& step : steps) {
        // The text after the first space; for "overwrite" it is empty and unused.
        const QString name = step.section(' ', 1);
        if (step.startsWith("open")) {
            script_.openAnswers.push_back(writeCsv(name));
            window_->findChild<QAction*>("mnuOpen")->trigger();
        } else if (step.startsWith("save-as")) {
            // push_front makes this Yes the very next answer, ahead of the queued No answers.
            script_.questionAnswers.push_front(DialogAnswer::Yes);  // replace an existing file
            script_.saveAnswers.push_back(file(name));
            window_->findChild<QAction*>("mnuSaveAs")->trigger();
        } else {
            window_->findChild<QAction*>("mnuSave")->trigger();
        }
    }
    QVERIFY(script_.shown.empty());
    QCOMPARE(window_->recentFiles(), expectedPaths(expected));
    QStringList items;
    // Each menu item reads "&N path", with N counting from 1 as the keyboard accelerator.
    for (int i = 0; i < expected.size(); ++i) items << QString("&%1 %2").arg(i + 1).arg(file(expected[i]));
    QCOMPARE(menuItems(), items);
    // Kept in the settings file as it is shown.
    QCOMPARE(readRecentFiles(window_->settingsFile()), expectedPaths(expected));
}

// Each row gives raw folder-name bytes, some valid UTF-8 and some not, that must come back
// unchanged after a restart.
void RecentFilesWindowTest::listSurvivesARestartByteForByte_data() {
    QTest::addColumn<QByteArray>("folderName");
    QTest::newRow("Japanese in UTF-8") << QByteArray("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF & more");
    QTest::newRow("folder named in Shift_JIS") << QByteArray("\x83\x66\x81\x5B\x83\x5E");
    QTest::newRow("bytes FF FE") << QByteArray("\xFF\xFE");
    QTest::newRow("hangul, not in CP932") << QByteArray("\xEB\x8D\xB0\xEC\x9D\xB4\xED\x84\xB0");
}

void RecentFilesWindowTest::listSurvivesARestartByteForByte() {
    QFETCH(QByteArray, folderName);
    // The path is built and created as raw bytes through std::string and mkdir, so no QString
    // conversion can alter the name.
    const std::string folder = dir_->path().toStdString() + "/" + folderName.toStdString();
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    const std::string data = folder + "/data.csv";
    std::ofstream(data, std::ios::binary) << kCsv;
    window_->openFileAtStart(data);
    QVERIFY(script_.shown.empty());
    window_->workspace().document.state.modified = false;
    window_.reset();

    // A new window on the same folder must read the list back from the settings file exactly.
    window_ = testing::scriptedWindow(script_, *dir_);
    QCOMPARE(window_->recentFiles(), std::vector<std::string>{data});
    QString shown = pathText(data);
    // Menu text treats '&' as an accelerator marker, so a literal one is doubled; the first row's
    // " & more" exercises this.
    shown.replace('&', "&&");
    QCOMPARE(menuItems(), QStringList{"&1 " + shown});
    auto* item = window_->findChild<QMenu*>("mnuRecentFiles")->actions().value(0);
    QVERIFY(item);
    item->trigger();
    QVERIFY(script_.shown.empty());
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [data.csv]"));
    // lastColumn 2 shows that kCsv's three columns were read from the restored path.
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(2));
}

void RecentFilesWindowTest::recentItemOpensAfterTheSavePrompt_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    // No discards the edit and opens the item; Cancel keeps the current document.
    QTest::newRow("no opens") << int(DialogAnswer::No) << true;
    QTest::newRow("cancel keeps the document") << int(DialogAnswer::Cancel) << false;
}

void RecentFilesWindowTest::recentItemOpensAfterTheSavePrompt() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    window_->openFileAtStart(writeCsv("first.csv"));
    const QString second = testing::writeScratchFile(*dir_, "second.csv", "7,8\r\n9,10\r\n");
    window_->openFileAtStart(second);
    // After these three opens the list is first.csv, second.csv, so item index 1 is second.csv.
    window_->openFileAtStart(file("first.csv"));
    window_->workspace().document.state.modified = true;  // an edit
    script_.questionAnswers = {DialogAnswer(answer)};
    window_->findChild<QMenu*>("mnuRecentFiles")->actions().value(1)->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].title), QString("保存確認"));
    QCOMPARE(window_->windowTitle(),
             opened ? QString("Kelvaro 32 - [second.csv]") : QString("Kelvaro 32 - [first.csv]"));
    // second.csv has two columns, giving lastColumn 1; the kept first.csv gives 2.
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(opened ? 1 : 2));
}

void RecentFilesWindowTest::missingFileLeavesTheListWithAMessage() {
    window_->openFileAtStart(writeCsv("gone.csv"));
    window_->openFileAtStart(writeCsv("kept.csv"));
    QVERIFY(QFile::remove(file("gone.csv")));
    script_.questionAnswers = {DialogAnswer::No};
    // Item index 1 is gone.csv, since kept.csv was opened last; the queued No is never used.
    window_->findChild<QMenu*>("mnuRecentFiles")->actions().value(1)->trigger();
    QVERIFY(script_.asked.empty());  // nothing to open, so no save prompt
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.shown[0].title), QString("最近使ったﾌｧｲﾙ"));
    QCOMPARE(QString::fromStdString(script_.shown[0].text),
             "ファイルが見つかりません。\n" + file("gone.csv") + "\n最近使ったﾌｧｲﾙの一覧から削除しました。");
    // The missing entry is removed from both the in-memory list and the settings file, and the
    // current document stays kept.csv.
    QCOMPARE(window_->recentFiles(), expectedPaths({"kept.csv"}));
    QCOMPARE(readRecentFiles(window_->settingsFile()), expectedPaths({"kept.csv"}));
    QCOMPARE(menuItems(), QStringList{"&1 " + file("kept.csv")});
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [kept.csv]"));
}

void RecentFilesWindowTest::droppedDataFileOpensAfterTheSavePrompt_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no opens") << int(DialogAnswer::No) << true;
    QTest::newRow("cancel keeps the document") << int(DialogAnswer::Cancel) << false;
}

void RecentFilesWindowTest::droppedDataFileOpensAfterTheSavePrompt() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    window_->openFileAtStart(writeCsv("first.csv"));
    window_->workspace().document.state.modified = true;  // an edit
    // A name that is no UTF-8 comes through the URL's percent-encoding whole.
    const std::string dropped = dir_->path().toStdString() + "/\x83\x66\xFF.csv";
    std::ofstream(dropped, std::ios::binary) << "7,8\r\n9,10\r\n";
    script_.questionAnswers = {DialogAnswer(answer)};
    bool accepted = false;
    // Percent-encoding every byte except '/' turns the non-UTF-8 bytes into %XX escapes, and
    // fromEncoded keeps them as bytes, so the local path decodes back to exactly `dropped`.
    drop(QUrl::fromEncoded("file://" + QByteArray::fromStdString(dropped).toPercentEncoding("/")), &accepted);
    QVERIFY(accepted);
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].title), QString("保存確認"));
    // On failure, the message shown is the first message box's text.
    QVERIFY2(script_.shown.empty(), script_.shown.empty() ? "" : script_.shown[0].text.c_str());
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(opened ? 1 : 2));
    // The list holds the dropped path byte for byte.
    if (opened) QCOMPARE(window_->recentFiles().front(), dropped);
}

void RecentFilesWindowTest::dropOfSomethingElseIsRefused() {
    bool accepted = true;
    // An https URL is no local file, so the enter is refused and no drop event is sent.
    drop(QUrl("https://example.org/data.csv"), &accepted);
    QVERIFY(!accepted);
    QVERIFY(window_->recentFiles().empty());
}

// QTEST_MAIN supplies a main that creates the QApplication and runs the slots.
QTEST_MAIN(RecentFilesWindowTest)
#include "recent_files_window_test.moc"
