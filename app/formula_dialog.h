// The formula converter `frmFormula` ("数式→データコンバータ"): X from a start
// to an end by a number of points or a step, linear or logarithmic; user
// constants; one formula per series. The preview table and the small plot
// follow the typing; the fault of the input shows in the dialog and keeps OK
// disabled. Modal; the window puts the accepted table into the document.
#pragma once

#include <QDialog>
#include <optional>

#include "config/formula_history.h"
#include "formula/formula_document.h"
#include "formula/formula_table.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace kelvaro {

class FormulaPlot;

class FormulaDialog : public QDialog {
    Q_OBJECT
public:
    // `documentX`: the current document's X column as a range, when it has one
    // (the append option is offered only then, and starts from it).
    FormulaDialog(const FormulaHistory& history, std::optional<XRange> documentX, QWidget* parent);

    // The input as typed; `problem` is set when a range field is no number.
    FormulaInput input(std::optional<FormulaProblem>* problem = nullptr) const;
    FormulaTarget target() const;
    // The whole table of the current input (evaluated by refreshPreview).
    const FormulaRun& run() const { return run_; }
    // Evaluates the input now and shows the table, the plot and the fault (the
    // typing does it after a short pause).
    void refreshPreview();

    static constexpr int kPreviewRows = 20;

private:
    void buildRangeFields(QLayout* into);
    void offerHistory(QComboBox* list, const std::vector<std::string>& texts, QPlainTextEdit* box);
    void showRun();

    QLineEdit* start_;
    QLineEdit* end_;
    QRadioButton* byCount_;
    QSpinBox* count_;
    QRadioButton* byStep_;
    QLineEdit* step_;
    QRadioButton* linear_;
    QRadioButton* logarithmic_;
    QPlainTextEdit* constants_;
    QPlainTextEdit* formulas_;
    QComboBox* formulaHistory_;
    QComboBox* constantHistory_;
    QLabel* problem_;
    QTableWidget* preview_;
    FormulaPlot* plot_;
    QRadioButton* newData_;
    QRadioButton* append_;
    QPushButton* okButton_;
    QTimer* pause_;
    std::optional<XRange> documentX_;
    FormulaRun run_;
};

}  // namespace kelvaro
