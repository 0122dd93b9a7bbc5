// What follows one draw in the window: the canvas cleared once, the scroll bars laid out once, and
// the canvas where the command leaves it (kept, or back at its origin).
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "scripted_dialogs.h"
#include "settings/graph_settings.h"

using namespace kelvaro;

using Command = std::function<void(MainWindow&, PropertySheet&)>;
// Registers the std::function type so that it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Command)

class MainWindowDrawTest : public QObject {
    Q_OBJECT

private slots:
    void oneCommandDrawsAndLaysOutOnce_data();
    void oneCommandDrawsAndLaysOutOnce();
};

void MainWindowDrawTest::oneCommandDrawsAndLaysOutOnce_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("toOrigin");
    // The draw menu and a typed margin keep the scroll position (toOrigin false). Choosing a
    // paper, an orientation or a zoom must bring the canvas back to its origin.
    QTest::newRow("draw menu") << Command([](MainWindow& w, PropertySheet&) {
        w.findChild<QAction*>("mnuDraw")->trigger();
    }) << false;
    QTest::newRow("margin typed") << Command([](MainWindow&, PropertySheet& sheet) {
        sheet.commitText(kRowMarginLeft, "30");
    }) << false;
    QTest::newRow("paper chosen") << Command([](MainWindow&, PropertySheet& sheet) {
        sheet.commitChoice(kRowPaper, 3);
    }) << true;
    QTest::newRow("orientation chosen") << Command([](MainWindow&, PropertySheet& sheet) {
        sheet.commitChoice(kRowOrientation, 1);
    }) << true;
    QTest::newRow("zoom chosen") << Command([](MainWindow& w, PropertySheet&) {
        auto* zoom = w.findChild<QComboBox*>("cboGbai");
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand, as a user's pick would.
        zoom->setCurrentIndex(1);
        emit zoom->activated(1);
    }) << true;
}

void MainWindowDrawTest::oneCommandDrawsAndLaysOutOnce() {
    QFETCH(Command, command);
    QFETCH(bool, toOrigin);
    QTemporaryDir dir;
    QFile data(dir.filePath("draw.csv"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    // Four rows of three columns, written in the CRLF form the open command reads.
    data.write("1,2,5\r\n2,4,4\r\n3,6,3\r\n4,8,2\r\n");
    data.close();
    DialogScript script;
    // The open dialog's answer is queued before the window is built, and the mnuOpen trigger below
    // consumes it.
    script.openAnswers.push_back(data.fileName());
    MainWindowOptions options;
    options.dialogs = std::make_unique<ScriptedDialogs>(script);
    options.programFolder = dir.path();
    MainWindow window(std::move(options));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QAction*>("mnuOpen")->trigger();
    auto* sheet = window.findChild<PropertySheet*>("GraphProperty");
    CanvasPane* pane = window.canvasPane();
    QVERIFY(sheet && pane);

    // The A4 page is taller than the window: scroll it down a little first.
    QScrollBar* bar = pane->verticalBar();
    QVERIFY(bar->maximum() > 1000);
    // Scrolling to 1000 first makes the two outcomes distinguishable: a kept position stays at
    // 1000, and a reset goes to the minimum.
    bar->setValue(1000);

    // The spies are attached only after the open, so that they count just the command's own layout
    // and clear, each expected exactly once.
    QSignalSpy layouts(pane, &CanvasPane::areaPlaced);
    QSignalSpy clears(pane->canvas(), &PaperCanvas::pictureCleared);
    command(window, *sheet);

    QCOMPARE(layouts.count(), 1);
    QCOMPARE(clears.count(), 1);
    QVERIFY(pane->canvas()->hasPicture());
    QCOMPARE(bar->value(), toOrigin ? bar->minimum() : 1000);
    // The document is marked unmodified before the window is destroyed at the end of the scope,
    // since a modified document makes closing ask a question.
    window.workspace().document.state.modified = false;
}

QTEST_MAIN(MainWindowDrawTest)
#include "main_window_draw_test.moc"
