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

TitleFontDialog::TitleFontDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    installFontSubstitutions();
    setObjectName("Form3");
    setWindowTitle(QString::fromUtf8(kFontDialogCaption));
    setModal(false);

    faceList_ = new QComboBox(this);
    faceList_->setObjectName("cboTitleFont");
    faceList_->setEditable(true);
    faceList_->setInsertPolicy(QComboBox::NoInsert);
    faceList_->addItems(QFontDatabase::families());
    faceList_->setMinimumContentsLength(18);
    sizeList_ = new QComboBox(this);
    sizeList_->setObjectName("cboTitleSize");
    sizeList_->setEditable(true);
    sizeList_->setInsertPolicy(QComboBox::NoInsert);
    sizeList_->setCompleter(nullptr);
    for (const std::string& size : titleFontSizeItems()) sizeList_->addItem(QString::fromStdString(size));

    const char* optionNames[4] = {"opnNormal", "opnBold", "opnItalic", "opnItalicBold"};
    const char* optionCaptions[4] = {"通常", "強調", "斜体", "斜体,強調"};
    auto* styles = new QButtonGroup(this);
    auto* styleRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        options_[i]->setObjectName(optionNames[i]);
        styles->addButton(options_[i], i);
        styleRow->addWidget(options_[i]);
    }
    options_[0]->setChecked(true);

    preview_ = new QLabel(QString::fromUtf8(kFontPreviewText), this);
    preview_->setObjectName("lblPreView");
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::Box);
    preview_->setAutoFillBackground(true);
    QPalette white = preview_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    preview_->setPalette(white);
    preview_->setMinimumSize(300, 90);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("Command1");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("ｷｬﾝｾﾙ", this);
    cancelButton_->setObjectName("Command2");

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("フォント：", this), 0, 0);
    fields->addWidget(faceList_, 0, 1);
    fields->addWidget(new QLabel("サイズ：", this), 1, 0);
    fields->addWidget(sizeList_, 1, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel("スタイル：", this), 2, 0);
    fields->addLayout(styleRow, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(preview_, 1);
    column->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Every change shows in the preview at once.
    connect(faceList_, &QComboBox::currentTextChanged, this, &TitleFontDialog::refreshFontPreview);
    connect(sizeList_, &QComboBox::currentTextChanged, this, &TitleFontDialog::refreshFontPreview);
    connect(styles, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) refreshFontPreview();
    });
    connect(okButton_, &QPushButton::clicked, this, [this] {
        emit chosen();
        accept();
    });
    // Escape rejects as the button does.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, &TitleFontDialog::dismissed);
}

TitleFontStyle TitleFontDialog::chosenStyle() const {
    for (int i = 0; i < 4; ++i)
        if (options_[i]->isChecked()) return static_cast<TitleFontStyle>(i);
    return TitleFontStyle::Normal;
}

void TitleFontDialog::loadRecord(const TitleFontRecord& record) {
    faceList_->setEditText(qtString(record.fontName));
    sizeList_->setEditText(QString::fromStdString(titleFontSizeText(record)));
    options_[static_cast<int>(titleFontStyle(record))]->setChecked(true);
    refreshFontPreview();
}

void TitleFontDialog::applyChoice(TitleFontRecord& record) const {
    applyTitleFontChoice(record, faceList_->currentText().toStdString(), sizeList_->currentText().toStdString(),
                         chosenStyle());
}

void TitleFontDialog::refreshFontPreview() {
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
    if (event->type() == QEvent::WindowActivate) emit activated();
    return QDialog::event(event);
}

}  // namespace kelvaro
