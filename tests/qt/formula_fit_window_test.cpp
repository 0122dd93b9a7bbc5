// The formula fit in the window: chosen in the style table or the bulk menu, its dialog answered
// (refusing what is wrong), the fitted text and the kept model; the confidence band's menu check
// kept in the settings file.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/formula_fit_dialog.h"
#include "app/main_window.h"
#include "app/paper_canvas.h"
#include "app/style_grid.h"
#include "config/confidence_band_setting.h"
#include "document/number_format.h"
#include "scripted_dialogs.h"
#include "window_test_support.h"

using namespace kelvaro;

namespace {

// x 0..9, y = 5 e^(-0.3x) + 1 with a little wobble: column 1 on row 2 of the style table.
QByteArray decayCsv() {
    QByteArray csv;
    for (int i = 0; i < 10; ++i) {
        // The wobble (i*7)%5 - 2 runs from -2 to 2, so y moves by at most 0.04. For example i = 0
        // gives -2 and y = 5 + 1 - 0.04 = 5.96; i = 1 gives 0. Values are written to 12
        // significant digits.
        const double y = 5 * std::exp(-0.3 * i) + 1 + 0.02 * ((i * 7) % 5 - 2);
        csv += QByteArray::number(i) + "," + QByteArray::number(y, 'g', 12) + "\r\n";
    }
    return csv;
}

// Lines drawn with a dashed pen in the canvas's picture.
int dashedLineCount(const Recording& recording) {
    int count = 0;
    bool dashed = false;
    // Each SelectObject resets the flag: only a non-stock dash pen turns it on, so selecting a
    // brush or stock object ends the run. Each LineTo while the flag is on counts.
    for (const DrawRecord& d : recording.records) {
        if (d.op == OpCode::SelectObject) {
            const GdiObject& object = recording.object(d.a);
            dashed = object.kind == ObjectKind::Pen && !object.stock && object.pen.style == PenStyle::Dash;
        } else if (dashed && d.op == OpCode::LineTo) {
            ++count;
        }
    }
    return count;
}

void chooseInList(QComboBox* list, int index) {
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // pick would emit it.
    list->hidePopup();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Fills the dialog: the formula, then for each (row, column, text) a cell of the parameter table.
struct CellText {
    int row;
    int column;
    QString text;
};
// The formula is set first so the parameter table rebuilds its rows; each (row, column) item must
// exist before its text is set.
void fillFitDialog(QDialog& dialog, const QString& formula, const std::vector<CellText>& cells) {
    dialog.findChild<QLineEdit*>("txtFitFormula")->setText(formula);
    auto* table = dialog.findChild<QTableWidget*>("grdFitParameters");
    for (const CellText& cell : cells) table->item(cell.row, cell.column)->setText(cell.text);
}

// Command1 is OK; the result shows whether the dialog accepted.
int clickOk(QDialog& dialog) {
    dialog.findChild<QPushButton*>("Command1")->click();
    return dialog.result();
}

}  // namespace

class FormulaFitWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void styleListOpensTheDialogAndTheFitIsDrawn();
    void dialogRefusesWrongInputAndStaysOpen();
    void dialogOpensAskingForAFormula();
    void cancelLeavesTheStyle();
    void failureSaysWhy();
    void bulkMenuSetsEverySeries();
    void confidenceBandCheckIsKept();

private:
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
    // Clicking the style cell brings up cboStyle; item 8 is the formula fit, the same index as the
    // bulk menu item with data 8.
    void chooseFormulaFitOnRow(int row) {
        testing::clickStyleCell(styles_, row, kStyleColStyle);
        chooseInList(styles_->findChild<QComboBox*>("cboStyle"), 8);
    }

    // init makes all four of these again for each test, and cleanup drops them.
    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
    StyleGrid* styles_ = nullptr;
};

void FormulaFitWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    window_ = testing::scriptedWindow(script_, *dir_);
    QVERIFY(window_);
    styles_ = window_->findChild<StyleGrid*>("GraphData");
    QVERIFY(styles_);
    // The answer is queued after the window exists and is still used on open, so the window reads
    // script_ as the test goes on.
    script_.openAnswers.push_back(testing::writeScratchFile(*dir_, "decay.csv", decayCsv()));
    action("mnuOpen")->trigger();
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(1));
}

