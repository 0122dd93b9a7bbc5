// The Edit menu's two options: where they stand, how the settings file keeps them, the draw after
// a data list edit with and without the kept styles, and the draw at once after a change.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "app/title_font_dialog.h"
#include "opened_window.h"
#include "settings/style_table.h"

using namespace kelvaro;

namespace {

// Finds the window's action by its object name; findChild gives the first child with that name, or
// null when there is none.
QAction* action(MainWindow& w, const char* name) { return w.findChild<QAction*>(name); }

// Types `text` on the list's current cell and Enter, as a user does.
void typeEntry(DataListView* list, const QString& text) {
    // The first character goes to the list itself, and that keystroke must open the cell editor.
    // QVERIFY fails the test but only returns from this helper, not from the calling test.
    QTest::keyClicks(list, text.left(1));
    QVERIFY(list->isEditing());
    // The rest of the text goes to the open edit box rather than the list, and Return commits the
    // entry to the cell.
    QTest::keyClicks(list->editBox(), text.mid(1));
    QTest::keyClick(list->editBox(), Qt::Key_Return);
}

// Each value selects one branch of makeChange. The data function pairs every value with the option
// off and on, which gives ten rows.
enum class Change { SheetText, SheetChoice, StyleItem, AllSeries, Font };

// Makes one change of the kind a user makes in the grids, the bulk menu or the font dialog.
void makeChange(MainWindow& w, Change change) {
    switch (change) {
    case Change::SheetText: {
        auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
        // Commits the text "0.5" into the X-minimum row of the graph property sheet, the same row
        // the test later puts the current cell on.
        sheet->commitText(kRowXMin, "0.5");
        break;
    }
    case Change::SheetChoice: w.findChild<PropertySheet*>("GraphProperty")->commitChoice(kRowMainTicks, 0); break;
    // Row 2 of the style grid, colour column, item 4; the AllSeries case uses the same item 4
    // through the bulk menu.
    case Change::StyleItem: w.findChild<StyleGrid*>("GraphData")->commitChoice(2, kStyleColColor, 4); break;
    case Change::AllSeries:
        // Several actions share the name mnuAllColor, so findChildren walks all of them. Only the
        // one whose data is 4 is triggered.
        for (QAction* item : w.findChildren<QAction*>("mnuAllColor"))
            if (item->data().toInt() == 4) item->trigger();
        break;
    case Change::Font:
        // Checks the bold style in the font dialog, and the Command1 click then applies it as one
        // change.
        w.fontDialog()->styleOption(TitleFontStyle::Bold)->setChecked(true);
        w.fontDialog()->findChild<QPushButton*>("Command1")->click();
        break;
    }
}

}  // namespace

// Lets QTest::addColumn<Change> and QFETCH hold the enum as test data. The macro must stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Change)

class EditOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void optionsEndTheEditMenuAndLiveInTheSettingsFile();
    void listEditKeepsTheStylesOnlyWithTheOption_data();
    void listEditKeepsTheStylesOnlyWithTheOption();
    void changeDrawsAtOnceOnlyWithTheOption_data();
    void changeDrawsAtOnceOnlyWithTheOption();
    void noDrawAtOnceBehindTheDataList();
};

void EditOptionsTest::optionsEndTheEditMenuAndLiveInTheSettingsFile() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    const QList<QAction*> items = w.findChild<QMenu*>("mnuEdit")->actions();
    // At least three items are needed so that indexing size() - 3 stays in range: a separator
    // followed by the two options.
    QVERIFY(items.size() >= 3);
    QVERIFY(items[items.size() - 3]->isSeparator());
    QCOMPARE(items[items.size() - 2], action(w, "mnuKeepStyles"));
    QCOMPARE(items[items.size() - 1], action(w, "mnuDrawOnChange"));
    QCOMPARE(items[items.size() - 2]->text(), QString("ﾃﾞｰﾀ編集後も書式を保持"));
    QCOMPARE(items[items.size() - 1]->text(), QString("変更時に自動描画"));
    // Both options start checkable and unchecked in a fresh window, which matches the all-false
    // editOptions below.
    for (QAction* option : {items[items.size() - 2], items[items.size() - 1]}) {
        QVERIFY(option->isCheckable());
        QVERIFY(!option->isChecked());
    }
    QVERIFY(!w.editOptions().keepStylesAfterListEdit);
    QVERIFY(!w.editOptions().drawOnChange);

    // Triggering a checkable action toggles it, and the settings file is read back at once with no
    // save step, so the toggle itself must write the file.
    action(w, "mnuDrawOnChange")->trigger();
    QVERIFY(w.editOptions().drawOnChange);
    QFile file(w.settingsFile().path().c_str());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The section is expected with CRLF line ends and the two keys in this order, KeepStyles
    // before DrawOnChange. On failure QVERIFY2 prints the whole file.
    QVERIFY2(written.contains("[EditOptions]\r\nKeepStyles=0\r\nDrawOnChange=1\r\n"), written.constData());

    // Another window on the same settings file starts with the option checked.
    MainWindowOptions options;
    // Same scripted dialogs and the same program folder as the first window, so this window reads
    // the settings file written above.
    options.dialogs = std::make_unique<ScriptedDialogs>(opened.script);
    options.programFolder = opened.dir.path();
    MainWindow second(std::move(options));
    QVERIFY(action(second, "mnuDrawOnChange")->isChecked());
    QVERIFY(!action(second, "mnuKeepStyles")->isChecked());
    QVERIFY(second.editOptions().drawOnChange);
    // Turning the option off in the second window must write 0 back, which readEditOptions shows.
    action(second, "mnuDrawOnChange")->trigger();
    QVERIFY(!readEditOptions(second.settingsFile()).drawOnChange);
}

