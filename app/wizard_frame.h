// The frame both wizards share: a picture down the left side, four pages of which one is shown,
// and Back, Next and Cancel along the bottom. Each wizard fills the pages and decides what the
// buttons do.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvaro {

class DialogService;

class WizardFrame : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 4;

    int page() const { return page_; }
    QWidget* pageWidget(int page) const { return pages_[static_cast<std::size_t>(page)]; }
    QPushButton* backButton() const { return back_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    // Pages are named pageName0..3, the back button backName.
    WizardFrame(DialogService& dialogs, const char* pageName, const char* backName, QWidget* parent);

    // Shows `page` alone and sets the caption for it; Back is enabled past the first page and
    // Next reads "完了(&F)" on the last one.
    void showPage(int page);
    // The page's column, for the wizard's texts and boxes.
    QVBoxLayout* pageColumn(int page) const;
    // A label that wraps, for the page texts.
    QLabel* addText(int page, const QString& text);
    QLabel* addHeading(int page, const QString& text);

    virtual QString captionFor(int page) const = 0;
    virtual void goNext() = 0;
    // Back one page; what was typed stays.
    void goBack();
    // Asks whether to quit the unfinished wizard; Yes closes it without writing anything.
    void askCancel();

    // Escape answers as the Cancel button does; the window's close box closes without asking.
    void keyPressEvent(QKeyEvent* event) override;
    // Closes without asking.
    void closeWizard() { done(QDialog::Accepted); }

    DialogService& dialogs_;

private:
    int page_ = 0;
    std::array<QWidget*, kPages> pages_{};
    QStackedWidget* stack_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The captions of the three buttons and of Next on the last page.
inline const char* const kWizardBackCaption = "< 戻る(&B)";
inline const char* const kWizardNextCaption = "次へ >(&N)";
inline const char* const kWizardFinishCaption = "完了(&F)";
inline const char* const kWizardCancelCaption = "ｷｬﾝｾﾙ";

}  // namespace kelvaro
