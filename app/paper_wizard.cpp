// The graph paper wizard's window.
#include "app/paper_wizard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialog_service.h"
#include "app/numeric_box_filter.h"
#include "app/paper_preview.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

namespace {

QString qs(std::string_view text) { return qtString(text); }
// Entries are kept as UTF-8 std::string for the paper functions.
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The size boxes: white and editable, or grey and locked for a standard size.
void setSizeBoxEditable(QLineEdit* box, bool editable) {
    box->setEnabled(editable);
    // A disabled box would grey its text, so the locked style sets the colour back to black.
    box->setStyleSheet(editable ? QStringLiteral("QLineEdit { background: white; }")
                                : QStringLiteral("QLineEdit { background: rgb(192, 192, 192); color: black; }"));
}

}  // namespace

PaperWizard::PaperWizard(DialogService& dialogs, QString cataloguePath, QWidget* parent)
    : WizardFrame(dialogs, "frmGPW", "cmdBefore", parent), cataloguePath_(std::move(cataloguePath)) {
    setObjectName("Form4");
    // The widgets must exist before the size is set. setCurrentIndex from code does not emit
    // `activated`, so chooseSize is called directly to lock or unlock the size boxes.
    buildPages();
    size_->setCurrentIndex(kPaperWizardInitialSize);
    chooseSize(kPaperWizardInitialSize);
    redrawPreview();
    showPage(0);
    // The wizard keeps one fixed size, at least 640×440.
    setFixedSize(sizeHint().expandedTo(QSize(640, 440)));
}

QString PaperWizard::captionFor(int page) const { return qs(paperWizardCaption(page)); }

void PaperWizard::buildPages() {
    addHeading(0, "グラフ用紙カスタマイズウィザード");
    addText(0, "このウィザードは印刷用紙に新しい（種類の違う）グラフ用紙を使えるようにするものです。");
    addText(
        0,
        "初期状態では、いくつかのメーカのグラフ用紙情報を入力済みですが、普段お使いのグラフ用紙が設定されていない場合はこのウィザードを使って新規登録してください。");
    addText(0, "継続する場合は、「次へ」をクリックしてください。");
    pageColumn(0)->addStretch(1);

    QWidget* page1 = pageWidget(1);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    name_ = new QLineEdit(page1);
    name_->setObjectName("txtPaperName");
    grid->addWidget(new QLabel("登録名：", page1), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 4);
    auto* note = new QLabel("（これは用紙選択の時に表示するタイトル用です。）", page1);
    note->setWordWrap(true);
    grid->addWidget(note, 1, 1, 1, 4);
    size_ = new QComboBox(page1);
    size_->setObjectName("cboPaperSize");
    for (std::string_view item : paperWizardSizeItems()) size_->addItem(qs(item));
    grid->addWidget(new QLabel("用紙サイズ：", page1), 2, 0);
    grid->addWidget(size_, 2, 1, 1, 4);
    width_ = new QLineEdit(page1);
    width_->setObjectName("txtPaperWidth");
    height_ = new QLineEdit(page1);
    height_->setObjectName("txtPaperHeight");
    for (QLineEdit* box : {width_, height_}) box->setMaximumWidth(70);
    grid->addWidget(new QLabel("幅：", page1), 3, 0);
    grid->addWidget(width_, 3, 1);
    grid->addWidget(new QLabel("(mm)×  高さ：", page1), 3, 2);
    grid->addWidget(height_, 3, 3);
    grid->addWidget(new QLabel("(mm)", page1), 3, 4);
    kind_ = new QComboBox(page1);
    kind_->setObjectName("cboStyle");
    for (std::string_view item : kPaperKindItems) kind_->addItem(qs(item));
    grid->addWidget(new QLabel("種類：", page1), 4, 0);
    grid->addWidget(kind_, 4, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    pageColumn(1)->addLayout(grid);
    pageColumn(1)->addStretch(1);
    // `activated` fires only on a user's choice, not on setCurrentIndex.
    connect(size_, qOverload<int>(&QComboBox::activated), this, &PaperWizard::chooseSize);

    addText(
        2,
        "グラフ用紙の以下の値を、定規などで測って入力してください。余白は０．１ミリまで入力するとより正確になります。");
    preview_ = new PaperPreview(pageWidget(2));
    pageColumn(2)->addWidget(preview_, 0, Qt::AlignHCenter);
    pageColumn(2)->addStretch(1);
    const char* labels[] = {"上余白(mm)",       "左余白(mm)", "縦主目盛り数(本)",
                            "横主目盛り数(本)", "右余白(mm)", "下余白(mm)"};
    // labels[i] and boxes[i] follow the order of kPreviewInputs, so the third entry fills tate_.
    QLineEdit** boxes[] = {&top_, &left_, &tate_, &yoko_, &right_, &bottom_};
    for (std::size_t i = 0; i < kPreviewInputs.size(); ++i)
        *boxes[i] = addMeasureBox(preview_, kPreviewInputs[i], labels[i]);
    // The margins keep digits and the point, the line counts digits only.
    for (QLineEdit* margin : {top_, left_, right_, bottom_}) filterBoxText(margin, false);
    // Only the two line counts redraw the sketch while typing.
    for (QLineEdit* count : {yoko_, tate_}) {
        filterBoxText(count, true);
        connect(count, &QLineEdit::textChanged, this, &PaperWizard::redrawPreview);
    }

    addText(3, "「完了」ボタンをクリックすると、新規グラフ用紙の設定を完了します。");
    addText(
        3,
        "今、登録したグラフ用紙を使用するには、　　　　　　　　「ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨｰ」の「用紙選択」から選んでください。  （次回Kelvaro起動時でも選択可能です。）");
    pageColumn(3)->addStretch(1);
}

// The box is positioned in the preview's pixels. Its caption is set at 85% size and then
// adjustSize runs, so its height is known before it is placed just above the box.
QLineEdit* PaperWizard::addMeasureBox(QWidget* parent, const PreviewBoxPlace& place, const QString& label) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(qs(place.objectName));
    box->setGeometry(PaperPreview::pixels(place.left), PaperPreview::pixels(place.top),
                     PaperPreview::pixels(kPreviewInputWidthTwips), PaperPreview::pixels(kPreviewInputHeightTwips));
    auto* caption = new QLabel(label, parent);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    caption->adjustSize();
    caption->move(box->x(), box->y() - caption->height());
    return box;
}

