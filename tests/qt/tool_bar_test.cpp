// The toolbar of the main window: its buttons and their order, hints and tooltips, the buttons'
// states, and the command each one runs.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "app/tool_bar.h"
#include "scratch_window.h"

using namespace kelvaro;

namespace {

// Records whether the toolbar's open button was enabled while the open dialog was up.
class WatchingDialogs : public ScriptedDialogs {
public:
    using ScriptedDialogs::ScriptedDialogs;
    // Records whether the open button was enabled at the moment the dialog is asked for, then
    // returns the scripted answer.
    QString openFileName(QWidget* parent, const QString& folder, const QString& filters) override {
        if (toolBar) openButtonEnabledDuringDialog = toolBar->button(0)->isEnabled();
        return ScriptedDialogs::openFileName(parent, folder, filters);
    }
    ToolBar* toolBar = nullptr;
    // Starts true, so the later check that the button was disabled fails if the dialog was never
    // asked for.
    bool openButtonEnabledDuringDialog = true;
};

// The tests' tooltip delay: none, so that the box shows at the next turn of the event loop; the
// wait itself is checked with the real delay and with a long one.
constexpr int kTestDelayMs = 0;

// Sends a synthetic enter event at local point (5, 5), so hover handling runs without moving the
// real cursor.
void sendEnter(QWidget* widget) {
    QEnterEvent enter(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

}  // namespace

class ToolBarTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonsStandInTheirOrder();
    void tooltipWaitsForItsDelay();
    void hintAndTooltipTexts_data();
    void hintAndTooltipTexts();
    void pressHidesTheTooltipUntilTheNextVisit();
    void documentButtonsAppearAfterARead();
    void buttonsRunTheirCommands_data();
    void buttonsRunTheirCommands();
    void propertyButtonClosesThePropertyWindow();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    WatchingDialogs* dialogs_ = nullptr;
    std::unique_ptr<MainWindow> window_;
    ToolBar* bar_ = nullptr;
    QLabel* hint_ = nullptr;
};

// Qt Test runs init before each test function, so every test gets a new folder, an empty script
// and its own scratch window.
void ToolBarTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    auto dialogs = std::make_unique<WatchingDialogs>(script_);
    dialogs_ = dialogs.get();
    // The window takes ownership of the dialogs, and dialogs_ stays a non-owning pointer valid
    // while window_ lives.
    window_ = showScratchWindow(*dir_, script_, std::move(dialogs));
    QVERIFY(window_);
    bar_ = window_->findChild<ToolBar*>("toolBar");
    hint_ = window_->findChild<QLabel*>("lblToolTipHint");
    QVERIFY(bar_ && hint_);
    dialogs_->toolBar = bar_;
    // The real delay is checked before it is replaced with 0 for the remaining tests.
    QCOMPARE(bar_->tooltipDelayMs(), ToolBar::kTooltipDelayMs);
    bar_->setTooltipDelayMs(kTestDelayMs);
}

// Clearing the modified flag lets the window close without a save prompt. The window is destroyed
// before the temporary folder it was opened in.
void ToolBarTest::cleanup() {
    window_->workspace().document.state.modified = false;
    window_.reset();
    dir_.reset();
}

