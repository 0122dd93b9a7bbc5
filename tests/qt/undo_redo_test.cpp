// Undo and redo in the main window: every kind of edit is one step that undo takes back to the
// state before it and redo brings back, compared whole; the save prompt follows the state saved;
// the Edit menu's two commands name their steps.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "app/title_font_dialog.h"
#include "opened_window.h"
#include "settings/page_geometry.h"

using namespace kelvaro;

namespace {

// What undo and redo put back: the workspace and the data list's rows.
struct Snapshot {
    // A full copy of the workspace, compared with the types' operator==.
    Workspace workspace;
    // The data list's rows are kept beside the workspace, so undo and redo are also checked
    // against what the list shows.
    std::vector<ListRow> listRows;
};

// Copies the current state at the moment of the call. Later edits do not change a snapshot already
// taken.
Snapshot snapshot(MainWindow& w) { return Snapshot{w.workspace(), w.dataList()->listModel()->list().rows}; }

// The parts that differ, for the failure message.
QString differences(const Snapshot& a, const Snapshot& b) {
    QStringList parts;
    const Document& x = a.workspace.document;
    const Document& y = b.workspace.document;
    if (!(x.table == y.table)) parts << "table";
    if (!(x.records == y.records)) parts << "records";
    if (!(x.state == y.state)) parts << "document state";
    if (!(a.workspace.graph == b.workspace.graph)) parts << "graph settings";
    if (!(a.workspace.styles == b.workspace.styles)) parts << "style table";
    if (!(a.workspace.canvas == b.workspace.canvas)) parts << "canvas";
    if (!(a.workspace.sheetCurrent == b.workspace.sheetCurrent)) parts << "sheet cell";
    if (a.listRows != b.listRows) parts << "data list";
    return parts.join(", ");
}

QAction* action(MainWindow& w, const char* name) { return w.findChild<QAction*>(name); }

// Positions are given in twips and divided by kScreenTwipsPerPixel into canvas pixels. For a child
// target such as a handle or a title label, they are then mapped into that widget's coordinates.
// Moves report NoButton with the left button held, and a release reports no buttons held.
void sendMouse(QWidget* target, QWidget* canvas, QEvent::Type type, QPointF twips) {
    const QPointF onCanvas = twips / kScreenTwipsPerPixel;
    const QPointF local = target == canvas ? onCanvas : target->mapFrom(canvas, onCanvas);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::LeftButton;
    QMouseEvent event(type, local, target->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Grabs the frame 300 twips inside its top-left corner and drops it 567 twips right and 283 down,
// about 1 cm and 5 mm.
void dragFrame(MainWindow& w) {
    const GraphSettings& g = w.workspace().graph;
    QWidget* canvas = w.canvasPane()->canvas();
    const QPointF grab(g.frameLeft + 300, g.frameTop + 300);
    const QPointF drop = grab + QPointF(567, 283);
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, grab);
    sendMouse(canvas, canvas, QEvent::MouseMove, drop);
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, drop);
}

// The frame selected, then its bottom-right handle dragged out.
void resizeFrame(MainWindow& w) {
    const GraphSettings& g = w.workspace().graph;
    QWidget* canvas = w.canvasPane()->canvas();
    // The press and release inside the frame select it, which is needed before handle 7 can be
    // dragged. The handle is grabbed 30 twips beyond the frame's bottom-right corner.
    const QPointF inside(g.frameLeft + 300, g.frameTop + 300);
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, inside);
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, inside);
    QLabel* handle = w.frameEditor()->handle(7);
    const QPointF corner(g.frameRight + 30, g.frameBottom + 30);
    const QPointF drop = corner + QPointF(567, 283);
    sendMouse(handle, canvas, QEvent::MouseButtonPress, corner);
    sendMouse(handle, canvas, QEvent::MouseMove, drop);
    sendMouse(handle, canvas, QEvent::MouseButtonRelease, drop);
}

