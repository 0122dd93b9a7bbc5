// The printer calibration wizard's window.
#include "app/printer_wizard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QPushButton>

#include "app/calibration_print.h"
#include "app/dialog_service.h"
#include "app/numeric_box_filter.h"
#include "output/qt/queue_printing.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

namespace {

QString qs(std::string_view text) { return qtString(text); }

constexpr const char* kTestPrintTitle = "テスト印刷";

}  // namespace

PrinterWizard::PrinterWizard(DialogService& dialogs, SettingsFile settings, QWidget* parent)
    : WizardFrame(dialogs, "frmPW", "cmdBack", parent), settings_(std::move(settings)) {
    setObjectName("Form5");
    buildPages();
    showPage(0);
    // The window is fixed in size, at least 640 by 440 pixels, or larger when the pages' size hint
    // asks for more.
    setFixedSize(sizeHint().expandedTo(QSize(640, 440)));
}

QString PrinterWizard::captionFor(int page) const { return qs(calibrationCaption(page)); }

void PrinterWizard::buildPages() {
    addHeading(0, "プリンター詳細設定ウィザード");
    addText(
        0,
        "このウィザードはプリンターの機種の違いを吸収するためのウィザードです。"
        "グラフ用紙に印刷する際、グラフ用紙の罫線と印刷するグラフが正確に一致しない場合、このウィザードを用いてプリンターの設定を行ってください。");
    addText(
        0,
        "なお、このウィザードでは、プリンターにテスト用の図形を印字させますので、新しい用紙を用意しプリンターの電源を入れておいてください。");
    addText(0, "継続する場合は「次へ」ボタンをクリックしてください。");
    pageColumn(0)->addStretch(1);
    QLabel* aside = addText(
        0,
        "本来このようなプリンターの機種の違いで設定を変更しなければならないのは良くないことです。今後バージョンアップでこれらを変更していくつもりです。");
    QFont small = aside->font();
    // Only this closing note on page 0 is set in the smaller type.
    small.setPointSizeF(8.25);
    aside->setFont(small);

    QLabel* prepare = addText(1, "お手数ですが、はじめにプリンターの電源を入れ、A4用紙を２枚セットしてください。");
    prepare->setStyleSheet("color: red;");
    addText(1, "準備ができたら下の「テスト印刷開始」ボタンをクリックしてください。");
    auto* testPrintButton = new QPushButton("テスト印刷開始", pageWidget(1));
    testPrintButton->setObjectName("cmdTestPrint");
    pageColumn(1)->addWidget(testPrintButton, 0, Qt::AlignHCenter);
    addText(1, "２枚印刷が終わったら、「次へ」ボタンをクリックして３ページ目に進んでください。");
    pageColumn(1)->addStretch(1);
    connect(testPrintButton, &QPushButton::clicked, this, &PrinterWizard::testPrint);

    addText(2,
            "次に、定規を用意していただき、用紙に印刷された部分をに書かれた部分を計って、以下に入力して下さい。"
            "読みとる際の精度は、1/10ミリ程度を目安でお願いします。");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const char* labels[] = {"①縦 ﾄｯﾌﾟﾏｰｼﾞﾝ", "②縦 ﾚﾌﾄﾏｰｼﾞﾝ", "③横 ﾄｯﾌﾟﾏｰｼﾞﾝ", "④横 ﾚﾌﾄﾏｰｼﾞﾝ"};
    grid->addWidget(new QLabel("１枚目", pageWidget(2)), 0, 0, 1, 2);
    grid->addWidget(new QLabel("２枚目", pageWidget(2)), 3, 0, 1, 2);
    for (int box = 0; box < 4; ++box) {
        auto* edit = new QLineEdit(pageWidget(2));
        edit->setObjectName(QString("txtMargin%1").arg(box));
        edit->setMaximumWidth(80);
        filterBoxText(edit, false);
        margins_[static_cast<std::size_t>(box)] = edit;
        // Row 0 and row 3 hold the sheet labels. Boxes 0 and 1 go to rows 1 and 2 under the first
        // sheet, and boxes 2 and 3 go to rows 4 and 5 under the second.
        const int row = box < 2 ? 1 + box : 2 + box;
        grid->addWidget(new QLabel(labels[box], pageWidget(2)), row, 0);
        grid->addWidget(edit, row, 1);
    }
    grid->setColumnStretch(2, 1);
    pageColumn(2)->addLayout(grid);
    pageColumn(2)->addStretch(1);

    addText(3, "すべての情報が集まりました。");
    addText(
        3,
        "この設定により、メインウィンドウ内の「ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨ-」での、「左ﾏｰｼﾞﾝ」または「上ﾏｰｼﾞﾝ」の数値と同じ長さの余白が印刷時に実現します。");
    addText(
        3,
        "このウィザードを用いても、印刷の際ずれが生じる場合は、テスト印刷を何度かおこない、測定部分の平均値を入力してみてください。"
        "それでも解決しない場合は、作者宛にメールをお送りください。");
    pageColumn(3)->addStretch(1);
}

