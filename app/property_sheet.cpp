// The graph property sheet and its in-cell editors.
#include "app/property_sheet.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "settings/units.h"

namespace kelvaro {

namespace {

const QColor kHighlight(224, 224, 255);
// Rows keep this height: the vertical header is set to Fixed below.
constexpr int kRowPixels = 20;
constexpr int kCellPaddingPixels = 6;

// Each list stays hidden until openCellEditor lays it over a value cell.
QComboBox* makeList(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->hide();
    return list;
}

}  // namespace

PropertySheet::PropertySheet(QWidget* parent) : QTableWidget(kRows, 2, parent) {
    setObjectName("GraphProperty");
    QFont sheetFont = font();
    sheetFont.setPointSize(10);
    setFont(sheetFont);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowPixels);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The table's own editing is off; values change only through the editors laid over the cells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Every cell gets its item here, so the item(row, column) calls elsewhere always find
            // one for rows below kRows.
            auto* item = new QTableWidgetItem;
            item->setBackground(Qt::white);
            setItem(row, column, item);
        }
    }

    // The editors are children of the viewport, whose coordinates are the ones visualRect gives,
    // so placeOver can use a cell's rectangle directly.
    textEditor_ = new QLineEdit(viewport());
    textEditor_->setObjectName("txtInputText");
    textEditor_->hide();
    textEditor_->installEventFilter(this);
    axisKindList_ = makeList("cboJikuType", viewport());
    tickModeList_ = makeList("cboTF", viewport());
    paperList_ = makeList("cboPaper", viewport());
    orientationList_ = makeList("cboMuki", viewport());
    for (QComboBox* list : {axisKindList_, tickModeList_, paperList_, orientationList_}) {
        list->installEventFilter(this);
        connect(list, qOverload<int>(&QComboBox::activated), this, [this, list](int index) {
            // The row is taken before editorRow_ is reset, and that row is what commitChoice
            // reports.
            const int row = editorRow_;
            // The focus comes back to the sheet rather than to whatever follows the list.
            setFocus();
            list->hide();
            editorRow_ = -1;
            if (commitChoice && row >= 0) commitChoice(row, index);
        });
    }
    fontButton_ = new QToolButton(viewport());
    fontButton_->setObjectName("cmdFont");
    fontButton_->setText(QString::fromUtf8(kFontButtonCaption.data(), int(kFontButtonCaption.size())));
    fontButton_->setToolTip(QString::fromUtf8(kFontButtonToolTip.data(), int(kFontButtonToolTip.size())));
    fontButton_->setEnabled(false);  // the title font dialog is not in yet
    fontButton_->hide();

    // A click on either column opens the editor for the current cell; a click on the caption
    // column only highlights the row.
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { openCellEditor(); });
}

QComboBox* PropertySheet::listEditor(SheetEditor kind) const {
    switch (kind) {
    case SheetEditor::AxisKindList: return axisKindList_;
    case SheetEditor::TickModeList: return tickModeList_;
    case SheetEditor::PaperList: return paperList_;
    case SheetEditor::OrientationList: return orientationList_;
    case SheetEditor::TextBox: break;
    }
    // A text row has no list, so null comes back.
    return nullptr;
}

void PropertySheet::setCaption(int row, const QString& text) {
    item(row, 0)->setText(text);
    // The caption column's width depends on the longest caption, so every new caption recomputes
    // both widths.
    applyColumnWidths();
}
void PropertySheet::setValue(int row, const QString& text) {
    item(row, 1)->setText(text);
    // A long title still reads in full under the pointer.
    item(row, 1)->setToolTip(text);
}
QString PropertySheet::caption(int row) const { return item(row, 0)->text(); }
QString PropertySheet::value(int row) const { return item(row, 1)->text(); }

void PropertySheet::setCurrentCellQuietly(int row, int column) {
    // Blocks the sheet's own signals, such as the cell-changed ones, while the current cell moves.
    const QSignalBlocker block(this);
    setCurrentCell(row, column);
}

