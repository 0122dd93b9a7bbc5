// The main window of an installed program: settings and catalogue in the user's folder.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/property_sheet.h"
#include "scripted_dialogs.h"

using namespace kelvaro;

namespace {

// A failed open records the failure and returns from this helper only, so the calling test keeps
// running and then fails at its later checks.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class UserConfigWindowTest : public QObject {
    Q_OBJECT
private slots:
    void filesLiveInTheUsersFolder();
};

void UserConfigWindowTest::filesLiveInTheUsersFolder() {
    QTemporaryDir programDir;
    QTemporaryDir userDir;
    // The ini file takes the test program's own name: an executable "/x/foo.exe" gives "foo.ini",
    // written once in each folder below.
    const QString iniName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini";
    // The program's folder holds other files, which an installed program must not use.
    writeBytes(programDir.filePath("GraphPaper.dat"), "\"Beside\",210,297,0,10,10,10,10,10,10\r\n");
    // The program folder says AutoFill=1 and the user folder says 2, so the checks further down
    // show which file was read.
    writeBytes(programDir.filePath(iniName), "[Main]\r\nAutoFill=1\r\n");
    // The user catalogue's single entry "Mine" must become item 8 of nine in the paper list; the
    // program folder's "Beside" entry is not expected there.
    writeBytes(userDir.filePath("GraphPaper.dat"), "\"Mine\",210,297,1,10,10,10,10,10,3\r\n");
    writeBytes(userDir.filePath(iniName), "[Main]\r\nAutoFill=2\r\n[PrinterSetting]\r\nPortait_TM=4.5\r\n");

    DialogScript script;
    MainWindowOptions options;
    // The dialogs answer from `script` and record what they were offered, which the open command
    // below relies on.
    options.dialogs = std::make_unique<ScriptedDialogs>(script);
    options.programFolder = programDir.path();
    options.userConfigFolder = userDir.path();
    MainWindow window(std::move(options));

    QCOMPARE(window.cataloguePath(), userDir.filePath("GraphPaper.dat"));
    QComboBox* papers = window.findChild<PropertySheet*>("GraphProperty")->listEditor(SheetEditor::PaperList);
    QCOMPARE(papers->count(), 9);
    QCOMPARE(papers->itemText(8), QString("Mine"));
    QCOMPARE(window.autoFill(), 2);
    QCOMPARE(window.workspace().graph.printerOffsetTopMm, 4.5f);

    // The script holds no open answers, so the dialog is cancelled; it still records the folder it
    // started in, which must be the home folder with a trailing slash and not the program folder.
    window.findChild<QAction*>("mnuOpen")->trigger();  // cancelled
    QCOMPARE(script.openFolders, std::vector<QString>{QDir::homePath() + "/"});
    // Triggering the first auto-fill item sets the value to 0, and it has to be written to the
    // user's ini while the program folder's copy stays byte for byte as written.
    window.findChildren<QAction*>("mnuAutoFillItem").at(0)->trigger();
    QFile user(userDir.filePath(iniName));
    QVERIFY(user.open(QIODevice::ReadOnly));
    QVERIFY(user.readAll().contains("AutoFill=0"));
    QFile beside(programDir.filePath(iniName));
    QVERIFY(beside.open(QIODevice::ReadOnly));
    QCOMPARE(beside.readAll(), QByteArray("[Main]\r\nAutoFill=1\r\n"));
}

QTEST_MAIN(UserConfigWindowTest)
#include "user_config_window_test.moc"
