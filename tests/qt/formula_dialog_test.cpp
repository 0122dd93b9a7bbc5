// The formula converter through the window: OK fills the data list and the canvas draws the
// series as a read of the same numbers does; faults show in the dialog; appends, the save prompt
// and the history.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/formula_dialog.h"
#include "app/formula_plot.h"
#include "app/paper_canvas.h"
#include "config/formula_history.h"
#include "window_test_support.h"

using namespace kelvaro;
using namespace kelvaro::testing;

namespace {

// Defaults give 101 points from 0 to 2*pi and two formulas with no constants. An accept therefore
// fills columns 0 to 2 and rows 0 to 100.
struct Typing {
    QString start = "0";
    QString end = "2*pi";
    int count = 101;
    QString constants;
    QString formulas = "sin(x)\na*cos(x)";
    bool append = false;
};

// Types into the dialog as a user would and presses OK; the dialog's result.
int typeAndAccept(QDialog& dialog, const Typing& typing) {
    // Append is chosen first; the fields below are then filled in.
    if (typing.append) dialog.findChild<QRadioButton*>("optAppend")->setChecked(true);
    dialog.findChild<QLineEdit*>("txtXStart")->setText(typing.start);
    dialog.findChild<QLineEdit*>("txtXEnd")->setText(typing.end);
    dialog.findChild<QSpinBox*>("txtXCount")->setValue(typing.count);
    dialog.findChild<QPlainTextEdit*>("txtConstants")->setPlainText(typing.constants);
    dialog.findChild<QPlainTextEdit*>("txtFormulas")->setPlainText(typing.formulas);
    // What the pause after the typing does.
    static_cast<FormulaDialog&>(dialog).refreshPreview();
    // Command1 is OK. click() does nothing on a disabled button, so after a fault the result stays
    // whatever the dialog had before.
    dialog.findChild<QPushButton*>("Command1")->click();
    return dialog.result();
}

// The lambda holds its own copy of typing, so it stays valid after the caller's Typing goes out of
// scope, until the scripted dialogs run it.
std::function<int(QDialog&)> answer(Typing typing) {
    return [typing](QDialog& dialog) { return typeAndAccept(dialog, typing); };
}

// Reads a cell's display text through the list's model, as the user sees it, not the stored
// number.
QString listText(MainWindow& window, int row, int column) {
    DataListModel* model = window.dataList()->listModel();
    return model->data(model->index(row, column)).toString();
}

}  // namespace

class FormulaDialogTest : public QObject {
    Q_OBJECT

private slots:
    void okFillsTheListAndDrawsAsAReadDoes();
    void faultShowsWhereAndKeepsOkDisabled_data();
    void faultShowsWhereAndKeepsOkDisabled();
    void nullBreaksThePlotsLine();
    void appendsBesideTheSameXOnly();
    void newDataAsksToSaveFirst();
    void historyIsOfferedAgain();
};

void FormulaDialogTest::okFillsTheListAndDrawsAsAReadDoes() {
    QTemporaryDir dir;
    DialogScript script;
    Typing typing;
    // Gives a a value so that the second formula, a*cos(x), can be evaluated.
    typing.constants = "a = 2.5";
    script.dialogAnswers.push_back(answer(typing));
    auto window = scriptedWindow(script, dir);
    window->findChild<QAction*>("mnuConverter")->trigger();
    // The dialog ran once and no message box was shown, so the conversion went through without a
    // fault.
    QCOMPARE(script.dialogRuns, 1);
    QVERIFY(script.shown.empty());

    const DataTable& table = window->workspace().document.table;
    // Two formulas become columns 1 and 2 beside the X column 0; 101 points become rows 0 to 100.
    QCOMPARE(table.lastColumn, std::int16_t{2});
    QCOMPARE(table.lastRow, std::int16_t{100});
    QCOMPARE(window->windowTitle(), QString("Kelvaro 32 - [NoTitle]"));
    const Recording* drawn = window->canvasPane()->canvas()->recording();
    QVERIFY(drawn);

    // The same numbers read from a file draw the same page.
    QByteArray csv;
    // %.17g writes enough digits for a double to read back exactly, so the file holds the same
    // values as the table, one CRLF line per row.
    for (int row = 0; row <= 100; ++row) {
        char line[128];
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g\r\n", table.at(0, row).value, table.at(1, row).value,
                      table.at(2, row).value);
        csv += line;
    }
    DialogScript readScript;
    readScript.openAnswers.push_back(writeScratchFile(dir, "same.csv", csv));
    // A second window on the same scripted folder opens the file through mnuOpen, using the queued
    // open answer.
    auto reader = scriptedWindow(readScript, dir);
    reader->findChild<QAction*>("mnuOpen")->trigger();
    const Recording* read = reader->canvasPane()->canvas()->recording();
    QVERIFY(read);
    // The two pictures must match record for record: the operation and its four arguments. The
    // failing index is printed.
    QCOMPARE(drawn->records.size(), read->records.size());
    for (std::size_t i = 0; i < read->records.size(); ++i) {
        const DrawRecord& a = drawn->records[i];
        const DrawRecord& b = read->records[i];
        QVERIFY2(a.op == b.op && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d, qPrintable(QString::number(i)));
    }

    // Shows the list. The expected texts come from listNumberText on the same functions of the
    // stored X values.
    window->findChild<QAction*>("mnuDataVisible")->trigger();
    QCOMPARE(listText(*window, 1, 1), QString::fromStdString(listNumberText(std::sin(table.at(0, 1).value))));
    QCOMPARE(listText(*window, 25, 2), QString::fromStdString(listNumberText(2.5 * std::cos(table.at(0, 25).value))));
    // Row 100 holds exactly 2*pi, so the end value is included: 101 points from 0 give a step of
    // 2*pi/100.
    QCOMPARE(listText(*window, 100, 0), QString::fromStdString(listNumberText(2 * M_PI)));
}