void FormulaFitWindowTest::cleanup() {
    // The modified flag is cleared before the window is destroyed; the window goes before the
    // directory that holds its files.
    window_->workspace().document.state.modified = false;
    window_.reset();
    dir_.reset();
}

void FormulaFitWindowTest::styleListOpensTheDialogAndTheFitIsDrawn() {
    script_.dialogAnswers.push_back([](QDialog& dialog) {
        if (dialog.objectName() != "frmFormulaFit") return int(QDialog::Rejected);
        // The first fill leaves the cells alone, only so the table can build its rows from the
        // formula.
        fillFitDialog(dialog, "a*exp(-b*x)+c", {});
        // The table follows the formula: a, b, c, each starting at 1.
        auto* table = dialog.findChild<QTableWidget*>("grdFitParameters");
        if (table->rowCount() != 3 || table->item(1, 0)->text() != "b") return int(QDialog::Rejected);
        // Column 1 is the start, 2 the low bound and 3 the high bound: a starts at 4; b starts at
        // 0.5 within 0 to 2.
        fillFitDialog(dialog, "a*exp(-b*x)+c", {{0, 1, "4"}, {1, 1, "0.5"}, {1, 2, "0"}, {1, 3, "2"}});
        return clickOk(dialog);
    });
    chooseFormulaFitOnRow(2);
    QCOMPARE(script_.dialogRuns, 1);
    const SeriesRecord& record = window_->workspace().document.records[2];
    QCOMPARE(record.style, LineStyle::FormulaFit);
    QCOMPARE(styles_->cellText(2, kStyleColStyle), QString("ユーザー定義式近似"));
    QCOMPARE(QString::fromStdString(record.userFit.formula), QString("a*exp(-b*x)+c"));
    QCOMPARE(record.userFit.parameters.size(), std::size_t(3));
    QCOMPARE(record.userFit.parameters[0].start, 4.0);
    // value_or(-1) makes an unset bound fail the comparison instead of throwing.
    QCOMPARE(record.userFit.parameters[1].low.value_or(-1), 0.0);
    QCOMPARE(record.userFit.parameters[1].high.value_or(-1), 2.0);

    action("mnuDraw")->trigger();
    QVERIFY(script_.shown.empty());
    const QString text = QString::fromStdString(window_->workspace().document.records[2].fitText);
    // The fit text has three CRLF lines: the formula, the fitted values and the X range of the
    // data, 0 to 9.
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString("Y=a*exp(-b*x)+c"));
    // The fitted values in the fit texts' number pattern; b near 0.3 within its bounds.
    const QRegularExpression values("^a=(\\S+), b=(\\S+), c=(\\S+)$");
    const QRegularExpressionMatch match = values.match(lines[1]);
    QVERIFY2(match.hasMatch(), qPrintable(lines[1]));
    const double b = match.captured(2).toDouble();
    QVERIFY2(std::fabs(b - 0.3) < 0.02, qPrintable(lines[1]));
    // The printed b must equal formatFitNumber of its own parsed value, which proves it uses that
    // number pattern.
    QCOMPARE(match.captured(2), QString::fromStdString(formatFitNumber(b)));
    QCOMPARE(lines[2], QString::fromStdString(formatFitNumber(0) + " ≦ X ≦ " + formatFitNumber(9)));

    // The fit button shows it with the range sentence, and the dialog opens again on the kept model.
    testing::clickStyleCell(styles_, 2, 0);
    auto* fitButton = styles_->findChild<QToolButton*>("cmdSameFunc");
    QVERIFY(fitButton->isVisible());
    fitButton->click();
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(script_.shown[0].text).startsWith(text));
    QString keptFormula, keptLow;
    script_.dialogAnswers.push_back([&](QDialog& dialog) {
        keptFormula = dialog.findChild<QLineEdit*>("txtFitFormula")->text();
        // Row 1, column 2 is b's low bound, so the dialog reopens with the kept model, not with
        // defaults.
        keptLow = dialog.findChild<QTableWidget*>("grdFitParameters")->item(1, 2)->text();
        return int(QDialog::Rejected);
    });
    chooseFormulaFitOnRow(2);
    QCOMPARE(keptFormula, QString("a*exp(-b*x)+c"));
    QCOMPARE(keptLow, QString("0"));
    // Rejecting the reopened dialog keeps the style that was already set.
    QCOMPARE(window_->workspace().document.records[2].style, LineStyle::FormulaFit);
}

