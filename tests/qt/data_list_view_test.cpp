// The data list as a user drives it: typing with auto-fill, copy and paste through the list's
// own buffer, the Edit menu's states, and what the next draw reads back.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/paper_canvas.h"
#include "opened_window.h"
#include "settings/style_table.h"

using namespace kelvaro;

namespace {

// Finds an action by object name; a name no action has gives null.
QAction* action(MainWindow& w, const char* name) { return w.findChild<QAction*>(name); }

// The action is checkable; in these tests it is triggered while the graph is shown, which switches
// to the list.
void showList(MainWindow& w) { action(w, "mnuDataVisible")->trigger(); }

void draw(MainWindow& w) { action(w, "mnuDraw")->trigger(); }

// Types `text` on the current cell and Enter, as a user does.
void typeEntry(DataListView* list, const QString& text) {
    // The first character, typed on the list, opens the edit box holding that character; the rest
    // goes into the box, and Return commits. text must not be empty, or no box opens and the check
    // fails.
    QTest::keyClicks(list, text.left(1));
    QVERIFY(list->isEditing());
    QTest::keyClicks(list->editBox(), text.mid(1));
    QTest::keyClick(list->editBox(), Qt::Key_Return);
}

// Selects from the current cell (row, column) to the other corner.
void selectBlock(DataListView* list, int row, int column, int otherRow, int otherColumn) {
    // The current cell is set first, then ClearAndSelect replaces any earlier selection with the
    // rectangle between the two corners.
    list->setCurrentListCell(row, column);
    list->selectionModel()->select(
        QItemSelection(list->model()->index(row, column), list->model()->index(otherRow, otherColumn)),
        QItemSelectionModel::ClearAndSelect);
}

// The list's text takes (row, column), while DataTable::at takes (column, row).
QString text(DataListView* list, int row, int column) { return list->listModel()->text(row, column); }

}  // namespace

// Each test builds its own OpenedWindow; the checks rely on its default file having "1" and "2" in
// row 0, 4 at row 1, column 1, and "2" at row 3, column 2.
class DataListViewTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheDocumentUnderItsSeriesNames();
    void entryWithAutoFillMovesAndWaitsForTheDraw();
    void escapeAndFocusLossDiscard();
    void copiedBlockPastesTheSame();
    void pasteAtTheLastColumnKeepsTheFirstColumn();
    void editMenuFollowsBufferAndCell();
    void clearedColumnEndsTheDocument();
    void textIsDrawnAtZeroAndStylesGoBackToDefault();
    void savePromptAsksAfterAnEdit();
    void answeringNoDiscardsTheListEditBeforeAnotherFileOpens();
    void insertRowPushesRowsDown();
    void newDocumentShowsAnEmptyList();
    void emptiedListDrawsAnEmptyDocument();
};

void DataListViewTest::showsTheDocumentUnderItsSeriesNames() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    QCOMPARE(list->objectName(), QString("GridShowData"));
    QVERIFY(list->isVisible());
    // The list has 100 columns and 2999 rows whatever the file holds; inserting a row makes 3000.
    QCOMPARE(list->model()->columnCount(), 100);
    QCOMPARE(list->model()->rowCount(), 2999);
    QCOMPARE(text(list, 0, 0), QString("1"));
    QCOMPARE(text(list, 3, 2), QString("2"));
    // Headers are the file name, "_ " and the column index.
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("data.csv_ 0"));
    QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), QString("data.csv_ 2"));
    QCOMPARE(list->columnWidth(0), 80);
    QVERIFY(action(w, "mnuDataVisible")->isChecked());
    QVERIFY(!action(w, "mnuGraphVisible")->isChecked());

    // Shown again, the list keeps what it holds under the generic headers.
    action(w, "mnuGraphVisible")->trigger();
    showList(w);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("↓ Ｘ軸ﾃﾞｰﾀ"));
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QString("↓ Ｙ軸ﾃﾞｰﾀ"));
    QCOMPARE(text(list, 0, 0), QString("1"));
}

