// The graph property sheet `GraphProperty`: 22 rows of caption and value, with the in-cell
// editors laid over the value cell. The sheet only shows texts and reports what the user
// entered or chose; the window commits it through the settings operations.
#pragma once

#include <QTableWidget>
#include <functional>

#include "settings/sheet_commit.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace kelvaro {

class PropertySheet : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 22;

    explicit PropertySheet(QWidget* parent = nullptr);

    void setCaption(int row, const QString& text);
    void setValue(int row, const QString& text);
    QString caption(int row) const;
    QString value(int row) const;
    void setCurrentCellQuietly(int row, int column);

    QLineEdit* textEditor() const { return textEditor_; }
    // The open entry was refused: framed in red with what the row accepts, until it is accepted,
    // dropped or abandoned with Esc.
    bool entryMarkedRefused() const { return refusedMark_; }
    QComboBox* listEditor(SheetEditor kind) const;
    QToolButton* fontButton() const { return fontButton_; }
    // Row of the open editor, -1 when none is open.
    int editorRow() const { return editorRow_; }

    // Paints row `row` in the highlight colour and every other row white.
    void highlightRow(int row);
    // Typing never moves the current cell: a key either starts an edit or is the grid's own.
    void keyboardSearch(const QString&) override {}
    // The click handler: description, highlight, and the editor of the current cell.
    void openCellEditor();
    void hideEditors();
    // Hides the choice lists only; a text entry under way stays open for its own row.
    void hideLists();

    // The window's answers. `commitText` returns whether the entry was accepted.
    std::function<void(int row)> rowShown;
    // The text an editor opens with.
    std::function<QString(int row)> startText;
    std::function<bool(int row, const QString& text)> commitText;
    // What a row accepts, shown on an entry it refused.
    std::function<QString(int row)> refusalHint;
    std::function<void(int row, int index)> commitChoice;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOver(QWidget* editor, int row);
    void commitTextEditor(bool fromFocusLoss);
    void closeTextEditor();
    void applyColumnWidths();
    void markRefused(bool refused, const QString& hint = QString());

    QLineEdit* textEditor_;
    QComboBox* axisKindList_;
    QComboBox* tickModeList_;
    QComboBox* paperList_;
    QComboBox* orientationList_;
    QToolButton* fontButton_;
    int editorRow_ = -1;
    bool committing_ = false;
    bool refusedMark_ = false;
};

}  // namespace kelvaro
