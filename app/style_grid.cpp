// The series style table and its choice lists.
#include "app/style_grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

#include "settings/style_table.h"
#include "settings/units.h"

namespace kelvaro {

namespace {

const QColor kHighlight(224, 224, 255);
// Object names of the lists for columns 1 to 6 in order; the index is the column minus 1.
constexpr const char* kListNames[6] = {"cboJiku", "cboMark", "cboStyle", "cboPattern", "cboColor", "cboLineWidth"};

}  // namespace

StyleGrid::StyleGrid(QWidget* parent) : QTableWidget(kRows, kColumns, parent) {
    setObjectName("GraphData");
    QFont tableFont = font();
    tableFont.setPointSize(11);
    setFont(tableFont);
    verticalHeader()->hide();
    // Rows are the height of the 11-point font plus 6 pixels, and the Fixed mode keeps them from
    // being resized.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(tableFont).height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setObjectName("VScroll2");
    for (int column = 0; column < kColumns; ++column) setHorizontalHeaderItem(column, new QTableWidgetItem);
    // Every cell gets an item here, because setCellText, cellText and highlightRow use item(...)
    // directly without checking it.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setBackground(Qt::white);
            setItem(row, column, item);
        }
    }
    for (int column = 1; column < kColumns; ++column) {
        // The lists are children of the viewport, so the geometry taken from visualRect, which is
        // in viewport coordinates, places them over their cell.
        auto* combo = new QComboBox(viewport());
        combo->setObjectName(kListNames[column - 1]);
        // A cell text shown as placeholder reads like any other item.
        QPalette palette = combo->palette();
        palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::ButtonText));
        combo->setPalette(palette);
        combo->hide();
        // The grid filters each list's events so that eventFilter can hide the list when it loses
        // focus.
        combo->installEventFilter(this);
        // On a choice the grid takes the focus back and the popup and list are hidden. The row set
        // by openList, the column and the chosen index then go to commitChoice. Nothing is
        // reported while listRow_ is still 0.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, column](int index) {
            setFocus();
            if (combo->view()->isVisible()) combo->hidePopup();
            combo->hide();
            if (commitChoice && listRow_ > 0) commitChoice(listRow_, column, index);
        });
        lists_[static_cast<std::size_t>(column - 1)] = combo;
    }
    fitButton_ = new QToolButton(viewport());
    fitButton_->setObjectName("cmdSameFunc");
    fitButton_->setText(QString::fromUtf8(kFitButtonCaption.data(), static_cast<int>(kFitButtonCaption.size())));
    fitButton_->setToolTip(QString::fromUtf8(kFitButtonToolTip.data(), static_cast<int>(kFitButtonToolTip.size())));
    fitButton_->hide();
}

void StyleGrid::setHeaderText(int column, const QString& text) { horizontalHeaderItem(column)->setText(text); }
QString StyleGrid::headerText(int column) const { return horizontalHeaderItem(column)->text(); }
// Style rows count from 1 and Qt rows from 0, so style row 1 is item(0, column).
void StyleGrid::setCellText(int row, int column, const QString& text) { item(row - 1, column)->setText(text); }
QString StyleGrid::cellText(int row, int column) const { return item(row - 1, column)->text(); }

void StyleGrid::setCurrentStyleCell(int row, int column) {
    // The grid's signals are blocked, so moving the current cell from code emits no current-cell
    // signals.
    const QSignalBlocker block(this);
    setCurrentCell(row - 1, column);
}

void StyleGrid::highlightRow(int row) {
    // Updates are off while the 700 backgrounds change, so the table repaints once. A row outside
    // 1 to 100, such as 0, leaves every row white.
    setUpdatesEnabled(false);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            item(r - 1, c)->setBackground(r == row ? QBrush(kHighlight) : QBrush(Qt::white));
    }
    setUpdatesEnabled(true);
}

void StyleGrid::hideLists() {
    for (QComboBox* combo : lists_) {
        if (combo->view()->isVisible()) combo->hidePopup();
        combo->hide();
    }
}