void PropertySheet::highlightRow(int row) {
    // Painting is held back while all 44 items change, so the sheet redraws once.
    setUpdatesEnabled(false);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 2; ++c) item(r, c)->setBackground(r == row ? QBrush(kHighlight) : QBrush(Qt::white));
    }
    setUpdatesEnabled(true);
}

void PropertySheet::hideEditors() {
    // A hidden text editor is closed without committing, so hideEditors drops an entry under way.
    if (textEditor_->isVisible()) closeTextEditor();
    for (QComboBox* list : {axisKindList_, tickModeList_, paperList_, orientationList_}) list->hide();
    fontButton_->hide();
    editorRow_ = -1;
}

void PropertySheet::hideLists() {
    for (QComboBox* list : {axisKindList_, tickModeList_, paperList_, orientationList_}) list->hide();
    // While the text entry stays open, editorRow_ keeps its row.
    if (!textEditor_->isVisible()) editorRow_ = -1;
}

void PropertySheet::placeOver(QWidget* editor, int row) {
    const QRect cell = visualRect(model()->index(row, 1));
    editor->setGeometry(cell.left(), cell.top(), cell.width(), cell.height());
}

void PropertySheet::openCellEditor() {
    const int row = currentRow();
    const int column = currentColumn();
    // With no current cell, nothing changes, not even the open editors.
    if (row < 0) return;
    hideEditors();
    if (rowShown) rowShown(row);
    highlightRow(row);
    setFocus();
    fontButton_->hide();
    // From here on only value cells get an editor; the caption column stops after the highlight.
    if (column != 1) return;

    const SheetEditor kind = sheetEditorForRow(row);
    // Set before the editor opens so that the filter and commitTextEditor know which row they
    // serve.
    editorRow_ = row;
    if (kind == SheetEditor::TextBox) {
        if (fontTargetForRow(row)) {
            const QRect cell = visualRect(model()->index(row, 1));
            // The button is a square as tall as the cell, 3 pixels in from the cell's right edge.
            // For example, a 20-pixel cell whose right() is 299 gets x = 300 - 20 - 3 = 277.
            fontButton_->setGeometry(cell.right() + 1 - cell.height() - 3, cell.top(), cell.height(), cell.height());
            fontButton_->show();
            fontButton_->raise();
        }
        placeOver(textEditor_, row);
        textEditor_->setText(startText ? startText(row) : value(row));
        // Typing replaces the value rather than adding to it.
        textEditor_->selectAll();
        textEditor_->show();
        textEditor_->raise();
        textEditor_->setFocus();
        // The editor covers the whole cell, so the button is raised again to stay clickable above
        // it.
        fontButton_->raise();
        return;
    }
    QComboBox* list = listEditor(kind);
    placeOver(list, row);
    {
        const QSignalBlocker block(list);
        // The blocker keeps this programmatic choice from emitting index signals. A value not in
        // the list gives -1, leaving the list with nothing chosen.
        list->setCurrentIndex(list->findText(value(row)));
    }
    list->show();
    list->raise();
    list->setFocus();
}

void PropertySheet::markRefused(bool refused, const QString& hint) {
    refusedMark_ = refused;
    textEditor_->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 2px solid #d00000; }") : QString());
    textEditor_->setToolTip(refused ? hint : QString());
    if (refused && !hint.isEmpty()) {
        // The hint pops up just below the editor, at its bottom-left corner.
        QToolTip::showText(textEditor_->mapToGlobal(QPoint(0, textEditor_->height())), hint, textEditor_);
    } else {
        QToolTip::hideText();
    }
}

void PropertySheet::closeTextEditor() {
    // The refused frame and hint are cleared whenever the entry closes, whether by commit, Esc or
    // hideEditors.
    if (refusedMark_) markRefused(false);
    editorRow_ = -1;
    textEditor_->hide();
    textEditor_->clear();
}