void FormulaDialogTest::faultShowsWhereAndKeepsOkDisabled_data() {
    QTest::addColumn<QString>("constants");
    QTest::addColumn<QString>("formulas");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    // Each message names the part (formula or constant), the line and the position of the fault.
    QTest::newRow("unclosed parenthesis") << ""
                                          << "x\nsin(x" << 101 << "式 2行目: 式の終わり: 括弧が閉じていません。";
    QTest::newRow("missing operator") << ""
                                      << "2 x" << 101
                                      << "式 1行目: 3文字目「x」: ここに変数は置けません(演算子がありません)。";
    QTest::newRow("bad constant") << "a = 1 +"
                                  << "a*x" << 101 << "定数 1行目: 式の終わり: 式が途中で終わっています。";
    // 3001 points is one past the 3000 limit, and the next row's 100 lines are one past the
    // 99-formula limit.
    QTest::newRow("3001 points") << ""
                                 << "x" << 3001 << "Ｘのデータ数は3000点までです。";
    QTest::newRow("100 formulas") << "" << QString("x\n").repeated(100) << 101 << "式は99個までです。";
}

void FormulaDialogTest::faultShowsWhereAndKeepsOkDisabled() {
    QFETCH(QString, constants);
    QFETCH(QString, formulas);
    QFETCH(int, count);
    QFETCH(QString, message);
    QTemporaryDir dir;
    DialogScript script;
    QString shown;
    bool okEnabled = true;
    // Captures by reference so the label text and OK's state, read right after the click, reach
    // the checks below.
    script.dialogAnswers.push_back([&](QDialog& dialog) {
        Typing typing;
        typing.constants = constants;
        typing.formulas = formulas;
        typing.count = count;
        const int result = typeAndAccept(dialog, typing);
        shown = dialog.findChild<QLabel*>("lblFormulaProblem")->text();
        okEnabled = dialog.findChild<QPushButton*>("Command1")->isEnabled();
        return result;
    });
    auto window = scriptedWindow(script, dir);
    window->findChild<QAction*>("mnuConverter")->trigger();
    QCOMPARE(shown, message);
    QVERIFY(!okEnabled);
    // After a refused run the table stays empty: lastRow is 0 and cell (0, 0) holds no number.
    QCOMPARE(window->workspace().document.table.lastRow, std::int16_t{0});
    QVERIFY(!window->workspace().document.table.at(0, 0).isNumber());
}

void FormulaDialogTest::nullBreaksThePlotsLine() {
    // Built on its own outside any window, with an empty history. Its defaults are checked before
    // any typing.
    FormulaDialog dialog(FormulaHistory{}, std::nullopt, nullptr);
    QVERIFY(dialog.findChild<QRadioButton*>("optXCount")->isChecked());
    QVERIFY(dialog.findChild<QRadioButton*>("optLinear")->isChecked());
    QVERIFY(dialog.findChild<QRadioButton*>("optNewData")->isChecked());
    // Append cannot be chosen in this construction, so only new data is offered.
    QVERIFY(!dialog.findChild<QRadioButton*>("optAppend")->isEnabled());
    // -1 to 1 in 5 points gives -1, -0.5, 0, 0.5 and 1. Row 2 is x = 0, where 1/x has no value and
    // the cell stays empty; row 4 gives 1.
    dialog.findChild<QLineEdit*>("txtXStart")->setText("-1");
    dialog.findChild<QLineEdit*>("txtXEnd")->setText("1");
    dialog.findChild<QSpinBox*>("txtXCount")->setValue(5);
    dialog.findChild<QPlainTextEdit*>("txtFormulas")->setPlainText("1/x");
    dialog.refreshPreview();
    auto* preview = dialog.findChild<QTableWidget*>("grdPreview");
    QCOMPARE(preview->rowCount(), 5);
    QCOMPARE(preview->item(2, 0)->text(), QString("0"));
    QCOMPARE(preview->item(2, 1)->text(), QString());
    QCOMPARE(preview->item(4, 1)->text(), QString("1"));
    auto* plot = dialog.findChild<FormulaPlot*>("picFormulaPlot");
    // grab() paints the plot off screen; the empty point at x = 0 splits the curve into two drawn
    // runs.
    plot->grab();
    QCOMPARE(plot->drawnRuns(), 2);
}