void ToolBarTest::buttonsStandInTheirOrder() {
    // Left to right, with separators after save, paste and printer setup.
    const QList<int> order = {9, 0, 1, 2, -1, 7, 3, -1, 4, 5, -1, 6, 10, -1};
    const QList<QAction*> actions = bar_->actions();
    QCOMPARE(actions.size(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        if (order[i] < 0) {
            QVERIFY(actions[i]->isSeparator());
        } else {
            QCOMPARE(bar_->widgetForAction(actions[i])->objectName(), QString("picButton%1").arg(order[i]));
        }
    }
    for (int index = 0; index < ToolBar::kButtons; ++index) {
        QToolButton* button = bar_->button(index);
        QVERIFY(button->autoRaise());
        // Every button needs an icon at both 16 and 24 px.
        QVERIFY2(!button->icon().pixmap(16, 16).isNull() && !button->icon().pixmap(24, 24).isNull(),
                 qPrintable(button->objectName()));
    }
    // Button 8 sits on the property window's title.
    QVERIFY(window_->findChild<QWidget*>("Label3")->isAncestorOf(bar_->button(ToolBar::kPropertyButton)));
}

// With a 60 s delay the box is still hidden after 50 ms. Even with delay 0 it stays hidden right
// after the enter event and only shows on a later turn of the event loop.
void ToolBarTest::tooltipWaitsForItsDelay() {
    QCOMPARE(ToolBar::kTooltipDelayMs, 800);
    QLabel* tooltip = bar_->tooltipBox();
    bar_->setTooltipDelayMs(60 * 1000);
    sendEnter(bar_->button(0));
    QTest::qWait(50);
    QVERIFY(tooltip->isHidden());  // not before the delay
    sendLeave(bar_->button(0));
    bar_->setTooltipDelayMs(kTestDelayMs);
    sendEnter(bar_->button(0));
    QVERIFY(tooltip->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->isVisible(), 5000);
    sendLeave(bar_->button(0));
}

void ToolBarTest::hintAndTooltipTexts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hint");
    QTest::newRow("9 new") << 9 << "新規作成" << true;
    QTest::newRow("0 open") << 0 << "新しくファイルを開く" << true;
    QTest::newRow("1 add") << 1 << "追加してファイルを開く" << true;
    QTest::newRow("2 save as") << 2 << "データの保存" << true;
    QTest::newRow("7 copy image") << 7 << "画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ" << true;
    QTest::newRow("3 paste data") << 3 << "クリップボードからデータの張り付け" << true;
    QTest::newRow("4 print") << 4 << "印刷開始" << true;
    QTest::newRow("5 printer setup") << 5 << "印刷設定" << true;
    QTest::newRow("6 draw") << 6 << "(再)描画" << true;
    QTest::newRow("10 data list") << 10 << "データの表示" << true;
    QTest::newRow("8 property window") << 8 << "ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨｰを閉じる" << false;
}

// Buttons marked hint also write their text into the hint label on enter and clear it on leave.
// The property button leaves the label's text alone.
void ToolBarTest::hintAndTooltipTexts() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, hint);
    QLabel* tooltip = bar_->tooltipBox();
    QCOMPARE(tooltip->objectName(), QString("txtmnuToolTip"));
    hint_->setText("before");
    sendEnter(bar_->button(index));
    QCOMPARE(hint_->text(), hint ? text : QString("before"));
    QVERIFY(tooltip->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->isVisible(), 5000);
    QCOMPARE(tooltip->text(), text);
    // Below the button, a little right of its left edge.
    const QPoint buttonCorner = bar_->button(index)->mapToGlobal(QPoint(0, 0));
    // The box must start strictly inside the button's horizontal span and below its top edge.
    QVERIFY(tooltip->x() > buttonCorner.x() && tooltip->x() < buttonCorner.x() + bar_->button(index)->width());
    QVERIFY(tooltip->y() > buttonCorner.y());
    sendLeave(bar_->button(index));
    QVERIFY(tooltip->isHidden());
    QCOMPARE(hint_->text(), hint ? QString() : QString("before"));
}

// A press hides the box. A new enter while still on the button brings no box back. Only a leave
// followed by an enter shows it again.
void ToolBarTest::pressHidesTheTooltipUntilTheNextVisit() {
    QToolButton* paste = bar_->button(3);
    QLabel* tooltip = bar_->tooltipBox();
    sendEnter(paste);
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->isVisible(), 5000);
    QCOMPARE(tooltip->text(), QString("クリップボードからデータの張り付け"));
    QTest::mousePress(paste, Qt::LeftButton);
    QVERIFY(tooltip->isHidden());
    QTest::mouseRelease(paste, Qt::LeftButton);
    sendEnter(paste);  // still on the button: no new tooltip
    QTest::qWait(20);
    QVERIFY(tooltip->isHidden());
    sendLeave(paste);
    sendEnter(paste);
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->isVisible(), 5000);
    sendLeave(paste);
}