// Grabs the graph title's label 30 twips inside its handle rectangle and moves it by 1500 and 3000
// twips.
void dragTitle(MainWindow& w) {
    QWidget* canvas = w.canvasPane()->canvas();
    QLabel* label = w.frameEditor()->titleLabel(kTitleGraph);
    const HandleRect at = w.frameEditor()->titleHandles()[kTitleGraph];
    const QPointF grab(at.left + 30, at.top + 30);
    sendMouse(label, canvas, QEvent::MouseButtonPress, grab);
    sendMouse(label, canvas, QEvent::MouseMove, grab + QPointF(1500, 3000));
    sendMouse(label, canvas, QEvent::MouseButtonRelease, grab + QPointF(1500, 3000));
}

// The title label stays hidden until a draw, so a title text and a draw must come before
// dragTitle.
void titleDrawn(MainWindow& w) {
    w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowTitle, "Title");
    action(w, "mnuDraw")->trigger();
}

// An entry typed into the data list at (row, column).
void typeEntry(MainWindow& w, int row, int column, const QString& text) {
    DataListView* list = w.dataList();
    list->setCurrentListCell(row, column);
    QTest::keyClicks(list, text.left(1));
    QTest::keyClicks(list->editBox(), text.mid(1));
    QTest::keyClick(list->editBox(), Qt::Key_Return);
}

// Shows the list first, so its cells exist when the current cell is set.
void showListAt(MainWindow& w, int row, int column) {
    action(w, "mnuDataVisible")->trigger();
    w.dataList()->setCurrentListCell(row, column);
}

using Edit = std::function<void(MainWindow&, DialogScript&, const QString& folder)>;

struct EditRow {
    // Runs before the "before" snapshot, so any history steps it adds are not part of what undo is
    // checked against.
    Edit prepare;  // what comes before the step (not undone)
    Edit edit;     // the step
    QString step;  // its name in the undo caption
    // The edit leaves the pass's results (fit texts) for the next draw: "after" is as drawn.
    bool drawAfter = false;
};

// No preparation, for rows whose step needs none.
void none(MainWindow&, DialogScript&, const QString&) {}

}  // namespace

// Registering EditRow lets it be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(EditRow)

class UndoRedoTest : public QObject {
    Q_OBJECT

private slots:
    void eachEditIsOneStep_data();
    void eachEditIsOneStep();
    void savePromptFollowsTheSavedState();
    void openingClearsTheHistory();
    void editMenuStartsWithUndoAndRedo();
    void ctrlZInATextFieldEditsTheText();
    void aCommandThatChangesNothingIsNoStep();
    void adoptedWorkspaceIsShownAndDrawn();
};