// The boxes are unlocked first. A size with texts fills and locks them. A negative index (no
// selection) locks them but keeps their text. Any other index leaves them editable with their old
// text.
void PaperWizard::chooseSize(int index) {
    for (QLineEdit* box : {width_, height_}) setSizeBoxEditable(box, true);
    if (const std::optional<SizeBoxTexts> texts = sizeBoxTexts(index)) {
        width_->setText(qs(texts->width));
        height_->setText(qs(texts->height));
        for (QLineEdit* box : {width_, height_}) setSizeBoxEditable(box, false);
    } else if (index < 0) {
        for (QLineEdit* box : {width_, height_}) setSizeBoxEditable(box, false);
    }
}

void PaperWizard::redrawPreview() {
    // The kind index and the raw text of both counts go to previewRuling as typed.
    preview_->setRuling(previewRuling(kind_->currentIndex(), utf8(tate_->text()), utf8(yoko_->text())));
}

// Collects the raw texts. They are checked only by goNext.
PaperWizardEntries PaperWizard::entries() const {
    PaperWizardEntries e;
    e.name = utf8(name_->text());
    e.width = utf8(width_->text());
    e.height = utf8(height_->text());
    e.kind = kind_->currentIndex();
    e.topMargin = utf8(top_->text());
    e.leftMargin = utf8(left_->text());
    e.rightMargin = utf8(right_->text());
    e.bottomMargin = utf8(bottom_->text());
    e.horizontalLines = utf8(yoko_->text());
    e.verticalLines = utf8(tate_->text());
    return e;
}

// Page 0 moves on without a check. Pages 1 and 2 stay put and show a warning when their check
// fails. The last page appends the record, shows every message the append returns, and closes only
// when the record was written, after telling paperAdded if it is set.
void PaperWizard::goNext() {
    switch (page()) {
    case 0:
        showPage(1);
        name_->setFocus();
        break;
    case 1:
        if (const std::optional<UserMessage> warning = checkPaperName(entries())) {
            dialogs_.showMessage(this, *warning);
            name_->setFocus();
            break;
        }
        showPage(2);
        top_->setFocus();
        break;
    case 2:
        if (const std::optional<UserMessage> warning = checkPaperMeasures(entries())) {
            dialogs_.showMessage(this, *warning);
            break;
        }
        showPage(3);
        break;
    default: {
        const PaperRecord record = paperRecordFromEntries(entries());
        const PaperAppendResult result = appendPaperRecord(utf8(cataloguePath_), record);
        for (const UserMessage& message : result.messages) dialogs_.showMessage(this, message);
        if (!result.written) break;
        if (paperAdded) paperAdded(record);
        closeWizard();
        break;
    }
    }
}

}  // namespace kelvaro
