// The formula fit's dialog `frmFormulaFit` ("ユーザー定義式近似"): y = f(x; parameters) in the
// formula converter's syntax and, per parameter (each name other than x), its start value and
// optional bounds. The parameter table follows the typed formula; OK reads the input into the
// series' model and stays open with the message while something is wrong. Modal; the window
// commits the model through the style table.
#pragma once

#include <QDialog>

#include "fit/user_fit_entry.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kelvaro {

class FormulaFitDialog : public QDialog {
    Q_OBJECT
public:
    // `kept`: the series' model so far (its formula and settings fill the dialog).
    FormulaFitDialog(const UserFitModel& kept, QWidget* parent);

    // The model read at OK.
    const UserFitModel& model() const { return model_; }

    enum TableColumn : int { kNameColumn = 0, kStartColumn = 1, kLowColumn = 2, kHighColumn = 3 };

private:
    std::vector<FitParameterEntry> typedRows() const;
    void refreshParameters();
    void readInput();

    QLineEdit* formula_;
    QTableWidget* parameters_;
    QLabel* problem_;
    UserFitModel kept_;
    UserFitModel model_;
};

}  // namespace kelvaro
