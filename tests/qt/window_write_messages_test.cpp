// What the window tells when output does not come out whole: a copy whose bitmap formats are
// beyond the raster limit, and a data save that fails, with its reason.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "app/main_window.h"
#include "opened_window.h"
#include "output/qt/clipboard_picture.h"

using namespace kelvaro;

// Both tests are data driven: each `_data` slot lists rows, and the matching slot runs once per
// row in a freshly opened window.
class WindowWriteMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void copyBeyondTheRasterLimitSaysSo_data();
    void copyBeyondTheRasterLimitSaysSo();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
};

void WindowWriteMessagesTest::copyBeyondTheRasterLimitSaysSo_data() {
    QTest::addColumn<int>("frameWidthTwips");
    QTest::addColumn<bool>("bitmap");
    // A width of 0 leaves the opened frame untouched, and that copy should keep every bitmap
    // format.
    QTest::newRow("the usual frame") << 0 << true;
    // As a frame on a catalogue paper of five metres: a bitmap copy over 20000 pixels wide.
    QTest::newRow("a frame of 300000 twips") << 300000 << false;
}

void WindowWriteMessagesTest::copyBeyondTheRasterLimitSaysSo() {
    QFETCH(int, frameWidthTwips);
    QFETCH(bool, bitmap);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    GraphSettings& graph = opened.window->workspace().graph;
    // The right edge is set from the left edge, so the frame becomes exactly `frameWidthTwips`
    // wide.
    if (frameWidthTwips > 0) graph.pageFrame.right = graph.pageFrame.left + frameWidthTwips;
    opened.window->findChild<QAction*>("mnuMetaPaste")->trigger();

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The EMF, WMF and SVG formats must be present in both rows, because only the bitmap formats
    // depend on size.
    for (const char* type : {kEmfMimeType, kWmfMimeType, kSvgMimeType}) QVERIFY2(!data->data(type).isEmpty(), type);
    // The image, BMP and PNG formats appear or are missing together.
    QCOMPARE(data->hasImage(), bitmap);
    QCOMPARE(data->hasFormat(kBmpMimeType), bitmap);
    QCOMPARE(data->hasFormat(kPngMimeType), bitmap);
    if (bitmap) {
        QVERIFY(opened.script.shown.empty());
        return;
    }
    // Exactly one warning is shown; its text starts and ends with fixed wording, and the pixel
    // size sits between the parentheses.
    QCOMPARE(opened.script.shown.size(), std::size_t(1));
    const UserMessage& shown = opened.script.shown[0];
    QCOMPARE(shown.title, std::string("画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー"));
    QVERIFY(QString::fromStdString(shown.text)
                .startsWith("画像が大きすぎるため、ビットマップ形式ではコピーできませんでした（"));
    QVERIFY(QString::fromStdString(shown.text).endsWith("ピクセル）。\nメタファイル形式とSVG形式ではコピーしました。"));
    QCOMPARE(shown.icon, MessageIcon::Warning);
}

// Each row names the menu action to trigger and the title its error message must carry.
void WindowWriteMessagesTest::failedSaveSaysWhy_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("overwrite-save") << "mnuSave"
                                    << "上書き保存";
    QTest::newRow("save-as") << "mnuSaveAs"
                             << "名前を付けて保存";
}

void WindowWriteMessagesTest::failedSaveSaysWhy() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    // The opened file's name is taken by a folder now: the save cannot replace it.
    const QString path = opened.dir.filePath("data.csv");
    QVERIFY(QFile::remove(path));
    // A folder now stands where the opened file was, so the save's write fails and reports the
    // folder as its reason.
    QVERIFY(QDir(opened.dir.path()).mkdir("data.csv"));
    QDir::setCurrent(opened.dir.path());
    // The save dialog answer is used by "save as"; the question answer confirms replacing the
    // existing name.
    opened.script.saveAnswers.push_back(path);
    opened.script.questionAnswers.push_back(DialogAnswer::Yes);  // replace the existing name
    DocumentState& state = opened.window->workspace().document.state;
    state.modified = true;
    opened.window->findChild<QAction*>(command)->trigger();
    QCOMPARE(opened.script.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(opened.script.shown[0].title), title);
    QCOMPARE(QString::fromStdString(opened.script.shown[0].text),
             "ファイルを保存できませんでした。\n" + path + "\n同じ名前のフォルダがあります。");
    // A failed save leaves the document modified, and "save as" also sets `saveFailed`.
    QVERIFY(state.modified);
    if (command == "mnuSaveAs") QVERIFY(state.saveFailed);
    // The flag is cleared before `opened`, and the window with it, goes out of scope.
    state.modified = false;
}

QTEST_MAIN(WindowWriteMessagesTest)
#include "window_write_messages_test.moc"