// A new fit's dialog asks for the formula rather than calling the empty one wrong; once typed, the
// table's current cell is the first start value, where Tab from the formula lands.
void FormulaFitWindowTest::dialogOpensAskingForAFormula() {
    QString opening;
    int currentColumn = -1;
    int currentRow = -1;
    script_.dialogAnswers.push_back([&](QDialog& dialog) {
        opening = dialog.findChild<QLabel*>("lblFitProblem")->text();
        fillFitDialog(dialog, "a*x+b", {});
        const auto* table = dialog.findChild<QTableWidget*>("grdFitParameters");
        currentRow = table->currentRow();
        currentColumn = table->currentColumn();
        return int(QDialog::Rejected);
    });
    // The label is read before any typing; after "a*x+b" the current cell must be a's start cell,
    // row 0.
    chooseFormulaFitOnRow(2);
    QCOMPARE(opening, QString("式を入力してください。"));
    QCOMPARE(currentRow, 0);
    QCOMPARE(currentColumn, int(FormulaFitDialog::kStartColumn));
}

void FormulaFitWindowTest::dialogRefusesWrongInputAndStaysOpen() {
    QStringList problems;
    script_.dialogAnswers.push_back([&](QDialog& dialog) {
        auto* problem = dialog.findChild<QLabel*>("lblFitProblem");
        // The unclosed parenthesis shows its problem before OK is pressed; OK must then leave the
        // dialog open with the same kind of problem.
        fillFitDialog(dialog, "a*(x", {});
        problems << problem->text();
        // An early return here leaves fewer than four problems, so the size check fails.
        if (clickOk(dialog) == QDialog::Accepted || dialog.isVisible()) return int(QDialog::Accepted);
        problems << problem->text();
        // A non-number start for a, then a low bound of 3 above a high bound of 1; each OK is
        // refused.
        fillFitDialog(dialog, "a*x+b", {{0, 1, "zwei"}});
        clickOk(dialog);
        problems << problem->text();
        fillFitDialog(dialog, "a*x+b", {{0, 1, "2"}, {0, 2, "3"}, {0, 3, "1"}});
        clickOk(dialog);
        problems << problem->text();
        // Clearing both bounds makes the last OK accept, so the model keeps start 2 and no bounds.
        fillFitDialog(dialog, "a*x+b", {{0, 1, "2"}, {0, 2, ""}, {0, 3, ""}});
        return clickOk(dialog);
    });
    chooseFormulaFitOnRow(2);
    QCOMPARE(problems.size(), 4);
    QVERIFY2(problems[0].startsWith("式が正しくありません。"), qPrintable(problems[0]));
    QVERIFY2(problems[1].startsWith("式が正しくありません。"), qPrintable(problems[1]));
    QCOMPARE(problems[2], QString("a の初期値が数値ではありません。"));
    QCOMPARE(problems[3], QString("a の下限が上限以上です。"));
    const UserFitModel& model = window_->workspace().document.records[2].userFit;
    QCOMPARE(QString::fromStdString(model.formula), QString("a*x+b"));
    QCOMPARE(model.parameters[0].start, 2.0);
    QVERIFY(!model.parameters[0].low && !model.parameters[0].high);
}

void FormulaFitWindowTest::cancelLeavesTheStyle() {
    script_.dialogAnswers.push_back([](QDialog& dialog) {
        fillFitDialog(dialog, "a*x", {});
        return int(QDialog::Rejected);
    });
    chooseFormulaFitOnRow(2);
    QCOMPARE(script_.dialogRuns, 1);
    // A rejected first dialog leaves the row on the polyline style it had.
    QCOMPARE(window_->workspace().document.records[2].style, LineStyle::Polyline);
    QCOMPARE(styles_->cellText(2, kStyleColStyle), QString("折れ線"));
    QVERIFY(window_->workspace().document.records[2].userFit.formula.empty());
}