void EditOptionsTest::listEditKeepsTheStylesOnlyWithTheOption_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("off: defaults again") << false;
    QTest::newRow("on: the sheet and the styles stay") << true;
}

void EditOptionsTest::listEditKeepsTheStylesOnlyWithTheOption() {
    QFETCH(bool, keep);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    // The option is set before any edit so that the list edit below already sees it.
    if (keep) action(w, "mnuKeepStyles")->trigger();
    Workspace& ws = w.workspace();
    // A copy of the style cells taken before the edits, so the row-by-row checks can tell defaults
    // from changes.
    const auto defaults = ws.styles.cells;
    // Row 2 gets colour item 3 and row 3 gets mark item 5; the sheet's X minimum also changes. The
    // inequality check proves the edits took.
    chooseStyleItem(ws.document, ws.styles, 2, kStyleColColor, 3);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColMark, 5);
    w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowXMin, "0.5");
    const auto changed = ws.styles.cells;
    QVERIFY(changed != defaults);

    // A value changed and a fourth column typed in.
    action(w, "mnuDataVisible")->trigger();
    DataListView* list = w.dataList();
    list->setCurrentListCell(1, 1);
    typeEntry(list, "7");
    for (int row = 0; row < 4; ++row) {
        list->setCurrentListCell(row, 3);
        typeEntry(list, QString::number(row + 1));
    }
    // Drawing applies the list edit; all the checks below read the workspace after this draw.
    action(w, "mnuDraw")->trigger();

    QCOMPARE(ws.document.table.lastColumn, std::int16_t(3));
    QCOMPARE(ws.document.table.at(1, 1).value, 7.0);
    // With the option off the sheet row goes back to "Auto"; with it on, the "0.5" typed before
    // the edit stays.
    QCOMPARE(ws.graph.sheetText[kRowXMin], std::string(keep ? "0.5" : "Auto"));
    // Only rows 1 to 3 are compared. Row 4 belongs to the new series and is checked separately
    // below.
    for (int row = 1; row <= 3; ++row) QCOMPARE(ws.styles.cells[row], keep ? changed[row] : defaults[row]);
    // The new series takes the fourth marker and colour of the cycles either way.
    QCOMPARE(ws.styles.cells[4][kStyleColMark], std::string(kMarkItems[3]));
    QCOMPARE(ws.styles.cells[4][kStyleColColor], std::string(kColorItems[2]));
    auto* grid = w.findChild<StyleGrid*>("GraphData");
    // The grid must show the stored text, so after the draw the grid is filled again from the
    // workspace styles.
    QCOMPARE(grid->cellText(2, kStyleColColor), QString::fromStdString(ws.styles.cells[2][kStyleColColor]));
}

void EditOptionsTest::changeDrawsAtOnceOnlyWithTheOption_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("drawOnChange");
    // Each name becomes part of two row tags through "%s": option off and option on.
    const std::pair<const char*, Change> changes[] = {{"sheet text", Change::SheetText},
                                                      {"sheet choice", Change::SheetChoice},
                                                      {"style item", Change::StyleItem},
                                                      {"all series", Change::AllSeries},
                                                      {"title font", Change::Font}};
    for (const auto& [name, change] : changes) {
        QTest::addRow("%s, option off", name) << change << false;
        QTest::addRow("%s, option on", name) << change << true;
    }
}

void EditOptionsTest::changeDrawsAtOnceOnlyWithTheOption() {
    QFETCH(Change, change);
    QFETCH(bool, drawOnChange);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    // The option is set before the snapshots are taken, so that toggling it has no effect on the
    // comparison below.
    if (drawOnChange) action(w, "mnuDrawOnChange")->trigger();
    const GraphSettings graphBefore = w.workspace().graph;
    const auto stylesBefore = w.workspace().styles.cells;
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    // Puts the sheet's current cell on the X-minimum row, so the last check can tell whether a
    // draw moved it.
    sheet->setCurrentCellQuietly(kRowXMin, 1);
    // Counts pictureCleared on the canvas as the sign of a draw: exactly one draw with the option
    // on, and none with it off.
    QSignalSpy draws(w.canvasPane()->canvas(), &PaperCanvas::pictureCleared);

    makeChange(w, change);

    // GraphSettings is compared only with ==, hence the negation. Either the graph or the styles
    // must differ, proving the change really landed.
    QVERIFY(!(w.workspace().graph == graphBefore) || w.workspace().styles.cells != stylesBefore);
    QCOMPARE(draws.count(), drawOnChange ? 1 : 0);
    // The draw leaves the sheet's current cell where the user was.
    QCOMPARE(sheet->currentRow(), kRowXMin);
}

void EditOptionsTest::noDrawAtOnceBehindTheDataList() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    // The option is on, but the data list is shown over the graph.
    action(w, "mnuDrawOnChange")->trigger();
    action(w, "mnuDataVisible")->trigger();
    QSignalSpy draws(w.canvasPane()->canvas(), &PaperCanvas::pictureCleared);
    makeChange(w, Change::StyleItem);
    // No draw happens while the list is shown, and the style change does not hide the list either.
    QCOMPARE(draws.count(), 0);
    QVERIFY(action(w, "mnuDataVisible")->isChecked());
}

QTEST_MAIN(EditOptionsTest)
#include "edit_options_test.moc"
