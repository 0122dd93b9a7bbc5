// The printer calibration wizard opened from the tools menu, driven as a user drives it.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/printer_wizard.h"
#include "output/qt/queue_printing.h"
#include "scratch_window.h"

using namespace kelvaro;

// Each test starts with a fresh scratch folder, an empty dialog script and a new main window, and
// init has already opened the wizard, so every test begins on its first page.
class PrinterWizardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void captionsAndButtonsFollowThePages();
    void boxesKeepDigitsAndThePoint();
    void measureChecks_data();
    void measureChecks();
    void finishWritesAndLoadsTheOffsets();
    void cancelAsksAndWritesNothing();
    void closeBoxClosesWithoutAsking();
    void testPrintWithoutPrinterSaysItNeedsOne();

private:
    // Looks the margin box up by object name on every call, so it finds the current widget for
    // indexes 0 to 3, the four that typeMargins fills.
    QLineEdit* box(int index) const { return wizard_->findChild<QLineEdit*>(QString("txtMargin%1").arg(index)); }
    QPushButton* button(const char* name) const { return wizard_->findChild<QPushButton*>(name); }
    void goToMeasures();
    void typeMargins(const QStringList& texts);
    // The settings file is named after the test executable's base name plus ".ini" in the scratch
    // folder; an executable printer_wizard_test gives <scratch>/printer_wizard_test.ini.
    QString iniPath() const {
        return dir_->filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini");
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // ScriptedDialogs keeps a reference to this script, so it is declared before window_ and is
    // destroyed after it.
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
    // Not owning: finishing or cancelling deletes the wizard, which is why the tests watch it
    // through a QPointer rather than this pointer.
    PrinterWizard* wizard_ = nullptr;
};

// The script is reset before the window is built, because the window's dialogs read and record
// through a reference to script_.
void PrinterWizardTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    window_ = showScratchWindow(*dir_, script_);
    QVERIFY(window_);
    window_->findChild<QAction*>("mnuDetailedP")->trigger();
    wizard_ = window_->findChild<PrinterWizard*>("Form5");
    QVERIFY(wizard_);
    QVERIFY(QTest::qWaitForWindowExposed(wizard_));
    // Being modeless, the wizard leaves trigger() to return, so the test can keep driving it; a
    // modal run would block here.
    QVERIFY(!wizard_->isModal());
}

// The window goes first, taking the wizard with it, so the folder is removed only after nothing
// uses it.
void PrinterWizardTest::cleanup() {
    window_.reset();
    dir_.reset();
}

// The page index counts from 0 while the caption counts from 1, so index 2 is shown as "3/4".
void PrinterWizardTest::goToMeasures() {
    button("cmdNext")->click();
    QVERIFY(button("cmdTestPrint")->isVisible());
    button("cmdNext")->click();  // no test print needed
    QCOMPARE(wizard_->page(), 2);
}

// Needs at least four texts; text i goes into box i.
void PrinterWizardTest::typeMargins(const QStringList& texts) {
    for (int i = 0; i < 4; ++i) box(i)->setText(texts[i]);
}

void PrinterWizardTest::captionsAndButtonsFollowThePages() {
    QCOMPARE(wizard_->windowTitle(), QString("プリンター詳細設定ウィザード  1/4"));
    QVERIFY(!button("cmdBack")->isEnabled());
    goToMeasures();
    QCOMPARE(wizard_->windowTitle(), QString("プリンター詳細設定ウィザード  3/4"));
    typeMargins({"3", "3", "3", "3"});
    button("cmdNext")->click();
    QCOMPARE(wizard_->windowTitle(), QString("プリンター詳細設定ウィザード  4/4"));
    QCOMPARE(button("cmdNext")->text(), QString("完了(&F)"));
    button("cmdBack")->click();
    QCOMPARE(button("cmdNext")->text(), QString("次へ >(&N)"));
    QCOMPARE(box(2)->text(), QString("3"));
    // Two more Backs from index 2 return to index 0, where Back is disabled again.
    button("cmdBack")->click();
    button("cmdBack")->click();
    QVERIFY(!button("cmdBack")->isEnabled());
    QCOMPARE(wizard_->windowTitle(), QString("プリンター詳細設定ウィザード  1/4"));
}