void UndoRedoTest::eachEditIsOneStep_data() {
    QTest::addColumn<EditRow>("row");
    // Builds a preparation that shows the list with its current cell at (row, column).
    const auto list = [](int row, int column) {
        return [=](MainWindow& w, DialogScript&, const QString&) { showListAt(w, row, column); };
    };
    QTest::newRow("data list entry") << EditRow{
        list(0, 0), [](MainWindow& w, DialogScript&, const QString&) { typeEntry(w, 1, 1, "42"); }, "ﾃﾞｰﾀの入力"};
    QTest::newRow("cut") << EditRow{
        list(1, 1), [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuCut")->trigger(); }, "切り取り"};
    // The copy from (0, 1) happens in preparation, so only the paste into (2, 2) is the undone
    // step.
    QTest::newRow("paste") << EditRow{
        [](MainWindow& w, DialogScript&, const QString&) {
            showListAt(w, 0, 1);
            action(w, "mnuCopy")->trigger();
            w.dataList()->setCurrentListCell(2, 2);
        },
        [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuPaste")->trigger(); }, "貼り付け"};
    QTest::newRow("delete") << EditRow{
        list(2, 1), [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuDelete")->trigger(); }, "削除"};
    QTest::newRow("insert row") << EditRow{
        list(1, 0), [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuInsertRow")->trigger(); },
        "行の挿入"};
    // The entry typed in preparation is its own step before the snapshot, and only the draw from
    // the list is checked.
    QTest::newRow("draw of the list's entries") << EditRow{
        [](MainWindow& w, DialogScript&, const QString&) {
            showListAt(w, 0, 0);
            typeEntry(w, 0, 2, "7");
        },
        [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuDraw")->trigger(); }, "ﾃﾞｰﾀ一覧からの描画"};
    QTest::newRow("clipboard data") << EditRow{
        [](MainWindow&, DialogScript&, const QString&) { QGuiApplication::clipboard()->setText("1\t9\n2\t8\n3\t7\n"); },
        [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuClipPaste")->trigger(); },
        "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀの張り付け"};
    // The extra file is written into the test folder and queued as the open dialog's answer, so
    // mnuAdd reads it without a real dialog.
    QTest::newRow("add data") << EditRow{
        [](MainWindow&, DialogScript& script, const QString& folder) {
            QFile more(folder + "/more.csv");
            more.open(QIODevice::WriteOnly);
            more.write("1,7\r\n2,6\r\n3,5\r\n4,4\r\n");
            more.close();
            script.openAnswers.push_back(more.fileName());
        },
        [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuAdd")->trigger(); }, "ﾃﾞｰﾀの追加"};
    QTest::newRow("sheet text") << EditRow{none,
                                           [](MainWindow& w, DialogScript&, const QString&) {
                                               w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowXMax, "10");
                                           },
                                           "Ｘ軸最大値の変更"};
    QTest::newRow("sheet choice") << EditRow{
        none,
        [](MainWindow& w, DialogScript&, const QString&) {
            w.findChild<PropertySheet*>("GraphProperty")->commitChoice(kRowY1Kind, 1);
        },
        "Ｙ１軸タイプの変更"};
    QTest::newRow("sheet frame row") << EditRow{
        none,
        [](MainWindow& w, DialogScript&, const QString&) {
            w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowGraphWidth, "120");
        },
        "ｸﾞﾗﾌ幅(mm)の変更"};
    QTest::newRow("style marker") << EditRow{
        none,
        [](MainWindow& w, DialogScript&, const QString&) {
            w.findChild<StyleGrid*>("GraphData")->commitChoice(2, kStyleColMark, 3);
        },
        "マーカーの変更"};
    QTest::newRow("fit type") << EditRow{none,
                                         [](MainWindow& w, DialogScript&, const QString&) {
                                             w.findChild<StyleGrid*>("GraphData")->commitChoice(2, kStyleColStyle, 3);
                                         },
                                         "線スタイルの変更", true};
    // Takes the fifth of the actions sharing the name mnuAllColor.
    QTest::newRow("bulk style") << EditRow{
        none,
        [](MainWindow& w, DialogScript&, const QString&) { w.findChildren<QAction*>("mnuAllColor").at(4)->trigger(); },
        "描画ｽﾀｲﾙの一括変換"};
    QTest::newRow("frame drop") << EditRow{none, [](MainWindow& w, DialogScript&, const QString&) { dragFrame(w); },
                                           "枠の移動"};
    QTest::newRow("frame resize") << EditRow{none, [](MainWindow& w, DialogScript&, const QString&) { resizeFrame(w); },
                                             "枠のｻｲｽﾞ変更"};
    QTest::newRow("title drop") << EditRow{[](MainWindow& w, DialogScript&, const QString&) { titleDrawn(w); },
                                           [](MainWindow& w, DialogScript&, const QString&) { dragTitle(w); },
                                           "ﾀｲﾄﾙの移動"};
    // Preparation opens the dialog on the sheet's current row and ticks Bold. The step emits
    // chosen() directly, so the stored font change is the only thing undone.
    QTest::newRow("title font") << EditRow{
        [](MainWindow& w, DialogScript&, const QString&) {
            w.findChild<PropertySheet*>("GraphProperty")->fontButton()->click();
            w.fontDialog()->styleOption(TitleFontStyle::Bold)->setChecked(true);
        },
        [](MainWindow& w, DialogScript&, const QString&) { emit w.fontDialog()->chosen(); }, "ﾀｲﾄﾙのﾌｫﾝﾄ"};
    // The title is drawn and dragged first, so resetting the title positions has something to
    // change.
    QTest::newRow("titles to default") << EditRow{
        [](MainWindow& w, DialogScript&, const QString&) {
            titleDrawn(w);
            dragTitle(w);
        },
        [](MainWindow& w, DialogScript&, const QString&) { action(w, "mnuTitleDefo")->trigger(); },
        "ﾀｲﾄﾙ表示位置のﾃﾞﾌｫﾙﾄ"};
    QTest::newRow("formula data") << EditRow{none,
                                             [](MainWindow& w, DialogScript&, const QString&) {
                                                 FormulaTable table;
                                                 table.x = {1, 2, 3, 4};
                                                 table.series = {{1, 4, 9, 16}};
                                                 table.formulas = {"x^2"};
                                                 w.putFormulaData(table, FormulaTarget::Append);
                                             },
                                             "数式→データコンバータ"};
    // Watching is switched on and the file opened in preparation. The step rewrites the file and
    // waits up to 10 s for the watchedFileRead signal, so the reread is the one step.
    QTest::newRow("watched file read") << EditRow{[](MainWindow& w, DialogScript&, const QString& folder) {
                                                      action(w, "mnuWatchFile")->trigger();
                                                      w.openFileAtStart(folder + "/data.csv");
                                                  },
                                                  [](MainWindow& w, DialogScript&, const QString& folder) {
                                                      QSignalSpy read(&w, &MainWindow::watchedFileRead);
                                                      QFile data(folder + "/data.csv");
                                                      data.open(QIODevice::WriteOnly);
                                                      data.write("1,3\r\n2,1\r\n3,4\r\n");
                                                      data.close();
                                                      QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 10000);
                                                  },
                                                  "ﾃﾞｰﾀﾌｧｲﾙの更新"};
    QTest::newRow("formula data, new document") << EditRow{none,
                                                           [](MainWindow& w, DialogScript&, const QString&) {
                                                               FormulaTable table;
                                                               table.x = {0, 1};
                                                               table.series = {{5, 6}};
                                                               table.formulas = {"x+5"};
                                                               w.putFormulaData(table, FormulaTarget::NewDocument);
                                                           },
                                                           "数式→データコンバータ"};
}

// Checks a single step end to end. The edit must change something and add exactly one history
// position. Undo must return the snapshot to "before" and put the step's name in the redo caption.
// Redo must return to "after", disable itself and drop the name from its caption.
void UndoRedoTest::eachEditIsOneStep() {
    QFETCH(EditRow, row);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    row.prepare(w, opened.script, opened.dir.path());
    const Snapshot before = snapshot(w);
    const std::size_t stepsBefore = w.history().position();

    row.edit(w, opened.script, opened.dir.path());
    if (row.drawAfter) action(w, "mnuDraw")->trigger();
    const Snapshot after = snapshot(w);
    QVERIFY2(!differences(before, after).isEmpty(), "the edit changed nothing");
    QCOMPARE(w.history().position(), stepsBefore + 1);
    QAction* undo = action(w, "mnuUndo");
    QAction* redo = action(w, "mnuRedo");
    QVERIFY(undo->isEnabled());
    // The undo caption is the prefix, the step's name and the "(&U)" accelerator.
    QCOMPARE(undo->text(), "元に戻す: " + row.step + "(&U)");

    undo->trigger();
    const Snapshot undone = snapshot(w);
    QVERIFY2(differences(undone, before).isEmpty(), qPrintable("after undo: " + differences(undone, before)));
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), "やり直し: " + row.step + "(&R)");
    QCOMPARE(w.history().position(), stepsBefore);

    redo->trigger();
    const Snapshot redone = snapshot(w);
    QVERIFY2(differences(redone, after).isEmpty(), qPrintable("after redo: " + differences(redone, after)));
    QVERIFY(!redo->isEnabled());
    QCOMPARE(redo->text(), QString("やり直し(&R)"));
}

// The modified flag follows the saved point in the history, not the last edit. After the import
// and the save, the settings step is undone, and the data still matches the file. Undoing the
// import makes it differ. A cancelled New prompts once. Redoing back past the saved point brings
// no prompt, and New then clears the table to lastRow 0.
void UndoRedoTest::savePromptFollowsTheSavedState() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    DialogScript& script = opened.script;
    QGuiApplication::clipboard()->setText("1\t9\n2\t8\n3\t7\n");
    action(w, "mnuClipPaste")->trigger();
    QVERIFY(w.workspace().document.state.modified);
    script.saveAnswers.push_back(opened.dir.filePath("saved.csv"));
    action(w, "mnuSaveAs")->trigger();
    QVERIFY(!w.workspace().document.state.modified);
    w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowXMax, "10");

    // Back over the settings step: the data is still the one saved.
    action(w, "mnuUndo")->trigger();
    QVERIFY(!w.workspace().document.state.modified);
    // Back before the import: the data differs from the file.
    action(w, "mnuUndo")->trigger();
    QVERIFY(w.workspace().document.state.modified);
    script.questionAnswers.push_back(DialogAnswer::Cancel);
    action(w, "mnuNew")->trigger();
    QCOMPARE(script.asked.size(), std::size_t(1));
    // Forward to the state saved: no prompt.
    action(w, "mnuRedo")->trigger();
    QVERIFY(!w.workspace().document.state.modified);
    action(w, "mnuRedo")->trigger();
    QVERIFY(!w.workspace().document.state.modified);
    action(w, "mnuNew")->trigger();
    QCOMPARE(script.asked.size(), std::size_t(1));
    QCOMPARE(w.workspace().document.table.lastRow, std::int16_t(0));
}

// Opening a file and starting a new document both clear the history and return the undo caption to
// its plain text. Showing the list and drawing add no steps.
void UndoRedoTest::openingClearsTheHistory() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowXMax, "10");
    QVERIFY(action(w, "mnuUndo")->isEnabled());
    opened.script.openAnswers.push_back(opened.dir.filePath("data.csv"));
    action(w, "mnuOpen")->trigger();
    QVERIFY(!action(w, "mnuUndo")->isEnabled());
    QCOMPARE(action(w, "mnuUndo")->text(), QString("元に戻す(&U)"));
    w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowXMax, "10");
    action(w, "mnuNew")->trigger();
    QVERIFY(!action(w, "mnuUndo")->isEnabled());
    // Zoom, a draw and showing the list are no steps.
    action(w, "mnuDataVisible")->trigger();
    action(w, "mnuDraw")->trigger();
    QVERIFY(!action(w, "mnuUndo")->isEnabled());
}

// Undo and redo come first in the Edit menu, then a separator, then mnuDataEdit. Undo has one
// shortcut, redo has two, and both start disabled.
void UndoRedoTest::editMenuStartsWithUndoAndRedo() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    auto* edit = opened.window->findChild<QMenu*>("mnuEdit");
    const QList<QAction*> items = edit->actions();
    QVERIFY(items.size() > 4);
    QCOMPARE(items[0]->objectName(), QString("mnuUndo"));
    QCOMPARE(items[1]->objectName(), QString("mnuRedo"));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3]->objectName(), QString("mnuDataEdit"));
    QCOMPARE(items[0]->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    QCOMPARE(items[1]->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    QVERIFY(!items[0]->isEnabled());
    QVERIFY(!items[1]->isEnabled());
}

// Inside the list's edit box Ctrl+Z works on the typed text and leaves the history and the X
// maximum alone. On the list itself Ctrl+Z undoes the sheet step back to the stored maximum.
// Ctrl+Y on the canvas redoes it.
void UndoRedoTest::ctrlZInATextFieldEditsTheText() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    const std::string maximum = w.workspace().graph.sheetText[kRowXMax];
    sheet->commitText(kRowXMax, "10");
    const std::size_t steps = w.history().position();
    // In the data list's edit box Ctrl+Z edits its text and leaves the document alone.
    showListAt(w, 3, 3);
    QTest::keyClicks(w.dataList(), "5");
    QLineEdit* box = w.dataList()->editBox();
    QTest::keyClicks(box, "6");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.history().position(), steps);
    QCOMPARE(w.workspace().graph.sheetText[kRowXMax], std::string("10"));
    QTest::keyClick(box, Qt::Key_Escape);
    // On the list itself it is the menu's undo.
    QTest::keyClick(w.dataList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.history().position(), steps - 1);
    QCOMPARE(w.workspace().graph.sheetText[kRowXMax], maximum);
    QTest::keyClick(w.canvasPane()->canvas(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.workspace().graph.sheetText[kRowXMax], std::string("10"));
}

