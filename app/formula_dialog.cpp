// The formula converter dialog.
#include "app/formula_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/formula_plot.h"
#include "formula/formula_grammar.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

namespace {

QString qs(const std::string& text) { return qtString(text); }

// QString::split keeps empty parts, so an empty box gives one empty line and a trailing newline
// adds a last empty line; the evaluation receives them as typed.
std::vector<std::string> linesOf(const QPlainTextEdit* box) {
    std::vector<std::string> lines;
    for (const QString& line : box->toPlainText().split('\n')) lines.push_back(line.toStdString());
    return lines;
}

// The names a formula may use, from the engine's own list.
QString grammarText() {
    // Built from the usage text of each entry in kFormulaFunctions, joined by two spaces, so the
    // help line lists exactly what the engine accepts.
    QStringList functions;
    for (const FormulaFunction& function : kFormulaFunctions) functions << qs(std::string(function.usage));
    return "使える関数: " + functions.join("  ") +
           "\n定数: pi  e  と下で定義した定数    変数: x\n演算子: " + qs(std::string(kFormulaOperators)) +
           "    -x^2 は -(x^2)";
}

// A number as the preview shows it: 10 significant digits, Null cells empty.
QString cellText(double value) { return std::isfinite(value) ? QString::number(value, 'g', 10) : QString(); }

}  // namespace

// Builds every widget, lays them out, then wires the signals; buildRangeFields must run before the
// connections, because they read start_, end_, step_, count_, byCount_ and linear_. The final
// refreshPreview needs pause_, plot_ and the other widgets already made.
FormulaDialog::FormulaDialog(const FormulaHistory& history, std::optional<XRange> documentX, QWidget* parent)
    : QDialog(parent), documentX_(documentX) {
    setObjectName("frmFormula");
    setWindowTitle("数式→データコンバータ");
    setModal(true);

    auto* rangeBox = new QGroupBox("Ｘの範囲", this);
    buildRangeFields(new QGridLayout(rangeBox));

    constants_ = new QPlainTextEdit(this);
    constants_->setObjectName("txtConstants");
    constants_->setPlaceholderText("a = 2.5");
    constants_->setTabChangesFocus(true);
    constantHistory_ = new QComboBox(this);
    constantHistory_->setObjectName("cboConstantHistory");
    formulas_ = new QPlainTextEdit(this);
    formulas_->setObjectName("txtFormulas");
    formulas_->setPlaceholderText("a*sin(x)");
    formulas_->setTabChangesFocus(true);
    formulaHistory_ = new QComboBox(this);
    formulaHistory_->setObjectName("cboFormulaHistory");
    // Each combo lists past entries for its own box; choosing one appends it to that box (see
    // offerHistory).
    offerHistory(constantHistory_, history.constants, constants_);
    offerHistory(formulaHistory_, history.formulas, formulas_);

    auto* grammar = new QLabel(grammarText(), this);
    grammar->setObjectName("lblGrammar");
    grammar->setWordWrap(true);
    problem_ = new QLabel(this);
    problem_->setObjectName("lblFormulaProblem");
    problem_->setWordWrap(true);
    // Only the text colour turns red; an empty problem_ shows nothing.
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    problem_->setPalette(red);

    preview_ = new QTableWidget(this);
    preview_->setObjectName("grdPreview");
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font so the 20 preview rows stay compact.
    preview_->verticalHeader()->setDefaultSectionSize(preview_->fontMetrics().height() + 4);
    plot_ = new FormulaPlot(this);

    newData_ = new QRadioButton("新しいﾃﾞｰﾀとして作成", this);
    newData_->setObjectName("optNewData");
    newData_->setChecked(true);
    append_ = new QRadioButton("今のﾃﾞｰﾀに列を追加 (Ｘが同じとき)", this);
    append_->setObjectName("optAppend");
    // Without a document X range there is nothing to append to, so the option stays disabled and
    // newData_ stays checked.
    append_->setEnabled(documentX_.has_value());
    auto* targets = new QButtonGroup(this);
    targets->addButton(newData_);
    targets->addButton(append_);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("Command1");
    // Default button, so Enter in a line field presses OK.
    okButton_->setDefault(true);
    auto* cancelButton = new QPushButton("ｷｬﾝｾﾙ", this);
    cancelButton->setObjectName("Command2");

    auto* left = new QVBoxLayout;
    left->addWidget(rangeBox);
    left->addWidget(new QLabel("定数 (1行に1つ  例: a = 2.5)：", this));
    left->addWidget(constants_, 1);
    left->addWidget(constantHistory_);
    left->addWidget(new QLabel("式 y = f(x) (1行に1つ、1行が1系列、99個まで)：", this));
    left->addWidget(formulas_, 2);
    left->addWidget(formulaHistory_);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("プレビュー：", this));
    right->addWidget(preview_, 1);
    right->addWidget(plot_, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newData_);
    buttons->addWidget(append_);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(columns, 1);
    column->addWidget(grammar);
    column->addWidget(problem_);
    column->addLayout(buttons);
    resize(820, 600);

    // The preview follows the typing after a short pause, so that a long table is
    // not evaluated at every key.
    pause_ = new QTimer(this);
    // Each edit restarts the same 150 ms single-shot timer, so a burst of keystrokes less than 150
    // ms apart causes one evaluation after the last.
    pause_->setSingleShot(true);
    pause_->setInterval(150);
    connect(pause_, &QTimer::timeout, this, &FormulaDialog::refreshPreview);
    auto later = [this] { pause_->start(); };
    for (QLineEdit* field : {start_, end_, step_}) connect(field, &QLineEdit::textChanged, this, later);
    connect(count_, &QSpinBox::valueChanged, this, later);
    for (QPlainTextEdit* box : {constants_, formulas_}) connect(box, &QPlainTextEdit::textChanged, this, later);
    // toggled fires for the button switched off as well as the one switched on, so watching
    // byCount_ and linear_ covers byStep_ and logarithmic_ too.
    for (QRadioButton* option : {byCount_, linear_}) connect(option, &QRadioButton::toggled, this, later);
    // Exactly one of the point count and the step is editable, matching the chosen X mode.
    connect(byCount_, &QRadioButton::toggled, this, [this](bool on) {
        count_->setEnabled(on);
        step_->setEnabled(!on);
    });
    // Switching to append copies the document's X range so the new columns line up with the
    // existing X. The 17 significant digits let a double read back unchanged. Count mode and
    // linear spacing are forced. Each setter fires its change signal, which restarts the preview
    // timer.
    connect(append_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || !documentX_) return;
        start_->setText(QString::number(documentX_->start, 'g', 17));
        end_->setText(QString::number(documentX_->end, 'g', 17));
        count_->setValue(documentX_->count);
        byCount_->setChecked(true);
        linear_->setChecked(true);
    });
    // OK evaluates at once rather than trusting run_, because an edit may still wait on the timer;
    // the dialog closes only when that fresh run has no problem.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        refreshPreview();
        if (!run_.problem) accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // First evaluation of the default fields, so the preview, the plot and OK's state are right
    // before any typing.
    refreshPreview();
}

