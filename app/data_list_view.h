// The data list `GridShowData`: a table view of the DataListModel with the in-place editor
// `txtEditBox` laid over the current cell, and the block commands of the Edit menu. The view
// edits only the list's texts; the window reads them back at the next draw.
#pragma once

#include <QTableView>

#include "document/data_list.h"

class QLineEdit;

namespace kelvaro {

class DataListModel;

class DataListView : public QTableView {
    Q_OBJECT
public:
    explicit DataListView(QWidget* parent = nullptr);

    DataListModel* listModel() const { return model_; }
    QLineEdit* editBox() const { return editBox_; }
    bool isEditing() const;

    // 0 none, 1 one row down, 2 one column right after each entry.
    void setAutoFill(int mode) { autoFill_ = mode; }

    ListCell currentListCell() const;
    void setCurrentListCell(int row, int column);
    // The selection from the current cell to its other corner.
    ListBlock selectedBlock() const;
    // The cell where the selection started (the current cell follows a drag to its end).
    ListCell selectionStart() const;

    // The commands.
    void startEditing();
    void copyBlock();
    void cutBlock();
    void deleteBlock();
    void paste();
    void insertRowHere();
    // Closes the edit box without committing.
    void discardEditing();

    // Fills from a table read from a file, or writes the generic headers (see the list command).
    void showTable(const DataTable& table, const std::vector<QString>& seriesNames, bool genericOnly);
    // Empties every text and the buffer (the document was cleared while the list was not edited).
    void clearTexts();

signals:
    // Enter in the edit box wrote a text into the list.
    void entryCommitted();
    // Copy, cut or delete changed or took texts.
    void blockEdited();
    void editingStarted();
    void editingEnded();
    void popupRequested(const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyboardSearch(const QString&) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEditor(const QString& text);
    void commitEditor();
    void closeEditor(bool refocus);
    void afterBlockCommand(int row, int column);

    DataListModel* model_;
    QLineEdit* editBox_;
    int autoFill_ = 0;
    bool popupOpen_ = false;
    bool closing_ = false;
};

}  // namespace kelvaro