// Before any read, the add, save, print and copy-image buttons (1, 2, 4, 7) are hidden. Reading
// the two-row file gives lastRow 1. The open button is disabled while its dialog is up and enabled
// again afterwards. The four buttons reappear only after a deferred relayout, hence QTRY_VERIFY.
void ToolBarTest::documentButtonsAppearAfterARead() {
    const auto shown = [this](int index) { return bar_->button(index)->isVisible(); };
    for (int index : {1, 2, 4, 7}) QVERIFY2(!shown(index), qPrintable(QString::number(index)));
    for (int index : {0, 3, 5, 6, 9, 10}) QVERIFY2(shown(index), qPrintable(QString::number(index)));
    QFile data(dir_->filePath("small.csv"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("1,2\r\n2,4\r\n");
    data.close();
    script_.openAnswers.push_back(data.fileName());
    bar_->button(0)->click();
    QVERIFY(!dialogs_->openButtonEnabledDuringDialog);
    QVERIFY(bar_->button(0)->isEnabled());
    QCOMPARE(window_->workspace().document.table.lastRow, 1);
    // The bar lays itself out again for the four buttons.
    QTRY_VERIFY(shown(1) && shown(2) && shown(4) && shown(7));
    window_->findChild<QAction*>("mnuNew")->trigger();
    script_.questionAnswers.push_back(DialogAnswer::No);
}

void ToolBarTest::buttonsRunTheirCommands_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("command");
    QTest::newRow("9") << 9 << "mnuNew";
    QTest::newRow("0") << 0 << "mnuOpen";
    QTest::newRow("1") << 1 << "mnuAdd";
    QTest::newRow("2") << 2 << "mnuSaveAs";
    QTest::newRow("7") << 7 << "mnuMetaPaste";
    QTest::newRow("3") << 3 << "mnuClipPaste";
    QTest::newRow("4") << 4 << "mnuPrint";
    QTest::newRow("5") << 5 << "mnuPrinterset";
    QTest::newRow("6") << 6 << "mnuDraw";
    QTest::newRow("10") << 10 << "mnuDataVisible";
    QTest::newRow("8") << 8 << "mnuPropertyShow";
}

// The action is enabled and the button forced visible, so buttons hidden before a read can be
// clicked too. The spy must count exactly one trigger per click.
void ToolBarTest::buttonsRunTheirCommands() {
    QFETCH(int, index);
    QFETCH(QString, command);
    auto* action = window_->findChild<QAction*>(command);
    QVERIFY(action);
    action->setEnabled(true);
    bar_->setButtonVisible(index, true);
    QSignalSpy triggered(action, &QAction::triggered);
    QTest::mouseClick(bar_->button(index), Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
}

// The property button hides the pane and unchecks the menu item. Triggering the menu item shows
// both the pane and the button again.
void ToolBarTest::propertyButtonClosesThePropertyWindow() {
    QWidget* pane = window_->findChild<QWidget*>("propertyPane");
    QAction* menu = window_->findChild<QAction*>("mnuPropertyShow");
    QTest::mouseClick(bar_->button(ToolBar::kPropertyButton), Qt::LeftButton);
    QVERIFY(!pane->isVisible());
    QVERIFY(!menu->isChecked());
    menu->trigger();
    QVERIFY(pane->isVisible());
    QVERIFY(bar_->button(ToolBar::kPropertyButton)->isVisible());
}

QTEST_MAIN(ToolBarTest)
#include "tool_bar_test.moc"