void DataListViewTest::entryWithAutoFillMovesAndWaitsForTheDraw() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    // Triggers the auto-fill entry whose data is 1; with it, Enter moves the current cell down one
    // row.
    for (QAction* item : w.findChildren<QAction*>("mnuAutoFillItem"))
        if (item->data().toInt() == 1) item->trigger();
    showList(w);
    DataListView* list = w.dataList();
    list->setCurrentListCell(1, 1);
    typeEntry(list, "5");
    QCOMPARE(text(list, 1, 1), QString("5"));
    QCOMPARE(list->currentListCell().row, 2);
    QCOMPARE(list->currentListCell().column, 1);
    QVERIFY(!list->isEditing());
    QVERIFY(w.workspace().document.state.listEdited);
    QVERIFY(w.workspace().document.state.modified);
    QVERIFY(action(w, "mnuSaveAs")->isEnabled());
    // at(1, 1) is column 1, row 1, the same cell as the list's (1, 1).
    QCOMPARE(w.workspace().document.table.at(1, 1).value, 4.0);  // the graph waits for the draw
    draw(w);
    // The draw moves the list's text into the table and clears listEdited.
    QCOMPARE(w.workspace().document.table.at(1, 1).value, 5.0);
    QVERIFY(!w.workspace().document.state.listEdited);
}

void DataListViewTest::escapeAndFocusLossDiscard() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    list->setCurrentListCell(0, 1);
    QTest::keyClick(list, Qt::Key_Return);  // Enter opens the box with the cell's text
    QVERIFY(list->isEditing());
    QCOMPARE(list->editBox()->text(), QString("2"));
    QVERIFY(!action(w, "mnuDelete")->isVisible());  // Del belongs to the box
    QTest::keyClicks(list->editBox(), "9");
    // Escape drops the "29" typed into the box; the cell keeps "2".
    QTest::keyClick(list->editBox(), Qt::Key_Escape);
    QVERIFY(!list->isEditing());
    QVERIFY(action(w, "mnuDelete")->isVisible());
    QCOMPARE(text(list, 0, 1), QString("2"));
    // The cell stays where the box was, with the focus back on the list.
    QCOMPARE(list->currentListCell().row, 0);
    QCOMPARE(list->currentListCell().column, 1);
    QVERIFY(list->hasFocus());

    // A character typed on the list opens a box holding only that character, not the cell's old
    // text.
    QTest::keyClicks(list, "7");
    QCOMPARE(list->editBox()->text(), QString("7"));
    // Scrolling while the box is open ends editing without storing "7", and the list is not marked
    // edited.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 5);
    QVERIFY(!list->isEditing());
    QCOMPARE(text(list, 0, 1), QString("2"));
    QCOMPARE(list->currentListCell().column, 1);
    QVERIFY(!w.workspace().document.state.listEdited);
}

void DataListViewTest::copiedBlockPastesTheSame() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    selectBlock(list, 2, 2, 0, 1);  // 3 rows x 2 columns, current cell at the bottom right
    action(w, "mnuCopy")->trigger();
    // After the copy, the current cell moves to the block's top-left corner.
    QCOMPARE(list->currentListCell().row, 0);
    QCOMPARE(list->currentListCell().column, 1);
    list->setCurrentListCell(10, 5);
    action(w, "mnuPaste")->trigger();
    // The 3 by 2 block lands on rows 10 to 12 and columns 5 and 6; the cells just past it, (13, 5)
    // and (10, 7), stay empty.
    for (int i = 0; i < 3; ++i)
        for (int n = 0; n < 2; ++n) QCOMPARE(text(list, 10 + i, 5 + n), text(list, i, 1 + n));
    QCOMPARE(text(list, 13, 5), QString());
    QCOMPARE(text(list, 10, 7), QString());
}

void DataListViewTest::pasteAtTheLastColumnKeepsTheFirstColumn() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    selectBlock(list, 0, 1, 1, 2);
    action(w, "mnuCopy")->trigger();
    list->setCurrentListCell(20, 99);
    action(w, "mnuPaste")->trigger();
    // Pasted at column 99, the last of 100, only the block's first column lands: column 1's "2"
    // and "4"; the second column is dropped and no column is added.
    QCOMPARE(text(list, 20, 99), QString("2"));
    QCOMPARE(text(list, 21, 99), QString("4"));
    QCOMPARE(list->model()->columnCount(), 100);
}

