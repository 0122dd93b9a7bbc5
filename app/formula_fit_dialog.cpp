// The formula fit's dialog: the formula line, the parameter table, the message and the buttons.
#include "app/formula_fit_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "formula/formula_grammar.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

namespace {

QString qs(const std::string& text) { return qtString(text); }
// UTF-8 both ways, so Japanese or other non-ASCII names survive the round trip through the fit
// entry code.
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// Unlike the converter's help, no user constants are listed: every name other than x, pi and e
// becomes a parameter.
QString grammarText() {
    QStringList functions;
    for (const FormulaFunction& function : kFormulaFunctions) functions << qs(std::string(function.usage));
    return "使える関数: " + functions.join("  ") +
           "\n定数: pi  e    変数: x    x 以外の名前がパラメーター\n演算子: " + qs(std::string(kFormulaOperators));
}

// A cell never filled has no item, and it reads as empty text rather than being dereferenced.
QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QString();
}

}  // namespace

// kept_ is kept for the dialog's whole life; each rebuild of the parameter table passes it on, so
// the values it carries can fill rows for the formula's names. The formula field starts with the
// kept formula, and the refreshParameters call at the end builds the first rows.
FormulaFitDialog::FormulaFitDialog(const UserFitModel& kept, QWidget* parent) : QDialog(parent), kept_(kept) {
    setObjectName("frmFormulaFit");
    setWindowTitle("ユーザー定義式近似");
    setModal(true);

    formula_ = new QLineEdit(qs(kept.formula), this);
    formula_->setObjectName("txtFitFormula");
    formula_->setPlaceholderText("a*exp(-b*x)+c");
    // Zero rows and the four columns of TableColumn; rows come only from refreshParameters.
    parameters_ = new QTableWidget(0, 4, this);
    parameters_->setObjectName("grdFitParameters");
    parameters_->setHorizontalHeaderLabels({"パラメーター", "初期値", "下限", "上限"});
    parameters_->verticalHeader()->setVisible(false);
    parameters_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* grammar = new QLabel(grammarText(), this);
    grammar->setObjectName("lblFitGrammar");
    grammar->setWordWrap(true);
    problem_ = new QLabel(this);
    problem_->setObjectName("lblFitProblem");
    problem_->setWordWrap(true);
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    problem_->setPalette(red);

    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("Command1");
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton("ｷｬﾝｾﾙ", this);
    cancelButton->setObjectName("Command2");

    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(new QLabel("Y =", this));
    formulaRow->addWidget(formula_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("近似する式 y = f(x) (数式→データコンバータと同じ書き方)：", this));
    column->addLayout(formulaRow);
    column->addWidget(new QLabel("パラメーターの初期値と範囲 (下限・上限は空欄で制限なし)：", this));
    column->addWidget(parameters_, 1);
    column->addWidget(grammar);
    column->addWidget(problem_);
    column->addLayout(buttons);
    resize(560, 420);

    connect(formula_, &QLineEdit::textChanged, this, &FormulaFitDialog::refreshParameters);
    // OK goes through readInput, which accepts only when the input reads as a model.
    connect(okButton, &QPushButton::clicked, this, &FormulaFitDialog::readInput);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    refreshParameters();
}

// Rows are read in table order, all four columns as raw text; a blank bound stays an empty string.
std::vector<FitParameterEntry> FormulaFitDialog::typedRows() const {
    std::vector<FitParameterEntry> rows;
    for (int row = 0; row < parameters_->rowCount(); ++row)
        rows.push_back(FitParameterEntry{
            utf8(cellText(parameters_, row, kNameColumn)), utf8(cellText(parameters_, row, kStartColumn)),
            utf8(cellText(parameters_, row, kLowColumn)), utf8(cellText(parameters_, row, kHighColumn))});
    return rows;
}

void FormulaFitDialog::refreshParameters() {
    // The rows as typed go in with kept_, so values the user entered for a name survive edits to
    // the formula.
    const FitParameterRows shown = fitParameterRows(utf8(formula_->text()), typedRows(), kept_);
    problem_->setText(qs(shown.problem));
    // While the formula does not parse the table keeps its rows, so nothing typed is lost.
    if (!shown.problem.empty()) return;
    // Signals from the table are blocked while it is rebuilt.
    const QSignalBlocker blocker(parameters_);
    parameters_->setRowCount(static_cast<int>(shown.rows.size()));
    for (int row = 0; row < static_cast<int>(shown.rows.size()); ++row) {
        const FitParameterEntry& entry = shown.rows[static_cast<std::size_t>(row)];
        // Indexed by column, which relies on the column enum counting 0 to 3 in this same order.
        const std::string* texts[] = {&entry.name, &entry.start, &entry.low, &entry.high};
        for (int column = kNameColumn; column <= kHighColumn; ++column) {
            auto* item = new QTableWidgetItem(qs(*texts[column]));
            // Names come from the formula, so that column cannot be edited.
            if (column == kNameColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            parameters_->setItem(row, column, item);
        }
    }
    // Tab from the formula lands where there is something to type: the first start value.
    if (parameters_->rowCount() > 0 && parameters_->currentColumn() <= kNameColumn)
        parameters_->setCurrentCell(0, kStartColumn);
}

// Committing the focused editor first makes a value still being typed in a cell part of typedRows.
// On a fault the message shows and the dialog stays open; only a read model is stored and
// accepted.
void FormulaFitDialog::readInput() {
    // An entry still open in the table counts as typed.
    if (QWidget* editor = QApplication::focusWidget(); editor != nullptr && parameters_->isAncestorOf(editor))
        emit parameters_->itemDelegate()->commitData(editor);
    const UserFitEntry entry = readUserFitEntry(utf8(formula_->text()), typedRows());
    problem_->setText(qs(entry.problem));
    if (!entry.model) return;
    model_ = *entry.model;
    accept();
}

}  // namespace kelvaro