void FormulaDialog::buildRangeFields(QLayout* into) {
    // The constructor always passes a QGridLayout; any other layout type would break this cast.
    auto* grid = static_cast<QGridLayout*>(into);
    auto field = [this](const char* name, const char* text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        return edit;
    };
    start_ = field("txtXStart", "0");
    end_ = field("txtXEnd", "10");
    step_ = field("txtXStep", "0.1");
    // Count mode is checked below, so the step starts disabled to match.
    step_->setEnabled(false);
    count_ = new QSpinBox(this);
    count_->setObjectName("txtXCount");
    count_->setRange(kFormulaMinPoints,
                     kFormulaMaxPoints + 1);  // 3001 is refused with a message
    count_->setValue(101);
    byCount_ = new QRadioButton("点数", this);
    byCount_->setObjectName("optXCount");
    byStep_ = new QRadioButton("間隔 (対数では倍率)", this);
    byStep_->setObjectName("optXStep");
    linear_ = new QRadioButton("線形", this);
    linear_->setObjectName("optLinear");
    logarithmic_ = new QRadioButton("対数", this);
    logarithmic_->setObjectName("optLog");
    // Two separate groups, so the X mode and the spacing are each exclusive on their own.
    auto* by = new QButtonGroup(this);
    by->addButton(byCount_);
    by->addButton(byStep_);
    auto* spacing = new QButtonGroup(this);
    spacing->addButton(linear_);
    spacing->addButton(logarithmic_);
    // Checked once in their groups: before, every option of the dialog excludes every other.
    byCount_->setChecked(true);
    linear_->setChecked(true);

    // Row 0 holds start and end, row 1 the count and step choices, row 2 the spacing.
    grid->addWidget(new QLabel("開始：", this), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(new QLabel("終了：", this), 0, 2);
    grid->addWidget(end_, 0, 3);
    grid->addWidget(byCount_, 1, 0);
    grid->addWidget(count_, 1, 1);
    grid->addWidget(byStep_, 1, 2);
    grid->addWidget(step_, 1, 3);
    grid->addWidget(linear_, 2, 0);
    grid->addWidget(logarithmic_, 2, 1);
}

// Item 0 is a prompt, and the list stays disabled when there is no history. Choosing an entry adds
// it as a new line of `box`.
void FormulaDialog::offerHistory(QComboBox* list, const std::vector<std::string>& texts, QPlainTextEdit* box) {
    list->addItem("履歴から追加...");
    for (const std::string& text : texts) list->addItem(qs(text));
    list->setEnabled(!texts.empty());
    // A whitespace-only box is replaced by the entry. Otherwise the entry goes on a new line,
    // adding a newline only when the text lacks one: "a = 1" plus "b = 2" gives "a = 1\nb = 2".
    // Resetting to item 0 shows the prompt again and lets the same entry be chosen twice.
    connect(list, &QComboBox::activated, this, [list, box](int index) {
        if (index <= 0) return;
        const QString text = box->toPlainText();
        box->setPlainText(text.trimmed().isEmpty() ? list->itemText(index)
                                                   : text + (text.endsWith('\n') ? "" : "\n") + list->itemText(index));
        list->setCurrentIndex(0);
    });
}

// Constants are defined first so the range fields may use their names, e.g. start "a" with "a = 2"
// gives 2. Start and end are always read; the step is read only in step mode and otherwise stays
// 0. The count is read in both modes.
FormulaInput FormulaDialog::input(std::optional<FormulaProblem>* problem) const {
    FormulaInput input;
    input.constantLines = linesOf(constants_);
    input.formulas = linesOf(formulas_);
    input.range.spacing = logarithmic_->isChecked() ? XSpacing::Logarithmic : XSpacing::Linear;
    input.range.count = count_->value();
    const ConstantsResult constants = defineConstants(input.constantLines);
    const std::pair<QLineEdit*, const char*> fields[] = {
        {start_, "Ｘの開始値"}, {end_, "Ｘの終了値"}, {step_, "Ｘの間隔"}};
    double values[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < (byStep_->isChecked() ? 3 : 2); ++i) {
        const ConstantValue value = evaluateConstantText(fields[i].first->text().toStdString(), constants.constants);
        values[i] = value.value;
        // Only the first faulty field is reported. Nothing is reported while the constants
        // themselves fault, and nothing at all when the caller passes no `problem`.
        if (value.fault && problem && !*problem && !constants.fault)
            *problem = FormulaProblem{FormulaPart::Range, 0, value.fault,
                                      std::string(fields[i].second) + ": " + describeFault(*value.fault)};
    }
    input.range.start = values[0];
    input.range.end = values[1];
    input.range.step = values[2];
    return input;
}

FormulaTarget FormulaDialog::target() const {
    return append_->isChecked() ? FormulaTarget::Append : FormulaTarget::NewDocument;
}

// Stopping the timer keeps a pending timeout from evaluating the same input again. A range-field
// fault skips evaluateFormulas and leaves an empty table carrying that fault.
void FormulaDialog::refreshPreview() {
    pause_->stop();
    std::optional<FormulaProblem> fieldProblem;
    const FormulaInput typed = input(&fieldProblem);
    run_ = fieldProblem ? FormulaRun{FormulaTable{}, fieldProblem} : evaluateFormulas(typed);
    showRun();
}

// OK is enabled exactly when run_ has no problem. The preview shows at most kPreviewRows rows: 101
// points show 20 rows, while run_ keeps all 101. The extra column is x; clear() also drops the old
// headers before new ones are set.
void FormulaDialog::showRun() {
    const FormulaTable& table = run_.table;
    problem_->setText(run_.problem ? qs(run_.problem->message) : QString());
    okButton_->setEnabled(!run_.problem);
    const int rows = static_cast<int>(std::min<std::size_t>(table.x.size(), kPreviewRows));
    preview_->clear();
    preview_->setRowCount(rows);
    preview_->setColumnCount(static_cast<int>(table.series.size()) + 1);
    QStringList headers{"x"};
    for (const std::string& formula : table.formulas) headers << qs(formula);
    preview_->setHorizontalHeaderLabels(headers);
    for (int row = 0; row < rows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        preview_->setItem(row, 0, new QTableWidgetItem(cellText(table.x[r])));
        for (std::size_t s = 0; s < table.series.size(); ++s)
            preview_->setItem(row, static_cast<int>(s) + 1, new QTableWidgetItem(cellText(table.series[s][r])));
    }
    // With a problem the plot is given linear spacing whatever the option says; otherwise it
    // follows the spacing option.
    plot_->showTable(table, run_.problem ? XSpacing::Linear
                                         : (logarithmic_->isChecked() ? XSpacing::Logarithmic : XSpacing::Linear));
}

}  // namespace kelvaro
