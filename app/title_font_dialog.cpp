// The title font dialog.
#include "app/title_font_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "render/qt/qt_font.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

namespace {

// A list whose text may also be typed; typing adds no item.
QComboBox* typedList(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // NoInsert keeps typed text in the edit field only; pressing Enter adds no item to the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

// Black sample text on white, whatever the desktop's colours.
QLabel* previewLabel(QWidget* parent) {
    auto* preview = new QLabel(QString::fromUtf8(kFontPreviewText), parent);
    preview->setObjectName("lblPreView");
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::Box);
    // Without autoFillBackground the Window colour would not be painted, and the desktop's
    // background would show through.
    preview->setAutoFillBackground(true);
    QPalette white = preview->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    preview->setPalette(white);
    preview->setMinimumSize(300, 90);
    return preview;
}

// The captions and lists above, the preview in the middle, the buttons below at the right.
void layOutDialog(QDialog* dialog, QComboBox* faceList, QComboBox* sizeList, QHBoxLayout* styleRow, QLabel* preview,
                  QPushButton* okButton, QPushButton* cancelButton) {
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("フォント：", dialog), 0, 0);
    fields->addWidget(faceList, 0, 1);
    fields->addWidget(new QLabel("サイズ：", dialog), 1, 0);
    fields->addWidget(sizeList, 1, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel("スタイル：", dialog), 2, 0);
    fields->addLayout(styleRow, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(fields);
    column->addWidget(preview, 1);
    column->addLayout(buttons);
    // dialog->layout() is the column layout created with the dialog as its parent. SetFixedSize
    // holds the dialog at the layout's size hint, so the user cannot resize it.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace

TitleFontDialog::TitleFontDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    // The substitutions are installed before the families are listed and before any preview font
    // is built.
    installFontSubstitutions();
    setObjectName("Form3");
    setWindowTitle(QString::fromUtf8(kFontDialogCaption));
    setModal(false);

    faceList_ = typedList("cboTitleFont", this);
    faceList_->addItems(QFontDatabase::families());
    faceList_->setMinimumContentsLength(18);
    sizeList_ = typedList("cboTitleSize", this);
    // With no completer, typing a size is not completed to a list item.
    sizeList_->setCompleter(nullptr);
    for (const std::string& size : titleFontSizeItems()) sizeList_->addItem(QString::fromStdString(size));

    const char* optionNames[4] = {"opnNormal", "opnBold", "opnItalic", "opnItalicBold"};
    const char* optionCaptions[4] = {"通常", "強調", "斜体", "斜体,強調"};
    auto* styles = new QButtonGroup(this);
    auto* styleRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        options_[i]->setObjectName(optionNames[i]);
        // The ids 0 to 3 follow the order of TitleFontStyle, which chosenStyle and loadRecord rely
        // on when they cast between the two.
        styles->addButton(options_[i], i);
        styleRow->addWidget(options_[i]);
    }
    options_[0]->setChecked(true);

    preview_ = previewLabel(this);
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("Command1");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("ｷｬﾝｾﾙ", this);
    cancelButton_->setObjectName("Command2");
    layOutDialog(this, faceList_, sizeList_, styleRow, preview_, okButton_, cancelButton_);

    // Every change shows in the preview at once.
    connect(faceList_, &QComboBox::currentTextChanged, this, &TitleFontDialog::refreshFontPreview);
    connect(sizeList_, &QComboBox::currentTextChanged, this, &TitleFontDialog::refreshFontPreview);
    // idToggled fires for the button turned off as well as the one turned on; only the latter
    // refreshes, so one change redraws once.
    connect(styles, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) refreshFontPreview();
    });
    // chosen is emitted before accept, so its receiver reads the choice while the dialog is still
    // open.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        emit chosen();
        accept();
    });
    // Escape rejects as the button does.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows accept and reject alike, so OK, Cancel, Escape and the close button all
    // emit dismissed.
    connect(this, &QDialog::finished, this, &TitleFontDialog::dismissed);
}

TitleFontStyle TitleFontDialog::chosenStyle() const {
    for (int i = 0; i < 4; ++i)
        if (options_[i]->isChecked()) return static_cast<TitleFontStyle>(i);
    // Normal when no button is checked.
    return TitleFontStyle::Normal;
}

void TitleFontDialog::loadRecord(const TitleFontRecord& record) {
    faceList_->setEditText(qtString(record.fontName));
    sizeList_->setEditText(QString::fromStdString(titleFontSizeText(record)));
    options_[static_cast<int>(titleFontStyle(record))]->setChecked(true);
    // The edit texts may be values that are not list items. This call refreshes the preview
    // whatever signals the edits did or did not send.
    refreshFontPreview();
}

QPoint placeBesideRows(const QRect& rows, const QSize& frameSize, const QRect& screen) {
    constexpr int kGap = 4;
    // Tries the right side of the rows, 4 px away. For example, with screen x 0 to 1919, rows at
    // 1500 to 1800 and a frame 300 wide, x = 1805 overflows. The left side, at 1500 - 4 - 300 =
    // 1196, fits, so x becomes 1196.
    int x = rows.right() + 1 + kGap;
    if (x + frameSize.width() > screen.right() + 1) {
        const int left = rows.left() - kGap - frameSize.width();
        // With room on neither side, the side with more of it.
        if (left >= screen.left() || rows.left() - screen.left() > screen.right() - rows.right()) x = left;
    }
    x = std::max(screen.left(), std::min(x, screen.right() + 1 - frameSize.width()));
    // The top follows the rows' top, clamped so the whole frame stays on the screen.
    const int y = std::max(screen.top(), std::min(rows.top(), screen.bottom() + 1 - frameSize.height()));
    return QPoint(x, y);
}

void TitleFontDialog::applyChoice(TitleFontRecord& record) const {
    applyTitleFontChoice(record, faceList_->currentText().toStdString(), sizeList_->currentText().toStdString(),
                         chosenStyle());
}

void TitleFontDialog::refreshFontPreview() {
    // The previous size is the fallback passed in, so unreadable text keeps the preview at its
    // last size.
    previewSizePt_ = previewFontSize(sizeList_->currentText().toStdString(), previewSizePt_);
    QFont font(faceList_->currentText());
    font.setPointSizeF(std::clamp(previewSizePt_, 1.0, 1000.0));  // what a screen can show
    const TitleFontStyle style = chosenStyle();
    font.setBold(style == TitleFontStyle::Bold || style == TitleFontStyle::ItalicBold);
    font.setItalic(style == TitleFontStyle::Italic || style == TitleFontStyle::ItalicBold);
    preview_->setFont(font);
    preview_->setText(QString::fromUtf8(kFontPreviewText));
}

bool TitleFontDialog::event(QEvent* event) {
    // activated is emitted each time the dialog becomes the active window, and the base class
    // still handles the event.
    if (event->type() == QEvent::WindowActivate) emit activated();
    return QDialog::event(event);
}

}  // namespace kelvaro