MarginTexts PrinterWizard::marginTexts() const {
    MarginTexts texts;
    // The texts come in box order, ① to ④, as kept in margins_.
    for (std::size_t box = 0; box < texts.size(); ++box) texts[box] = margins_[box]->text().toStdString();
    return texts;
}

void PrinterWizard::testPrint() {
    // The same cancel flag goes to the CUPS connection and to both work dialogs below.
    std::atomic<bool> cancel{false};
    CupsConnection cups(kSchedulerTimeLimit, &cancel);
    // With no queue callback set, the empty name is passed on.
    const std::string wanted = queue ? queue() : std::string();
    const QPageSize a4(QPageSize::A4);
    QueueChoice choice;
    dialogs_.runWork(this, QStringLiteral("ﾌﾟﾘﾝﾀを確認しています..."), cancel,
                     [&] { choice = chooseQueue(cups, wanted, a4); });
    if (choice.fault == QueueFault::NoPrinter) {
        // Sheets in a file have no unprintable border: measuring them would calibrate nothing.
        dialogs_.showMessage(
            this, UserMessage{kTestPrintTitle,
                              "ﾌﾟﾘﾝﾀが見つかりません。\n"
                              "校正には実際のﾌﾟﾘﾝﾀが必要です。ﾌﾟﾘﾝﾀを接続してから、もう一度ﾃｽﾄ印刷してください。",
                              MessageIcon::Warning});
        return;
    }
    if (choice.fault != QueueFault::None) {
        dialogs_.showMessage(this, queueFaultMessage(kTestPrintTitle, choice.queue, choice.fault, choice.detail));
        return;
    }
    // margins is dereferenced only once both fault checks above have passed.
    const PrintableMarginsMm& m = *choice.margins;
    // QMarginsF takes left, top, right, bottom, so the fields are passed in that order rather than
    // the struct's.
    const std::string pdf = calibrationSheetsForQueue(QMarginsF(m.left, m.top, m.right, m.bottom));
    if (pdf.empty()) {
        dialogs_.showMessage(this,
                             UserMessage{kTestPrintTitle, "テスト印刷を開始できませんでした。", MessageIcon::Warning});
        return;
    }
    // The job ends on the landscape sheet, as the print system has always been told.
    const JobOptions options = jobOptions(a4, true, nullptr);
    QueueFault sent = QueueFault::None;
    dialogs_.runWork(this, qs("ﾌﾟﾘﾝﾀ \"" + choice.queue + "\" にﾃｽﾄ印刷しています..."), cancel,
                     [&] { sent = sendToQueue(cups, choice.queue, pdf, options); });
    if (sent != QueueFault::None) {
        dialogs_.showMessage(this, queueFaultMessage(kTestPrintTitle, choice.queue, sent, cups.detail()));
        return;
    }
    // The queue is recorded only after a successful send, so a failed test print leaves the
    // previous queue for Finish.
    printedQueue_ = choice.queue;
}

bool PrinterWizard::checkMargins() {
    // An empty box stops at once with its message. Any other step asks the range question, and
    // answering No stops; only when every step passes may the wizard go on.
    for (const MarginCheckStep& step : checkMarginTexts(marginTexts())) {
        if (step.kind == MarginCheckStep::Kind::EmptyBox) {
            dialogs_.showMessage(this, emptyMarginMessage());
            return false;
        }
        if (dialogs_.askYesNo(this, marginRangeQuestion()) == DialogAnswer::No) return false;
    }
    return true;
}

void PrinterWizard::goNext() {
    // Page 1 moves on without checking that a test print happened. Page 2 moves on only when the
    // margins pass, and the last page is Finish.
    switch (page()) {
    case 0: showPage(1); break;
    case 1: showPage(2); break;
    case 2:
        if (!checkMargins()) break;
        showPage(3);
        break;
    default:
        // When writing fails, the message names the settings file and the wizard stays open on the
        // last page. Only on success is offsetsSaved told the queue and the window closed.
        if (!writePrinterOffsets(settings_, marginTexts(), printedQueue_)) {
            dialogs_.showMessage(
                this, UserMessage{"プリンター詳細設定ウィザード",
                                  "設定ファイルに書き込めませんでした。\n" + settings_.path(), MessageIcon::Warning});
            break;
        }
        if (offsetsSaved) offsetsSaved(printedQueue_);
        closeWizard();
        break;
    }
}

}  // namespace kelvaro