void FormulaDialogTest::appendsBesideTheSameXOnly() {
    QTemporaryDir dir;
    DialogScript script;
    Typing first;
    first.formulas = "x^2";
    Typing same;
    same.formulas = "x^3\n-x";
    same.append = true;
    Typing other = same;
    other.end = "7";
    // The three answers are used in order, one for each converter trigger.
    script.dialogAnswers = {answer(first), answer(same), answer(other)};
    auto window = scriptedWindow(script, dir);
    QAction* converter = window->findChild<QAction*>("mnuConverter");
    // The first run makes column 1 from x^2; the second appends x^3 and -x as columns 2 and 3 over
    // the same X.
    converter->trigger();
    converter->trigger();
    const Document& document = window->workspace().document;
    QCOMPARE(document.table.lastColumn, std::int16_t{3});
    QCOMPARE(document.table.at(2, 100).value, std::pow(2 * M_PI, 3.0));
    // Records sit one above their column, so records[4] belongs to column 3, the appended -x,
    // which goes on the Y1 axis.
    QCOMPARE(document.records[4].axis, SeriesAxis::Y1);
    QVERIFY(script.asked.empty());  // an append keeps the document: no save prompt

    // The third answer ends X at 7 instead of 2*pi, so its X differs from the table's. The append
    // is refused with one message and the columns stay at 3.
    converter->trigger();
    QCOMPARE(document.table.lastColumn, std::int16_t{3});
    QCOMPARE(script.shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(script.shown[0].text),
             QString("Ｘのデータが今のデータと一致しないため追加できません。新しいデータとして作成してください。"));
}

void FormulaDialogTest::newDataAsksToSaveFirst() {
    QTemporaryDir dir;
    DialogScript script;
    Typing first;
    first.formulas = "sin(x)\ncos(x)";
    Typing second;
    second.formulas = "x";
    script.dialogAnswers = {answer(first), answer(second)};
    // The single question answer is used by the save prompt before the second new data run.
    script.questionAnswers = {DialogAnswer::Cancel};
    auto window = scriptedWindow(script, dir);
    QAction* converter = window->findChild<QAction*>("mnuConverter");
    converter->trigger();
    QVERIFY(script.asked.empty());
    // The first conversion marks the document modified, which is why the next new data run asks to
    // save first.
    QVERIFY(window->workspace().document.state.modified);
    converter->trigger();
    QCOMPARE(script.asked.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(script.asked[0].title), QString("保存確認"));
    // Cancel at the prompt leaves the first run's two columns unchanged.
    QCOMPARE(window->workspace().document.table.lastColumn, std::int16_t{2});  // cancelled: as it was
}

void FormulaDialogTest::historyIsOfferedAgain() {
    QTemporaryDir dir;
    DialogScript script;
    Typing typing;
    typing.constants = "a = 2.5\nb = 3";
    typing.formulas = "a*sin(x)\nb*x";
    QStringList offeredFormulas;
    QStringList offeredConstants;
    script.dialogAnswers = {answer(typing), [&](QDialog& dialog) {
                                auto* formulas = dialog.findChild<QComboBox*>("cboFormulaHistory");
                                auto* constants = dialog.findChild<QComboBox*>("cboConstantHistory");
                                // The loops start at item 1, skipping item 0, so only stored
                                // entries are gathered.
                                for (int i = 1; i < formulas->count(); ++i) offeredFormulas << formulas->itemText(i);
                                for (int i = 1; i < constants->count(); ++i) offeredConstants << constants->itemText(i);
                                // Choosing an entry adds it to the box.
                                emit formulas->activated(2);
                                const QString text = dialog.findChild<QPlainTextEdit*>("txtFormulas")->toPlainText();
                                return text.endsWith("b*x") ? QDialog::Rejected : -1;
                            }};
    auto window = scriptedWindow(script, dir);
    window->findChild<QAction*>("mnuConverter")->trigger();
    window->findChild<QAction*>("mnuConverter")->trigger();
    QCOMPARE(offeredFormulas, QStringList({"a*sin(x)", "b*x"}));
    QCOMPARE(offeredConstants, QStringList({"a = 2.5", "b = 3"}));
    // The history is read back from the settings file, so the first run's two formulas were stored
    // there.
    const FormulaHistory stored = readFormulaHistory(window->settingsFile());
    QCOMPARE(stored.formulas.size(), std::size_t{2});
}

QTEST_MAIN(FormulaDialogTest)
#include "formula_dialog_test.moc"
