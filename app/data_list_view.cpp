// The data list view: in-place editing, block commands and the pop-up request.
#include "app/data_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/data_list_model.h"
#include "settings/units.h"

namespace kelvaro {

namespace {

// The width of a column in twips; the constructor and showTable turn it into pixels by integer
// division by kScreenTwipsPerPixel.
constexpr int kColumnTwips = 1200;

}  // namespace

DataListView::DataListView(QWidget* parent) : QTableView(parent), model_(new DataListModel(this)) {
    setObjectName("GridShowData");
    setModel(model_);
    // The view's own editors never open; all editing goes through `editBox_`.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    // Rows are a fixed 6 pixels taller than the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(kColumnTwips / kScreenTwipsPerPixel);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);

    // The box is a child of the viewport, so the visualRect of a cell, given in viewport
    // coordinates, places it straight over that cell.
    editBox_ = new QLineEdit(viewport());
    editBox_->setObjectName("txtEditBox");
    editBox_->setFrame(false);
    editBox_->hide();
    // The filter catches Enter, Escape and the loss of focus in the box (see eventFilter).
    editBox_->installEventFilter(this);
}

bool DataListView::isEditing() const { return editBox_->isVisible(); }

ListCell DataListView::currentListCell() const {
    const QModelIndex current = currentIndex();
    // Without a current index the cell (0, 0) is reported.
    if (!current.isValid()) return {0, 0};
    return {current.row(), current.column()};
}

void DataListView::setCurrentListCell(int row, int column) {
    const QModelIndex cell = model_->index(row, column);
    // A cell outside the model is ignored and leaves the current cell where it is.
    if (!cell.isValid()) return;
    setCurrentIndex(cell);
    scrollTo(cell);
}

// The first corner is always the current cell, and only a range that contains it counts; with no
// such range the block is that one cell. Example: a range of rows 2–5 and columns 1–3 with the
// current cell at (5, 1) gives row2 = 2 and column2 = 3.
ListBlock DataListView::selectedBlock() const {
    const ListCell current = currentListCell();
    ListBlock block{current.row, current.column, current.row, current.column};
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        if (!range.contains(model_->index(current.row, current.column))) continue;
        // The other corner is the one of the range farthest from the current cell.
        block.row2 = range.top() == current.row ? range.bottom() : range.top();
        block.column2 = range.left() == current.column ? range.right() : range.left();
        break;
    }
    return block;
}

ListCell DataListView::selectionStart() const {
    const ListBlock block = selectedBlock();
    return {block.row2, block.column2};
}

void DataListView::openEditor(const QString& text) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    // The cell is scrolled into view first, so its rect lies inside the viewport when the box is
    // placed.
    scrollTo(current);
    editBox_->setGeometry(visualRect(current));
    editBox_->setText(text);
    editBox_->show();
    editBox_->setFocus();
    emit editingStarted();
}

void DataListView::startEditing() {
    const ListCell cell = currentListCell();
    // Enter and a double-click keep the cell's text in the box; a typed key replaces it (see
    // keyPressEvent).
    openEditor(model_->text(cell.row, cell.column));
}

void DataListView::commitEditor() {
    const ListCell cell = currentListCell();
    // The text is written before the box closes, then the next cell comes from cellAfterEntry with
    // the auto-fill mode and the row count.
    model_->setText(cell.row, cell.column, editBox_->text());
    closeEditor(true);
    const ListCell next = cellAfterEntry(cell, autoFill_, model_->rowCount());
    setCurrentListCell(next.row, next.column);
    emit entryCommitted();
}

void DataListView::closeEditor(bool refocus) {
    if (!editBox_->isVisible() || closing_) return;
    // Setting the focus or hiding the box can send a FocusOut to the filter, which calls this
    // again; the flag makes that inner call return, so editingEnded is emitted once.
    closing_ = true;
    // The list takes the focus before the box hides: a focused widget that hides hands the
    // focus on, and the list would step its current cell to the next column.
    if (refocus || editBox_->hasFocus()) setFocus();
    editBox_->hide();
    editBox_->clear();
    closing_ = false;
    emit editingEnded();
}

void DataListView::discardEditing() { closeEditor(false); }

void DataListView::afterBlockCommand(int row, int column) {
    setCurrentListCell(row, column);
    setFocus();
}

void DataListView::copyBlock() {
    const ListBlock block = selectedBlock();
    model_->copyToBuffer(block);
    // After a block command the current cell moves to the block's top-left corner.
    afterBlockCommand(std::min(block.row1, block.row2), std::min(block.column1, block.column2));
    emit blockEdited();
}