void DataListViewTest::editMenuFollowsBufferAndCell() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    auto* edit = w.findChild<QMenu*>("mnuEdit");
    // The menu updates its items' states on aboutToShow, so emitting it refreshes them without
    // opening the menu.
    emit edit->aboutToShow();
    for (const char* name : {"mnuDataEdit", "mnuCopy", "mnuCut", "mnuPaste", "mnuDelete", "mnuInsertRow"})
        QVERIFY2(!action(w, name)->isEnabled(), name);  // the graph is shown
    showList(w);
    DataListView* list = w.dataList();
    emit edit->aboutToShow();
    QVERIFY(action(w, "mnuCopy")->isEnabled());
    QVERIFY(!action(w, "mnuPaste")->isEnabled());  // nothing copied yet
    // Cell (50, 50) is empty: Copy and Cut are off, Delete stays on.
    list->setCurrentListCell(50, 50);
    emit edit->aboutToShow();
    QVERIFY(!action(w, "mnuCopy")->isEnabled());
    QVERIFY(!action(w, "mnuCut")->isEnabled());
    QVERIFY(action(w, "mnuDelete")->isEnabled());
    // A block dragged from a cell with text to an empty one: Copy and Cut follow the cell where
    // the drag started, and copy the block.
    const auto cellCentre = [&](int row, int column) {
        return list->visualRect(list->model()->index(row, column)).center();
    };
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(0, 1));
    // A move event carrying the held left button drags the selection from (0, 1) to (3, 3) between
    // the press and the release.
    QMouseEvent dragTo(QEvent::MouseMove, cellCentre(3, 3), list->viewport()->mapToGlobal(cellCentre(3, 3)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dragTo);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 3));
    QVERIFY(text(list, 3, 3).isEmpty());
    emit edit->aboutToShow();
    QVERIFY(action(w, "mnuCopy")->isEnabled());
    QVERIFY(action(w, "mnuCut")->isEnabled());
    list->setCurrentListCell(50, 50);
    // A copied block whose first cell is empty leaves paste disabled.
    selectBlock(list, 50, 50, 51, 51);
    action(w, "mnuCopy")->trigger();
    emit edit->aboutToShow();
    QVERIFY(!action(w, "mnuPaste")->isEnabled());
    // Cutting a cell with text enables Paste, empties the cell and marks the list edited.
    selectBlock(list, 0, 0, 0, 0);
    action(w, "mnuCut")->trigger();
    QCOMPARE(text(list, 0, 0), QString());
    emit edit->aboutToShow();
    QVERIFY(action(w, "mnuPaste")->isEnabled());
    QVERIFY(w.workspace().document.state.listEdited);

    // The right button's release opens the same menu as a pop-up.
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 1)).center());
    // Waits while events run until the pop-up is on screen, then hides it so no open menu is left
    // behind.
    QTRY_VERIFY(edit->isVisible());
    edit->hide();
}

void DataListViewTest::clearedColumnEndsTheDocument() {
    // Four columns and three rows; column 3 is 7 in every row.
    OpenedWindow opened("1,2,5,7\r\n2,4,4,7\r\n3,6,3,7\r\n");
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    selectBlock(list, 0, 2, 2, 2);
    // Empties every cell of column 2.
    action(w, "mnuDelete")->trigger();
    draw(w);
    // Column 3 still holds its 7s but is dropped: the table ends before the first emptied column,
    // at lastColumn 1.
    QCOMPARE(w.workspace().document.table.lastColumn, std::int16_t(1));
    QCOMPARE(w.workspace().document.table.lastRow, std::int16_t(2));
}

void DataListViewTest::textIsDrawnAtZeroAndStylesGoBackToDefault() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    Workspace& ws = w.workspace();
    const auto defaults = ws.styles.cells;
    // Sets series 2's colour and series 3's mark away from their defaults, so the reset can be
    // seen.
    chooseStyleItem(ws.document, ws.styles, 2, kStyleColColor, 3);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColMark, 5);
    QVERIFY(ws.styles.cells != defaults);
    showList(w);
    DataListView* list = w.dataList();
    list->setCurrentListCell(2, 1);
    typeEntry(list, "abc");
    draw(w);
    // table.at(1, 2) is column 1, row 2, the list cell (2, 1) where "abc" was typed; it becomes
    // the number 0.
    QCOMPARE(ws.document.table.at(1, 2).state, CellState::Number);
    QCOMPARE(ws.document.table.at(1, 2).value, 0.0);
    QCOMPARE(ws.styles.cells, defaults);
}

