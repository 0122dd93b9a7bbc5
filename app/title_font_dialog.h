// The title font dialog `Form3` ("フォント設定"): face, size and style of one title, with a
// preview. It is not modal and stays above the main window; OK reports the choice, the window
// writes it into the record of the title last opened.
#pragma once

#include <QDialog>

#include "settings/title_font_choice.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvaro {

class TitleFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TitleFontDialog(QWidget* parent);

    // Shows the record's face, size and style (as each activation does).
    void loadRecord(const TitleFontRecord& record);
    // What OK would store.
    void applyChoice(TitleFontRecord& record) const;

    QComboBox* faceList() const { return faceList_; }
    QComboBox* sizeList() const { return sizeList_; }
    QLabel* preview() const { return preview_; }
    QRadioButton* styleOption(TitleFontStyle style) const { return options_[static_cast<int>(style)]; }
    TitleFontStyle chosenStyle() const;

    void refreshFontPreview();

signals:
    // The dialog has just become the active window: the window answers with loadRecord.
    void activated();
    // OK: the window stores the choice (applyChoice) in the current target's record.
    void chosen();
    // OK or Cancel closed the dialog.
    void dismissed();

protected:
    bool event(QEvent* event) override;

private:
    QComboBox* faceList_;
    QComboBox* sizeList_;
    QRadioButton* options_[4];
    QLabel* preview_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    double previewSizePt_ = 14 * kFontPreviewScale;
};

// Where a window of `frameSize` goes beside `rows`, the sheet rows it edits (global
// coordinates), so that it hides none of them: right of them, or left without the room there, its
// top at theirs, and wholly on `screen` (its top-left corner on it when it is larger).
QPoint placeBesideRows(const QRect& rows, const QSize& frameSize, const QRect& screen);

}  // namespace kelvaro