void PropertySheet::commitTextEditor(bool fromFocusLoss) {
    // committing_ stops a second commit when moving focus or calling the callbacks below triggers
    // a FocusOut on the editor during this one.
    if (committing_ || editorRow_ < 0 || !textEditor_->isVisible()) return;
    committing_ = true;
    const int row = editorRow_;
    const int keepRow = currentRow();
    const int keepColumn = currentColumn();
    fontButton_->hide();
    // With no commitText callback, every entry counts as accepted.
    const bool accepted = commitText ? commitText(row, textEditor_->text()) : true;
    // A refused entry is dropped when the focus left; after Return it stays open, framed in red.
    if (accepted || fromFocusLoss) {
        closeTextEditor();
        // After Return the focus comes back to the sheet; after a focus loss it is left where the
        // user put it.
        if (!fromFocusLoss) setFocus();
    } else {
        markRefused(true, refusalHint ? refusalHint(row) : QString());
    }
    // If the callbacks moved the current cell, it is put back without signals.
    if (currentRow() != keepRow || currentColumn() != keepColumn) setCurrentCellQuietly(keepRow, keepColumn);
    committing_ = false;
}

bool PropertySheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textEditor_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                commitTextEditor(false);
                // Returning true keeps Return and Esc from reaching the line edit and the sheet.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                closeTextEditor();
                setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Only a move to another control of the window commits; the editor's own context
            // menu or another window taking the focus leaves it open.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) commitTextEditor(true);
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        auto* list = qobject_cast<QComboBox*>(watched);
        // While the drop-down view is open, the list's own popup has the focus, so the list stays
        // up.
        if (list && focus->reason() != Qt::PopupFocusReason && !list->view()->isVisible()) {
            list->hide();
            // editorRow_ is cleared only when it belongs to a list row, so an open text entry
            // keeps its row.
            if (editorRow_ >= 0 && sheetEditorForRow(editorRow_) != SheetEditor::TextBox) editorRow_ = -1;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void PropertySheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openCellEditor();
        return;
    }
    const QString text = event->text();
    const bool printable =
        !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Backspace is a character too: it opens the editor empty.
    const bool backspace =
        event->key() == Qt::Key_Backspace && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A printable key or Backspace on a text value cell starts an edit; on any other cell the key
    // goes to the grid.
    if ((printable || backspace) && currentColumn() == 1 && sheetEditorForRow(currentRow()) == SheetEditor::TextBox) {
        openCellEditor();
        // The start text that openCellEditor put in is dropped, so the typed character replaces
        // the value.
        textEditor_->clear();
        if (printable) textEditor_->insert(text);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void PropertySheet::applyColumnWidths() {
    // The width inside the frame, which both columns share.
    const int w = width() - 2 * frameWidth();
    // Rows here are taller than the 5320 twips assume: a sheet whose rows do not all fit shows its
    // scroll bar and leaves it room, whatever its height.
    const bool rowsFit = verticalHeader()->length() <= height() - 2 * frameWidth();
    // The full width is used only when the sheet is taller than 5320 twips and all rows fit.
    // Otherwise 17 pixels are kept for the scroll bar; for example, 400 pixels at 15 twips per
    // pixel is 6000 twips.
    const int room = height() * kScreenTwipsPerPixel > 5320 && rowsFit ? w : w - 17;
    // The captions are short and fixed; titles and numbers get the rest, so that a title reads
    // in full. The captions never take more than half.
    int captionWidth = 0;
    for (int row = 0; row < kRows; ++row)
        captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(caption(row)));
    // Each caption is measured with padding on both sides, then capped at half the room, rounded
    // to nearest. For example, room 301 gives 150.5, and nearbyint rounds that to 150 under the
    // default rounding.
    captionWidth = std::min(captionWidth + 2 * kCellPaddingPixels, static_cast<int>(std::nearbyint(room / 2.0)));
    setColumnWidth(0, std::max(0, captionWidth));
    // The value column gets whatever the captions leave, never less than zero.
    setColumnWidth(1, std::max(0, room - captionWidth));
}

void PropertySheet::resizeEvent(QResizeEvent* event) {
    // Editors are placed by cell rectangles that a resize makes stale, so they are hidden first.
    hideEditors();
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}

void PropertySheet::scrollContentsBy(int dx, int dy) {
    // Scrolling moves the cells under the editors, so the editors are hidden before the contents
    // move.
    hideEditors();
    QTableWidget::scrollContentsBy(dx, dy);
}

}  // namespace kelvaro
