// The converter dialog's small plot `picFormulaPlot`: every series of the table
// over its X, each line broken where a value is Null.
#pragma once

#include <QWidget>

#include "formula/formula_table.h"

namespace kelvaro {

class FormulaPlot : public QWidget {
    Q_OBJECT
public:
    explicit FormulaPlot(QWidget* parent);

    // Shows `table` (copied) with X spaced as `spacing`; an empty table shows the
    // frame alone.
    void showTable(const FormulaTable& table, XSpacing spacing);
    // The polylines drawn last, one per unbroken run, in widget pixels.
    int drawnRuns() const { return drawnRuns_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FormulaTable table_;
    XSpacing spacing_ = XSpacing::Linear;
    int drawnRuns_ = 0;
};

}  // namespace kelvaro