void StyleGrid::showFitButton(int row) {
    // Row 0, a row past 100 or a hidden grid hides the button.
    if (row <= 0 || row > kRows || !isVisible()) {
        fitButton_->hide();
        return;
    }
    const QRect cell = visualRect(model()->index(row - 1, kStyleColStyle));
    // A square of the row's height at the right end of the cell; the rows here are taller
    // than the 255 twips the button's inset assumes.
    fitButton_->setGeometry(cell.right() + 1 - cell.height(), cell.top(), cell.height(), cell.height());
    // The style row goes in the "tag" property, for whoever handles the button.
    fitButton_->setProperty("tag", QString::number(row));
    fitButton_->show();
    fitButton_->raise();
}

void StyleGrid::openList() {
    // With no current cell, currentRow() is -1, which gives row 0 and returns below.
    const int row = currentRow() + 1;
    const int column = currentColumn();
    if (row < 1 || column < 1 || column >= kColumns) return;
    const QString text = cellText(row, column);
    // When the window supplies canOpenList it alone decides; without it, any non-empty cell opens
    // its list.
    if (canOpenList ? !canOpenList(row, column) : text.isEmpty()) return;
    QComboBox* combo = list(column);
    const QRect cell = visualRect(model()->index(row - 1, column));
    combo->setGeometry(cell.left(), cell.top(), cell.width(), cell.height());
    {
        // A caption written by a bulk command is no list item; the list still shows it.
        const QSignalBlocker block(combo);
        // With the list's signals blocked, these settings emit nothing. When the text is not an
        // item, findText gives -1, so no item is current and the placeholder shows the cell text.
        combo->setPlaceholderText(text);
        combo->setCurrentIndex(combo->findText(text));
    }
    // Remembered for the activated handler, which reports the choice for this row.
    listRow_ = row;
    combo->show();
    combo->raise();
    combo->setFocus();
    // The click that chose the cell opens its list too.
    combo->showPopup();
}

void StyleGrid::mousePressEvent(QMouseEvent* event) {
    // Lists are hidden before the base handling, so a click anywhere closes an open list.
    // rowPressed runs before the new list opens.
    hideLists();
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    if (rowPressed) rowPressed(index.row() + 1);
    if (event->button() == Qt::LeftButton) {
        openList();
    } else if (event->button() == Qt::RightButton && popupRequested) {
        popupRequested(event->globalPosition().toPoint());
    }
}

bool StyleGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        auto* combo = qobject_cast<QComboBox*>(watched);
        // A list that loses focus to anything but its own popup is hidden; while the popup is
        // showing, the list stays.
        if (combo && focus->reason() != Qt::PopupFocusReason && !combo->view()->isVisible()) combo->hide();
    }
    return QTableWidget::eventFilter(watched, event);
}

void StyleGrid::applyColumnWidths() {
    // Widths are computed in twips from the viewport width, then each is divided by
    // kScreenTwipsPerPixel and rounded to the nearest pixel.
    const std::array<int, kStyleColumns> widthsTwips = styleColumnWidths(viewport()->width() * kScreenTwipsPerPixel);
    for (int column = 0; column < kColumns; ++column) {
        setColumnWidth(column, static_cast<int>(std::nearbyint(widthsTwips[static_cast<std::size_t>(column)] /
                                                               double(kScreenTwipsPerPixel))));
    }
}

void StyleGrid::resizeEvent(QResizeEvent* event) {
    // Resizing and scrolling move the cells from under the overlays, so the lists and the fit
    // button are hidden rather than moved.
    hideLists();
    fitButton_->hide();
    QTableWidget::resizeEvent(event);
    // Runs after the base resize, so the viewport width used is the new one.
    applyColumnWidths();
}

void StyleGrid::scrollContentsBy(int dx, int dy) {
    hideLists();
    fitButton_->hide();
    QTableWidget::scrollContentsBy(dx, dy);
}

}  // namespace kelvaro
