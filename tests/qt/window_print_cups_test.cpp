// The window's print command and calibration wizard on a private print system, driven as a user
// drives them. Run by the scripts print_failures_cups_test.sh and calibration_window_cups_test.sh,
// which start the scheduler, say what to expect through the environment and measure the pages
// CUPS-PDF wrote; run alone, every case is skipped.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "app/main_window.h"
#include "app/printer_wizard.h"
#include "app/property_sheet.h"
#include "scratch_window.h"
#include "settings/graph_settings.h"

using namespace kelvaro;

class WindowPrintCupsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void printFailureIsSaid();
    void calibrateEachQueueThenPrintWithoutRetyping();

private:
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
    void openTypicalGraph();
    void choosePrinter(const QString& queue);
    void calibrate(const QString& queue);
    QStringList measure(const QString& what, const QString& queue);

    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
};

void WindowPrintCupsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    window_ = showScratchWindow(*dir_, script_);
    QVERIFY(window_);
}

void WindowPrintCupsTest::cleanup() {
    if (window_) window_->workspace().document.state.modified = false;
    window_.reset();
    dir_.reset();
}

void WindowPrintCupsTest::openTypicalGraph() {
    script_.openAnswers.push_back(KELVARO_TEST_DATA "/typical_graph.csv");
    action("mnuOpen")->trigger();
    QVERIFY(action("mnuPrint")->isEnabled());
}

// The printer setup dialog, accepted on the queue.
void WindowPrintCupsTest::choosePrinter(const QString& queue) {
    script_.printerAnswers = {true};
    script_.printerChoice = [queue](QPrinter& printer) { printer.setPrinterName(queue); };
    action("mnuPrinterset")->trigger();
    QCOMPARE(QString::fromStdString(window_->printerHolder().queue()), queue);
}

// Runs the measuring script the test script names: "arrows QUEUE" waits for the test print's
// sheets and prints the four values a ruler gives, "frame QUEUE" the frame's left and top.
QStringList WindowPrintCupsTest::measure(const QString& what, const QString& queue) {
    QProcess process;
    process.start("bash", {qEnvironmentVariable("KELVARO_MEASURE"), what, queue});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("measuring failed: %s", process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
}

void WindowPrintCupsTest::calibrate(const QString& queue) {
    action("mnuDetailedP")->trigger();
    auto* wizard = window_->findChild<PrinterWizard*>("Form5");
    QVERIFY(wizard);
    auto button = [wizard](const char* name) { return wizard->findChild<QPushButton*>(name); };
    button("cmdNext")->click();
    button("cmdTestPrint")->click();
    QVERIFY2(script_.shown.empty(), script_.shown.empty() ? "" : script_.shown.back().text.c_str());
    QCOMPARE(QString::fromStdString(wizard->printedQueue()), queue);
    const QStringList values = measure("arrows", queue);
    QCOMPARE(values.size(), 4);
    button("cmdNext")->click();
    for (int box = 0; box < 4; ++box)
        wizard->findChild<QLineEdit*>(QString("txtMargin%1").arg(box))->setText(values[box].trimmed());
    button("cmdNext")->click();
    QCOMPARE(wizard->page(), 3);
    button("cmdNext")->click();  // Finish
    QVERIFY(script_.shown.empty());
}

// What a failed print says, from the environment: the queue (empty: the default), a piece of the
// reason, and a signal for the scheduler just before the job is sent ("STOP 1234" freezes it,
// "KILL 1234" stops it).
void WindowPrintCupsTest::printFailureIsSaid() {
    const QString reason = qEnvironmentVariable("KELVARO_PRINT_REASON");
    if (reason.isEmpty()) QSKIP("run by print_failures_cups_test.sh");
    const QString queue = qEnvironmentVariable("KELVARO_PRINT_QUEUE");
    const QStringList signal = qEnvironmentVariable("KELVARO_SIGNAL_BEFORE_SEND").split(' ', Qt::SkipEmptyParts);
    openTypicalGraph();
    if (!queue.isEmpty()) window_->printerHolder().choosePrinter(queue);
    script_.beforeWork = [&](std::size_t index) {
        if (index == 1 && signal.size() == 2) ::kill(signal[1].toInt(), signal[0] == "STOP" ? SIGSTOP : SIGKILL);
    };
    action("mnuPrint")->trigger();
    QCOMPARE(script_.shown.size(), std::size_t(1));
    const QString text = QString::fromStdString(script_.shown[0].text);
    QCOMPARE(script_.shown[0].title, std::string("印刷"));
    QVERIFY2(text.contains(reason), qPrintable(text));
    if (!queue.isEmpty()) QVERIFY2(text.contains("\"" + queue + "\""), qPrintable(text));
    QVERIFY(script_.asked.empty());
}

// Margins typed once; each queue calibrated through the wizard and printed on without typing
// them again: the frame lands at the margins.
void WindowPrintCupsTest::calibrateEachQueueThenPrintWithoutRetyping() {
    const QStringList queues = qEnvironmentVariable("KELVARO_CALIBRATE_QUEUES").split(' ', Qt::SkipEmptyParts);
    if (queues.isEmpty()) QSKIP("run by calibration_window_cups_test.sh");
    openTypicalGraph();
    auto* sheet = window_->findChild<PropertySheet*>();
    QVERIFY(sheet);
    QVERIFY(sheet->commitText(kRowMarginLeft, "25"));
    QVERIFY(sheet->commitText(kRowMarginTop, "30"));
    QVERIFY(sheet->commitText(kRowGraphWidth, "150"));
    QVERIFY(sheet->commitText(kRowGraphHeight, "100"));

    const auto printAndMeasure = [&](const QString& queue, bool calibrated) {
        script_.workLabels.clear();
        action("mnuPrint")->trigger();
        QVERIFY2(script_.shown.empty(), script_.shown.empty() ? "" : script_.shown.back().text.c_str());
        QCOMPARE(script_.workLabels.size(), std::size_t(2));
        QVERIFY2(script_.workLabels[1].contains("\"" + queue + "\""), qPrintable(script_.workLabels[1]));
        QCOMPARE(script_.workLabels[1].contains("未校正"), !calibrated);
        const QStringList frame = measure("frame", queue);
        QCOMPARE(frame.size(), 2);
        if (!calibrated) return;  // where the default offsets put it
        const double left = frame[0].toDouble(), top = frame[1].toDouble();
        QVERIFY2(qAbs(left - 25) <= 0.05 && qAbs(top - 30) <= 0.05,
                 qPrintable(QString("%1: frame at left %2, top %3 mm").arg(queue).arg(left).arg(top)));
    };
    choosePrinter(queues[0]);
    printAndMeasure(queues[0], false);
    for (const QString& queue : queues) {
        choosePrinter(queue);
        calibrate(queue);
        printAndMeasure(queue, true);
    }
    // Back on the first queue: its own offsets again.
    choosePrinter(queues[0]);
    printAndMeasure(queues[0], true);
    QCOMPARE(window_->workspace().graph.sheetText[kRowMarginLeft], std::string("25"));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPrintCupsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_print_cups_test.moc"
