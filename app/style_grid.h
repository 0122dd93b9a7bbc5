// The series style table `GraphData`: the header is row 0, Qt rows 0..99 show style rows
// 1..100. Six choice lists are laid over the cells; the fit button `cmdSameFunc` sits at the
// right end of a line-style cell. The table shows texts and reports the user's choices; the
// window changes the records through the style table operations.
#pragma once

#include <QTableWidget>
#include <array>
#include <functional>

class QComboBox;
class QToolButton;

namespace kelvaro {

class StyleGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 100;  // style rows 1..100
    static constexpr int kColumns = 7;

    explicit StyleGrid(QWidget* parent = nullptr);

    void setHeaderText(int column, const QString& text);
    QString headerText(int column) const;
    // Style row 1..100.
    void setCellText(int row, int column, const QString& text);
    QString cellText(int row, int column) const;
    int currentStyleRowOfGrid() const { return currentRow() + 1; }
    void setCurrentStyleCell(int row, int column);

    // The list of column 1..6.
    QComboBox* list(int column) const { return lists_[static_cast<std::size_t>(column - 1)]; }
    QToolButton* fitButton() const { return fitButton_; }

    void highlightRow(int row);
    // Letters do not jump to a row whose text starts with them.
    void keyboardSearch(const QString&) override {}
    void hideLists();
    // Shows the fit button over the right end of row `row`'s line-style cell, or hides it (row 0).
    void showFitButton(int row);
    // Opens the list of the current cell, unless the cell is empty or in column 0.
    void openList();

    // The window's answers.
    std::function<void(int row)> rowPressed;
    std::function<bool(int row, int column)> canOpenList;
    std::function<void(int row, int column, int index)> commitChoice;
    std::function<void(const QPoint& globalPos)> popupRequested;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnWidths();

    std::array<QComboBox*, 6> lists_{};
    QToolButton* fitButton_;
    int listRow_ = 0;
};

}  // namespace kelvaro