void FormulaFitWindowTest::failureSaysWhy() {
    script_.dialogAnswers.push_back([](QDialog& dialog) {
        // b starts at 1, so b - 1 is 0 and the formula has no finite value at the start. The
        // dialog still accepts it, and the fault only shows when drawing.
        fillFitDialog(dialog, "a*x/(b-1)", {});  // b starts at 1: no value at the start
        return clickOk(dialog);
    });
    chooseFormulaFitOnRow(2);
    action("mnuDraw")->trigger();
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.shown[0].title), QString("近似エラー"));
    QCOMPARE(QString::fromStdString(script_.shown[0].text),
             QString("ユーザー定義式で、近似中にエラーが発生しました。\r\n（初期値で式の値が有限の数になりません。）"));
    // The failed fit leaves no fit text.
    QVERIFY(window_->workspace().document.records[2].fitText.empty());
}

void FormulaFitWindowTest::bulkMenuSetsEverySeries() {
    QAction* item = nullptr;
    // Several actions share the name mnuAllStyle; the one with data 8 is the formula fit.
    for (QAction* a : window_->findChildren<QAction*>("mnuAllStyle"))
        if (a->data().toInt() == 8) item = a;
    QVERIFY(item);
    QCOMPARE(item->text(), QString("ユーザー定義式近似"));
    script_.dialogAnswers.push_back([](QDialog& dialog) {
        // One dialog answer is enough, since one dialog sets the model for every series.
        fillFitDialog(dialog, "p+q*x", {});
        return clickOk(dialog);
    });
    item->trigger();
    QCOMPARE(window_->workspace().document.records[2].style, LineStyle::FormulaFit);
    QCOMPARE(QString::fromStdString(window_->workspace().document.records[2].userFit.formula), QString("p+q*x"));
    // Records[1] is the X column, which keeps no line style.
    QCOMPARE(window_->workspace().document.records[1].style, LineStyle::None);  // the X column
}

void FormulaFitWindowTest::confidenceBandCheckIsKept() {
    QAction* band = action("mnuConfidenceBand");
    QVERIFY(band && band->isCheckable() && !band->isChecked());
    QCOMPARE(band->text(), QString("近似の信頼区間(95%)の表示(&B)"));
    QVERIFY(!window_->workspace().graph.confidenceBands);
    // A straight-line fit on the canvas: the check draws its band at once (two lines of 100 segments).
    testing::clickStyleCell(styles_, 2, kStyleColStyle);
    // Item 3 of the style list gives a straight-line fit, which has a band to draw.
    chooseInList(styles_->findChild<QComboBox*>("cboStyle"), 3);
    action("mnuDraw")->trigger();
    auto* canvas = window_->findChild<PaperCanvas*>("Zoduz");
    QVERIFY(canvas && canvas->recording());
    QCOMPARE(dashedLineCount(*canvas->recording()), 0);
    // The check redraws at once and writes the setting: 200 dashed segments, two band lines of 100
    // each.
    band->trigger();
    QVERIFY(band->isChecked());
    QVERIFY(window_->workspace().graph.confidenceBands);
    QVERIFY(readConfidenceBands(window_->settingsFile()));
    QVERIFY(canvas->recording());
    QCOMPARE(dashedLineCount(*canvas->recording()), 200);

    // A window started on the same settings file starts with the bands shown.
    window_->workspace().document.state.modified = false;
    window_.reset();
    window_ = testing::scriptedWindow(script_, *dir_);
    QVERIFY(window_);
    QVERIFY(action("mnuConfidenceBand")->isChecked());
    QVERIFY(window_->workspace().graph.confidenceBands);
    // Unchecking writes false back to the settings file.
    action("mnuConfidenceBand")->trigger();
    QVERIFY(!readConfidenceBands(window_->settingsFile()));
}

QTEST_MAIN(FormulaFitWindowTest)
#include "formula_fit_window_test.moc"