void DataListViewTest::savePromptAsksAfterAnEdit() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    // Typed on the list's current cell, which is (0, 0) here, as the check below shows.
    typeEntry(w.dataList(), "8");
    opened.script.questionAnswers.push_back(DialogAnswer::Cancel);
    // Cancel aborts the new document, after the question has been asked exactly once.
    w.newDocument();
    QCOMPARE(opened.script.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(opened.script.asked[0].text), QString("データが変更されています。保存しますか？"));
    QCOMPARE(text(w.dataList(), 0, 0), QString("8"));  // cancelled: the list keeps the entry
}

void DataListViewTest::answeringNoDiscardsTheListEditBeforeAnotherFileOpens() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    typeEntry(w.dataList(), "8");
    const QByteArray other = "10,20\r\n30,40\r\n";
    QFile file(opened.dir.filePath("other.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(other) == other.size());
    file.close();
    // No drops the list edit and lets the open go ahead.
    opened.script.questionAnswers.push_back(DialogAnswer::No);
    opened.script.openAnswers.push_back(file.fileName());
    action(w, "mnuOpen")->trigger();
    QCOMPARE(opened.script.asked.size(), std::size_t(1));
    // The draw shows the opened file, not the discarded list, and the overwrite save leaves it as it was.
    draw(w);
    // other.csv has two rows, and its row 1, column 1 holds 40.
    QCOMPARE(w.workspace().document.table.lastRow, std::int16_t(1));
    QCOMPARE(w.workspace().document.table.at(1, 1).value, 40.0);
    showList(w);
    QCOMPARE(text(w.dataList(), 0, 0), QString("10"));
    // The save overwrites other.csv, and its bytes must stay the same as written above.
    action(w, "mnuSave")->trigger();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), other);
}

void DataListViewTest::insertRowPushesRowsDown() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    list->setCurrentListCell(1, 0);
    action(w, "mnuInsertRow")->trigger();
    QCOMPARE(list->model()->rowCount(), 3000);
    // Row 1 is new and empty, and the old row 1 now sits in row 2.
    QCOMPARE(text(list, 1, 0), QString());
    QCOMPARE(text(list, 2, 0), QString("2"));
    // Until the new row's first cell is filled, the document ends above it.
    typeEntry(list, "1");  // an entry marks the list edited
    list->setCurrentListCell(1, 1);
    action(w, "mnuDelete")->trigger();
    list->setCurrentListCell(1, 0);
    action(w, "mnuDelete")->trigger();
    draw(w);
    // Rows 2 onward still hold data but are left out of the table, because row 1's first cell is
    // empty.
    QCOMPARE(w.workspace().document.table.lastRow, std::int16_t(0));
}

void DataListViewTest::newDocumentShowsAnEmptyList() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    w.newDocument();
    DataListView* list = w.dataList();
    // A new document brings up the list even though the graph was showing, with generic headers
    // and the current cell at (0, 0).
    QVERIFY(list->isVisible());
    QCOMPARE(text(list, 0, 0), QString());
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("↓ Ｘ軸ﾃﾞｰﾀ"));
    QCOMPARE(list->currentListCell().row, 0);
    QCOMPARE(list->currentListCell().column, 0);
}

void DataListViewTest::emptiedListDrawsAnEmptyDocument() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    showList(w);
    DataListView* list = w.dataList();
    // Empties an 11 by 11 block, which covers every cell of the default file.
    selectBlock(list, 0, 0, 10, 10);
    action(w, "mnuDelete")->trigger();
    draw(w);
    // -1 in both, the table's empty state.
    QCOMPARE(w.workspace().document.table.lastRow, std::int16_t(-1));
    QCOMPARE(w.workspace().document.table.lastColumn, std::int16_t(-1));
    // An empty document is drawn with no message shown, and the canvas still holds a picture.
    QVERIFY(opened.script.shown.empty());
    QVERIFY(w.canvasPane()->canvas()->hasPicture());
}

// QTEST_MAIN supplies main and runs every private slot as a test.
QTEST_MAIN(DataListViewTest)
#include "data_list_view_test.moc"
