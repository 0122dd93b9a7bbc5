// The wizards' shared frame.
#include "app/wizard_frame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/app_icons.h"
#include "app/dialog_service.h"

namespace kelvaro {

WizardFrame::WizardFrame(DialogService& dialogs, const char* pageName, const char* backName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    // Closing deletes the frame, so any pointer to it dangles once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* picture = pictureLabel("wizard", QSize(150, 300), this);
    picture->setObjectName("Image1");
    row->addWidget(picture, 0, Qt::AlignTop);

    stack_ = new QStackedWidget(this);
    for (int i = 0; i < kPages; ++i) {
        auto* pageWidget = new QWidget(stack_);
        // Each page gets an empty margin-free vertical column; pageColumn casts the page's layout
        // back to QVBoxLayout and depends on it.
        pageWidget->setObjectName(QString(pageName) + QString::number(i));
        auto* pageLayout = new QVBoxLayout(pageWidget);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pages_[static_cast<std::size_t>(i)] = pageWidget;
        stack_->addWidget(pageWidget);
    }
    row->addWidget(stack_, 1);
    column->addLayout(row, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    back_ = new QPushButton(kWizardBackCaption, this);
    back_->setObjectName(backName);
    next_ = new QPushButton(kWizardNextCaption, this);
    next_->setObjectName("cmdNext");
    next_->setDefault(true);
    cancel_ = new QPushButton(kWizardCancelCaption, this);
    cancel_->setObjectName("cmdCancel");
    for (QPushButton* button : {back_, next_, cancel_}) {
        button->setMinimumWidth(88);
        buttons->addWidget(button);
    }
    // Slot 3 comes after the stretch, Back and Next, so this puts a 10 px gap before Cancel.
    buttons->insertSpacing(3, 10);
    column->addLayout(buttons);

    // goNext is pure virtual; the lambda calls it only at click time, once the wizard itself
    // exists.
    connect(next_, &QPushButton::clicked, this, [this] { goNext(); });
    connect(back_, &QPushButton::clicked, this, [this] { goBack(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { askCancel(); });
    // The constructor cannot call the pure virtual captionFor, so the window has no caption until
    // the wizard calls showPage.
    back_->setEnabled(false);
}

void WizardFrame::showPage(int page) {
    // The page is not checked; it must lie in 0..kPages-1.
    page_ = page;
    stack_->setCurrentIndex(page);
    back_->setEnabled(page > 0);
    next_->setText(page == kPages - 1 ? kWizardFinishCaption : kWizardNextCaption);
    setWindowTitle(captionFor(page));
}

void WizardFrame::keyPressEvent(QKeyEvent* event) {
    // Plain Escape alone is taken; any other key goes to QDialog, where Enter presses Next as the
    // default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        askCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WizardFrame::goBack() {
    if (page_ > 0) showPage(page_ - 1);
}

void WizardFrame::askCancel() {
    const UserMessage question{"ウィザード終了確認", "最後まで設定が完了していません。終了しますか？",
                               MessageIcon::Warning};
    // The dialog ends as Accepted even when the user quits it this way.
    if (dialogs_.askYesNo(this, question) == DialogAnswer::Yes) closeWizard();
}

QVBoxLayout* WizardFrame::pageColumn(int page) const { return static_cast<QVBoxLayout*>(pageWidget(page)->layout()); }

QLabel* WizardFrame::addText(int page, const QString& text) {
    // A run of ideographic spaces only carries the rest of the text to the next line.
    QString lines = text;
    // Two or more U+3000 in a row become one line break, so a text with two ideographic spaces
    // between two phrases shows them on two lines; a single U+3000 stays.
    lines.replace(QRegularExpression(QStringLiteral("\u3000{2,}")), QStringLiteral("\n"));
    auto* label = new QLabel(lines, pageWidget(page));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageColumn(page)->addWidget(label);
    return label;
}

QLabel* WizardFrame::addHeading(int page, const QString& text) {
    QLabel* label = addText(page, text);
    QFont font = label->font();
    font.setBold(true);
    // Always 12 points, whatever size the label's font had.
    font.setPointSizeF(12);
    label->setFont(font);
    return label;
}

}  // namespace kelvaro