void DataListView::deleteBlock() {
    const ListBlock block = selectedBlock();
    // The rows are passed lowest first, so the views refresh the whole block whichever way it was
    // selected.
    model_->changeRows(std::min(block.row1, block.row2), std::max(block.row1, block.row2),
                       [&](DataList& list) { kelvaro::deleteBlock(list, block); });
    afterBlockCommand(std::min(block.row1, block.row2), std::min(block.column1, block.column2));
    emit blockEdited();
}

void DataListView::cutBlock() {
    const ListBlock block = selectedBlock();
    model_->changeRows(std::min(block.row1, block.row2), std::max(block.row1, block.row2), [&](DataList& list) {
        kelvaro::copyBlock(list, block);
        kelvaro::deleteBlock(list, block);
    });
    afterBlockCommand(std::min(block.row1, block.row2), std::min(block.column1, block.column2));
    emit blockEdited();
}

void DataListView::paste() {
    const ListCell at = currentListCell();
    // The buffer's row count is read before pasting; rows from the current row down to `at.row +
    // rows` are refreshed, and rowsChanged clips that range to the list's last row.
    const int rows = model_->list().buffer.rows;
    model_->changeRows(at.row, at.row + rows, [&](DataList& list) { pasteBlock(list, at.row, at.column); });
    afterBlockCommand(at.row, at.column);
}

void DataListView::insertRowHere() {
    const ListCell at = currentListCell();
    // The empty row goes in at the current row, pushing that row down; afterBlockCommand puts the
    // current cell on the new row.
    model_->insertEmptyRow(at.row);
    afterBlockCommand(at.row, at.column);
}

void DataListView::showTable(const DataTable& table, const std::vector<QString>& seriesNames, bool genericOnly) {
    discardEditing();
    // Repaints stay off while the columns and headers are set, so each step does not redraw the
    // view.
    setUpdatesEnabled(false);
    // The widths and headers below go to every column but the last.
    for (int column = 0; column < kListColumns - 1; ++column)
        setColumnWidth(column, kColumnTwips / kScreenTwipsPerPixel);
    // Only the headers change here; the list's texts stay as they are.
    if (genericOnly) {
        model_->setGenericHeaders();
    } else {
        for (int column = 0; column < kListColumns - 1; ++column)
            model_->setHeader(column, column < static_cast<int>(seriesNames.size())
                                          ? seriesNames[static_cast<std::size_t>(column)]
                                          : QString());
        // Filling is a model reset, since it may change any text.
        model_->changeAll([&](DataList& list) { fillListFromTable(list, table); });
    }
    scrollToTop();
    setCurrentListCell(0, 0);
    setUpdatesEnabled(true);
}

void DataListView::clearTexts() {
    discardEditing();
    model_->changeAll([](DataList& list) { clearList(list); });
}

void DataListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        startEditing();
        return;
    }
    const QString text = event->text();
    // Only a printable first character counts, without Ctrl, Alt or Meta; Shift is allowed, so
    // capitals and symbols open the box too.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
        // The typed character replaces the cell's text.
        openEditor(text);
        return;
    }
    // Every other key, such as the arrows, moves the current cell as usual.
    QTableView::keyPressEvent(event);
}

void DataListView::mousePressEvent(QMouseEvent* event) {
    if (popupOpen_) {
        // The first press after a right-click pop-up only clears the flag and leaves the edit box
        // open.
        popupOpen_ = false;
    } else {
        // Any other press closes the box without writing its text.
        closeEditor(false);
    }
    QTableView::mousePressEvent(event);
}

void DataListView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first, so a right-click moves the current cell before the pop-up is
    // requested.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        popupOpen_ = true;
        emit popupRequested(event->globalPosition().toPoint());
    }
}

void DataListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    // A double-click outside the cells does nothing, and it is not passed to the base class
    // either.
    if (!cell.isValid()) return;
    setCurrentIndex(cell);
    startEditing();
}

void DataListView::scrollContentsBy(int dx, int dy) {
    // A scroll would leave the box over another cell, so it closes without writing its text.
    closeEditor(false);
    QTableView::scrollContentsBy(dx, dy);
}

bool DataListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editBox_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter writes the text and Escape discards it and gives the focus back to the list;
            // both keys are used up here and never reach the box.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEditor();
                return true;
            }
            if (key == Qt::Key_Escape) {
                closeEditor(true);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Losing the focus closes the box without writing its text; the event still goes on to
            // the box.
            closeEditor(false);
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace kelvaro