// Committing the same text twice, a text the sheet refuses, and an add with no queued file answer
// each leave the history at one step.
void UndoRedoTest::aCommandThatChangesNothingIsNoStep() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    sheet->commitText(kRowXMax, "10");
    sheet->commitText(kRowXMax, "10");
    QCOMPARE(w.history().position(), std::size_t(1));
    // A text the sheet refuses changes nothing.
    sheet->commitText(kRowMarkerSize, "abc");
    QCOMPARE(w.history().position(), std::size_t(1));
    // Nor does an add whose file dialog was cancelled.
    action(w, "mnuAdd")->trigger();
    QCOMPARE(w.history().position(), std::size_t(1));
}

// The adopted copy differs in the table, title text, style name, title font and zoom. After
// adoptWorkspace every view must show it. The title label becomes visible because the workspace is
// drawn. listFilled is cleared, so the list's old texts are gone until it is filled again.
void UndoRedoTest::adoptedWorkspaceIsShownAndDrawn() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    action(w, "mnuDataVisible")->trigger();  // the list filled from the file's numbers
    Workspace adopted = w.workspace();
    adopted.document.table.at(1, 0).value = 40;
    adopted.document.state.listFilled = true;
    QVERIFY(commitSheetText(adopted, kRowTitle, "Adopted").accepted);
    adopted.styles.cells[2][kStyleColName] = "named";
    adopted.graph.titleFonts[kTitleGraph].italic = true;
    // The zoom is changed on the copy's graph and canvas. Only the canvas result is kept, and the
    // canvas width shown must match it afterwards.
    const ZoomChange zoom = changeZoom(adopted.graph, adopted.canvas, "50", false);
    adopted.canvas = zoom.canvas;
    QVERIFY(!w.frameEditor()->titleLabel(kTitleGraph)->isVisible());

    w.adoptWorkspace(adopted);
    const Workspace& shown = w.workspace();
    QVERIFY(shown.document.table == adopted.document.table);
    QCOMPARE(w.findChild<PropertySheet*>("GraphProperty")->value(kRowTitle), QString("Adopted"));
    QCOMPARE(w.findChild<StyleGrid*>("GraphData")->cellText(2, kStyleColName), QString("named"));
    QCOMPARE(w.findChild<QComboBox*>("cboGbai")->currentText(), QString("50"));
    QCOMPARE(w.canvasPane()->canvas()->widthTwips(), double(adopted.canvas.widthTwips));
    QVERIFY(shown.graph.titleFonts[kTitleGraph].italic);
    // Drawn: the new title stands on the page.
    QVERIFY(w.frameEditor()->titleLabel(kTitleGraph)->isVisible());
    // The list shows the new document the next time: its old texts are gone.
    QVERIFY(!shown.document.state.listFilled);
    QCOMPARE(w.dataList()->listModel()->text(0, 1), QString());
}

QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