// keyClicks types one character at a time; the letters are dropped and the digits and point are
// kept, so "3.5mm" becomes "3.5".
void PrinterWizardTest::boxesKeepDigitsAndThePoint() {
    goToMeasures();
    QTest::keyClicks(box(0), "3.5mm");
    QCOMPARE(box(0)->text(), QString("3.5"));
}

// The answers are queued for the Yes/No questions in order; page 3 means the click reached the
// last page, and page 2 means it stayed on the measures.
void PrinterWizardTest::measureChecks_data() {
    QTest::addColumn<QStringList>("margins");
    QTest::addColumn<QList<int>>("answers");  // 1 Yes, 0 No
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("page");
    QTest::newRow("all in range") << QStringList{"3", "3.2", "4.1", "2.9"} << QList<int>{} << 0 << 0 << 3;
    QTest::newRow("one empty") << QStringList{"3", "3.2", "4.1", ""} << QList<int>{} << 0 << 1 << 2;
    QTest::newRow("12 answered yes") << QStringList{"3", "12", "3", "3"} << QList<int>{1} << 1 << 0 << 3;
    QTest::newRow("12 answered no") << QStringList{"3", "12", "3", "3"} << QList<int>{0} << 1 << 0 << 2;
    // The bounds are inclusive: 10 and 0 each raise their own question, and two Yes answers let
    // the wizard go on.
    QTest::newRow("exactly 10 and 0") << QStringList{"10", "0", "3", "3"} << QList<int>{1, 1} << 2 << 0 << 3;
    // A lone point is treated as an out-of-range number and asks the question; answering No keeps
    // the page.
    QTest::newRow("a point alone") << QStringList{".", "3", "3", "3"} << QList<int>{0} << 1 << 0 << 2;
}

void PrinterWizardTest::measureChecks() {
    QFETCH(QStringList, margins);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(int, warnings);
    QFETCH(int, page);
    goToMeasures();
    typeMargins(margins);
    // The answers must be queued before the click; when none are left, askYesNo falls back to No.
    for (int answer : answers) script_.questionAnswers.push_back(answer ? DialogAnswer::Yes : DialogAnswer::No);
    button("cmdNext")->click();
    QCOMPARE(static_cast<int>(script_.asked.size()), questions);
    QCOMPARE(static_cast<int>(script_.shown.size()), warnings);
    QCOMPARE(wizard_->page(), page);
    for (const UserMessage& question : script_.asked) {
        QCOMPARE(question.title, std::string("入力確認"));
        QCOMPARE(question.text,
                 std::string("10mm以上または0mm以下の数値があります。\r\n数値は正しいですか？(単位はミリです。)"));
    }
    for (const UserMessage& warning : script_.shown)
        QCOMPARE(warning.text, std::string("すべての項目に値を入力してください。"));
}

// The first Next reaches the last page and the second finishes, which deletes the wizard;
// QTRY_VERIFY waits until the QPointer turns null.
void PrinterWizardTest::finishWritesAndLoadsTheOffsets() {
    goToMeasures();
    typeMargins({"4.2", "3.1", "5", "2.9"});
    button("cmdNext")->click();
    QPointer<PrinterWizard> wizard = wizard_;
    button("cmdNext")->click();
    QTRY_VERIFY(wizard.isNull());
    const SettingsFile file(iniPath().toStdString());
    QCOMPARE(file.readSettingText("PrinterSetting", "Portait_TM", ""), std::string("4.2"));
    QCOMPARE(file.readSettingText("PrinterSetting", "Portait_LM", ""), std::string("3.1"));
    QCOMPARE(file.readSettingText("PrinterSetting", "Landscape_TM", ""), std::string("5"));
    QCOMPARE(file.readSettingText("PrinterSetting", "Landscape_LM", ""), std::string("2.9"));
    // The orientation is portrait, so the loaded offsets are the portrait pair 4.2 and 3.1, not
    // the landscape pair 5 and 2.9.
    QCOMPARE(window_->workspace().graph.orientation, kelvaro::PaperOrientation::Portrait);
    QCOMPARE(window_->workspace().graph.printerOffsetTopMm, 4.2f);
    QCOMPARE(window_->workspace().graph.printerOffsetLeftMm, 3.1f);
}

void PrinterWizardTest::cancelAsksAndWritesNothing() {
    goToMeasures();
    typeMargins({"4.2", "3.1", "5", "2.9"});
    QPointer<PrinterWizard> wizard = wizard_;
    script_.questionAnswers = {DialogAnswer::No};
    button("cmdCancel")->click();
    // Answering No to the exit question leaves the wizard open with the typed values.
    QVERIFY(wizard->isVisible());
    QCOMPARE(script_.asked.back().title, std::string("ウィザード終了確認"));
    script_.questionAnswers = {DialogAnswer::Yes};
    button("cmdCancel")->click();
    QTRY_VERIFY(wizard.isNull());
    // The "none" default comes back only when the key is absent, so this proves nothing was
    // written.
    QCOMPARE(SettingsFile(iniPath().toStdString()).readSettingText("PrinterSetting", "Portait_TM", "none"),
             std::string("none"));
    // The graph keeps 3.0, so the typed 4.2 never reached it.
    QCOMPARE(window_->workspace().graph.printerOffsetTopMm, 3.0f);
}

void PrinterWizardTest::closeBoxClosesWithoutAsking() {
    goToMeasures();
    typeMargins({"4.2", "3.1", "5", "2.9"});
    QPointer<PrinterWizard> wizard = wizard_;
    // A close request from the window system takes no question; close() returns true and the
    // wizard is deleted.
    QVERIFY(wizard_->close());
    QTRY_VERIFY(wizard.isNull());
    QVERIFY(script_.asked.empty());
    QCOMPARE(SettingsFile(iniPath().toStdString()).readSettingText("PrinterSetting", "Portait_TM", "none"),
             std::string("none"));
}

// Sheets in a file have no unprintable border to measure: without a printer the wizard says
// that calibration needs one, and writes no file.
void PrinterWizardTest::testPrintWithoutPrinterSaysItNeedsOne() {
    // Never on a printer of the machine's own: only where the wizard's own question finds none.
    CupsConnection cups;
    // Asks the CUPS client for a queue; the test runs only on a NoPrinter fault, which main
    // arranges by pointing the client at a scheduler socket that does not exist.
    if (chooseQueue(cups, std::string(), QPageSize(QPageSize::A4)).fault != QueueFault::NoPrinter)
        QSKIP("a printer is installed here");
    button("cmdNext")->click();
    // A save answer is queued all the same, so a save dialog would have a name to use; saveCalls
    // staying 0 and no sheets.pdf prove that none was offered.
    script_.saveAnswers.push_back(dir_->filePath("sheets"));
    button("cmdTestPrint")->click();
    QCOMPARE(script_.saveCalls, 0);
    QVERIFY(!QFile::exists(dir_->filePath("sheets.pdf")));
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(script_.shown[0].title, std::string("テスト印刷"));
    QVERIFY(QString::fromStdString(script_.shown[0].text).contains("校正には実際のﾌﾟﾘﾝﾀが必要です。"));
    // The test print sent nothing to any queue.
    QVERIFY(wizard_->printedQueue().empty());
}

int main(int argc, char** argv) {
    // No printer, whatever the machine has: the client asks a scheduler that is not there.
    QTemporaryDir cups;
    // Set before QApplication and before any test runs, so every CUPS call in the process sees an
    // empty server root and a socket path that was never created.
    qputenv("CUPS_SERVER", QFile::encodeName(cups.filePath("no-scheduler.sock")));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(cups.path()));
    QApplication app(argc, argv);
    PrinterWizardTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "printer_wizard_test.moc"
