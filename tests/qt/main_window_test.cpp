// The main window driven as a user drives it: menus, sheet editors, style lists, zoom, prompts.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "app/main_window.h"
#include "app/path_text.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "scripted_dialogs.h"
#include "window_test_support.h"

using namespace kelvaro;

namespace {

// Three columns of six rows: X 1..6, two series.
const char kSmallCsv[] = "1,2,5\r\n2,4,4\r\n3,6,3\r\n4,8,2\r\n5,10,1\r\n6,12,7\r\n";

// Any pixel other than pure white counts as ink. An image with no pixels has none.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        }
    }
    return false;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function: a new scratch folder, a cleared dialog script and a new
    // window, so answers queued by one test never reach the next.
    void init();
    void cleanup();

    void startsEmptyWithDocumentCommandsDisabled();
    void menuBarCaptions_data();
    void menuBarCaptions();
    void menuKeysPassOverTheDrawCommand();
    void openShowsDefaultsAndDrawing();
    void logarithmicAxisSetsLimitsToAuto();
    void marginEntryMovesTheFrame();
    void rejectedMarkerSizeKeepsTheEditorOpen();
    void zoomToHalfAndBack();
    void typedZoomIsClampedOnEnter_data();
    void typedZoomIsClampedOnEnter();
    void xSwapMovesTheXRole();
    void bulkColourChangesEverySeries();
    void savePromptAnswers_data();
    void savePromptAnswers();
    void saveAsAppendsCsvAndAsksBeforeReplacing();
    void clipboardImportReplacesTheDocument();
    void rangeErrorShowsMessageAndWhiteCanvas();
    void unsupportedFileShowsMessage();
    void closeIsCancelledByThePrompt();
    void unsavedDataIsAskedForAgainAtExit_data();
    void unsavedDataIsAskedForAgainAtExit();
    void fitButtonShowsTheFunction();
    void rightClickPopsUpTheBulkMenu();
    void newDocumentShowsTheListAndForgetsTheName();
    void overwriteSaveWritesTheOpenFile();
    void overwriteSaveOfAFileReadInPartAsksFirst_data();
    void pathsKeepTheirBytes_data();
    void pathsKeepTheirBytes();
    void dialogStartsWhereQtCanShow_data();
    void dialogStartsWhereQtCanShow();
    void overwriteSaveOfAFileReadInPartAsksFirst();
    void addDataAppendsColumns();
    void paperListHoldsTheCatalogueAndOrientationTurnsTheCanvas();
    void settingsFileIsReadAtStart();
    void keysOnTheSheetOpenTheEditor();
    void lettersLeaveTheCurrentCell();
    void leavingTheEditorCommitsOrDrops();
    void drawKeepsATextEntryOpen();
    void viewsAndPropertyWindowSwitch();
    void splittersStayWithinTheirLimits();
    void sheetValuesStayClearOfTheScrollBar_data();
    void sheetValuesStayClearOfTheScrollBar();
    void fileGivenAtStartOpensWithoutPrompt();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    void openFile(const QString& path);
    QAction* action(const char* name) const;
    void clickSheetCell(int row, int column);
    void typeIntoSheet(int row, const QString& text);
    void chooseInList(QComboBox* list, int index);
    void clickStyleCell(int row, int column, Qt::MouseButton button = Qt::LeftButton);
    void dragHandle(QSplitter* splitter, const QPoint& by);

    // The scratch folder outlives the window: cleanup resets the window first and the folder after
    // it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Tests keep pushing answers into this script after the window is built, and the window's
    // dialogs consume them, so the same object is reassigned in init rather than replaced.
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
    // Non-owning pointers into the window, found by object name in init. They become invalid once
    // window_ is reset.
    PropertySheet* sheet_ = nullptr;
    StyleGrid* styles_ = nullptr;
};

void MainWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    window_ = testing::scriptedWindow(script_, *dir_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    sheet_ = window_->findChild<PropertySheet*>("GraphProperty");
    styles_ = window_->findChild<StyleGrid*>("GraphData");
    QVERIFY(sheet_ && styles_);
}

void MainWindowTest::cleanup() {
    // The modified flag is cleared first, so that destroying the window raises no save prompt that
    // has no queued answer.
    window_->workspace().document.state.modified = false;
    window_.reset();
    dir_.reset();
}

QString MainWindowTest::writeFile(const QString& name, const QByteArray& bytes) {
    return testing::writeScratchFile(*dir_, name, bytes);
}

QAction* MainWindowTest::action(const char* name) const { return window_->findChild<QAction*>(name); }

void MainWindowTest::openFile(const QString& path) {
    // The answer must be queued before the trigger, because the scripted open dialog takes its
    // answers in order when it runs.
    script_.openAnswers.push_back(path);
    action("mnuOpen")->trigger();
}

void MainWindowTest::clickSheetCell(int row, int column) { testing::clickSheetCell(sheet_, row, column); }

void MainWindowTest::typeIntoSheet(int row, const QString& text) {
    // Column 1 is the value column, where a click opens the text editor. selectAll makes the typed
    // text replace the old value, and Return commits it.
    clickSheetCell(row, 1);
    QLineEdit* editor = sheet_->textEditor();
    QVERIFY(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void MainWindowTest::chooseInList(QComboBox* list, int index) {
    QVERIFY(list->isVisible());
    // setCurrentIndex does not emit activated, so the test emits it, as a user's choice would. The
    // visibility check first ensures the list is the open editor.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void MainWindowTest::clickStyleCell(int row, int column, Qt::MouseButton button) {
    testing::clickStyleCell(styles_, row, column, button);
}

void MainWindowTest::startsEmptyWithDocumentCommandsDisabled() {
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32  Version 2.02"));
    QCOMPARE(window_->objectName(), QString("Form1"));
    // With no document loaded, every command that needs data starts disabled.
    for (const char* name : {"mnuAdd", "mnuSave", "mnuSaveAs", "mnuPrint", "mnuMetaSave", "mnuMetaPaste", "mnuCut",
                             "mnuCopy", "mnuPaste", "mnuDataEdit", "mnuInsertRow", "mnuDelete"}) {
        QVERIFY2(!action(name)->isEnabled(), name);
    }
    QVERIFY(action("mnuGraphVisible")->isChecked());
    QVERIFY(action("mnuPropertyShow")->isChecked());
    QCOMPARE(action("mnuOpen")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(action("mnuClipPaste")->shortcut(), QKeySequence("Ctrl+V"));
    QCOMPARE(sheet_->caption(15), QString("ﾏｰｶｰｻｲｽﾞ(%)"));
    QCOMPARE(styles_->headerText(0), QString("Ｄａｔａ"));
    QCOMPARE(sheet_->listEditor(SheetEditor::PaperList)->itemText(2), QString("A4 210ｘ297mm"));
    // An A4 portrait canvas at 100 %: 11907 x 16839.9 twips.
    PaperCanvas* canvas = window_->findChild<PaperCanvas*>("Zoduz");
    // 11907 / 15 = 793.8 rounds to 794 pixels, and 16839.9 / 15 = 1122.7 rounds to 1123.
    QCOMPARE(canvas->width(), 794);
    QCOMPARE(canvas->height(), 1123);
    QCOMPARE(window_->findChild<QComboBox*>("cboGbai")->currentText(), QString("100"));
}

void MainWindowTest::menuBarCaptions_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");  // "-" for a separator
    QTest::newRow("file")
        << "mnuFile"
        << QStringList{"新規作成(&N)",         "-", "新しくデータを開く(&O)", "データの追加(&A)", "-", "上書き保存(&S)",
                       "名前を付けて保存(&A)", "-", "ﾌﾟﾘﾝﾀの設定(&U)",        "印刷(&P)",         "-", "終了(&X)"};
    QTest::newRow("edit") << "mnuEdit"
                          << QStringList{"ﾃﾞｰﾀの編集",
                                         "ﾃﾞｰﾀ編集時のｵｰﾄﾌｨﾙ(&F)",
                                         "-",
                                         "描画ｽﾀｲﾙの一括変換(&A)",
                                         "-",
                                         "ﾀｲﾄﾙ表示位置をﾃﾞﾌｫﾙﾄにする。",
                                         "-",
                                         "切り取り(&T)",
                                         "コピー(&C)",
                                         "貼り付け(&P)",
                                         "削除(&D)",
                                         "行の挿入(&A)",
                                         "-",
                                         "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀの張り付け(&P)",
                                         "-",
                                         "画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー(&G)",
                                         "画像をﾌｧｲﾙに保存(&S)",
                                         "-",
                                         "ﾃﾞｰﾀ編集後も書式を保持",
                                         "変更時に自動描画"};
    QTest::newRow("view") << "mnuView" << QStringList{"ｸﾞﾗﾌの表示(&G)",     "-", "ﾃﾞｰﾀの一覧表示(&D)",  "-",
                                                      "ﾌﾟﾛﾊﾟﾃｨｰｳｨﾝﾄﾞｳ(&P)", "-", "ﾃﾞｰﾀﾌｧｲﾙの更新を監視"};
    QTest::newRow("tools") << "mnuTool"
                           << QStringList{"数式→データコンバータ", "-", "ｸﾞﾗﾌ用紙ｶｽﾀﾏｲｽﾞｳｨｻﾞｰﾄﾞ(&G)",
                                          "ﾌﾟﾘﾝﾀｰ詳細設定ｳｨｻﾞｰﾄﾞ(&P)"};
    QTest::newRow("help") << "mnuHelp" << QStringList{"ﾍﾙﾌﾟの表示", "ﾊﾞｰｼﾞｮﾝ情報(&A)"};
    QTest::newRow("auto fill") << "mnuAutoFill" << QStringList{"なし(&N)", "下方向(&D)", "右方向(&R)"};
    QTest::newRow("bulk") << "mnuDrawStyle"
                          << QStringList{"すべての軸(&A)",         "すべてのマーカー(&M)", "すべての線スタイル(&S)",
                                         "すべての線パターン(&P)", "すべてのカラー(&C)",   "すべての線幅(&W)"};
}

void MainWindowTest::menuBarCaptions() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    auto* found = window_->findChild<QMenu*>(menu);
    QVERIFY(found);
    QStringList captions;
    // Separators are written as "-" so that the expected list can show where they fall.
    for (QAction* a : found->actions()) captions << (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(captions, items);
    QStringList titles;
    for (QAction* a : window_->menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "描画(&D)", "ツール(&T)", "ﾍﾙﾌﾟ(&H)"}));
    QCOMPARE(action("mnuDraw")->text(), QString("描画(&D)"));
    QVERIFY(action("mnuConverter")->isEnabled());  // the formula converter
    QCOMPARE(QString(action("mnuAutoFillItem")->isChecked() ? "checked" : ""), QString("checked"));  // none, at 0
}

void MainWindowTest::menuKeysPassOverTheDrawCommand() {
    // From the View menu, Right goes on to Tools past "描画(&D)", and Left comes back; Right on
    // the last menu wraps to the first.
    window_->activateWindow();
    QMenuBar* bar = window_->menuBar();
    auto* view = window_->findChild<QMenu*>("mnuView");
    auto* tools = window_->findChild<QMenu*>("mnuTool");
    auto* help = window_->findChild<QMenu*>("mnuHelp");
    auto* file = window_->findChild<QMenu*>("mnuFile");
    // Making the menu bar's action active opens the View menu. The popup appears asynchronously,
    // hence QTRY_VERIFY.
    bar->setActiveAction(view->menuAction());
    QTRY_VERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Right);
    QTRY_VERIFY(tools->isVisible());
    QCOMPARE(bar->activeAction(), tools->menuAction());
    QTest::keyClick(tools, Qt::Key_Left);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(bar->activeAction(), view->menuAction());
    bar->setActiveAction(help->menuAction());
    QTRY_VERIFY(help->isVisible());
    QTest::keyClick(help, Qt::Key_Right);
    QTRY_VERIFY(file->isVisible());
    // The wrapped-to File menu is closed so that no popup stays open for cleanup.
    file->close();
}

void MainWindowTest::openShowsDefaultsAndDrawing() {
    const QString path = writeFile("small.csv", kSmallCsv);
    openFile(path);
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [small.csv]"));
    // An open that succeeds shows no message.
    QVERIFY(script_.shown.empty());
    // Row 1 is the X series, named after the file with its column index. It has no marker, so
    // column 2 is empty.
    QCOMPARE(styles_->cellText(1, 0), QString("small.csv_ 0"));
    QCOMPARE(styles_->cellText(1, 1), QString("Ｘ軸"));
    QCOMPARE(styles_->cellText(1, 2), QString());
    const QStringList series2 = {"small.csv_ 1", "Ｙ１軸", "〇 円", "折れ線", "実線", "黒", "細"};
    const QStringList series3 = {"small.csv_ 2", "Ｙ１軸", "□ 四角", "折れ線", "実線", "青", "細"};
    for (int column = 0; column < 7; ++column) {
        QCOMPARE(styles_->cellText(2, column), series2[column]);
        QCOMPARE(styles_->cellText(3, column), series3[column]);
    }
    // The sheet rows read here show the defaults an open sets: row 1 the X axis kind, row 7 a
    // limit left at Auto, row 13 the grid choice, and row 16 the A4 paper.
    QCOMPARE(sheet_->value(1), QString("線形目盛り"));
    QCOMPARE(sheet_->value(7), QString("Auto"));
    QCOMPARE(sheet_->value(13), QString("ｸﾞﾘｯﾄﾞ表示(両軸)"));
    QCOMPARE(sheet_->value(16), QString("A4 210ｘ297mm"));
    // Printer offsets are 3 mm without a settings file.
    QCOMPARE(sheet_->value(18), QString("24.16"));
    QCOMPARE(sheet_->value(20), QString("74.07"));
    QVERIFY(action("mnuSaveAs")->isEnabled());
    PaperCanvas* canvas = window_->findChild<PaperCanvas*>("Zoduz");
    QVERIFY(canvas->hasPicture());
    QVERIFY(hasInk(canvas->renderedImage()));
    // The folder of the opened file is remembered in the settings, with a trailing slash.
    QCOMPARE(window_->settingsFile().readSettingText("File", "OpenDir", ""), (dir_->path() + "/").toStdString());
}

void MainWindowTest::logarithmicAxisSetsLimitsToAuto() {
    openFile(writeFile("log.csv", kSmallCsv));
    // Rows 7 and 8 are given numbers first, so that the reset to Auto caused by the logarithmic
    // choice can be seen.
    typeIntoSheet(7, "2");
    typeIntoSheet(8, "5");
    QCOMPARE(sheet_->value(7), QString("2"));
    clickSheetCell(1, 1);
    QCOMPARE(window_->findChild<QLabel*>("lblQ")->text(), QString("Ｘ軸(横軸)の種類を選択します。"));
    // Item 1 of the axis kind list is the logarithmic scale. Choosing it puts both limits back to
    // Auto and sets xLog.
    chooseInList(sheet_->listEditor(SheetEditor::AxisKindList), 1);
    QCOMPARE(sheet_->value(1), QString("対数目盛り"));
    QCOMPARE(sheet_->value(7), QString("Auto"));
    QCOMPARE(sheet_->value(8), QString("Auto"));
    QCOMPARE(window_->workspace().graph.xLog, true);
    // The sheet keeps the focus, its current cell on row 1's caption.
    QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(sheet_));
    QCOMPARE(sheet_->currentRow(), 1);
    QCOMPARE(sheet_->currentColumn(), 0);
}

void MainWindowTest::marginEntryMovesTheFrame() {
    openFile(writeFile("margin.csv", kSmallCsv));
    const QImage before = window_->findChild<PaperCanvas*>("Zoduz")->renderedImage();
    typeIntoSheet(18, "30");
    QCOMPARE(sheet_->value(18), QString("30"));
    // (30 - 3 mm offset) x 56.7 twips.
    QCOMPARE(window_->workspace().graph.frameLeft, 1531);
    QCOMPARE(window_->workspace().graph.frameRight, 1531 + 4200);
    QVERIFY(!sheet_->textEditor()->isVisible());
    const QImage after = window_->findChild<PaperCanvas*>("Zoduz")->renderedImage();
    QVERIFY(hasInk(after));
    // The redrawn picture must differ from the one taken before the margin changed.
    QVERIFY(before != after);
}

void MainWindowTest::rejectedMarkerSizeKeepsTheEditorOpen() {
    openFile(writeFile("marker.csv", kSmallCsv));
    typeIntoSheet(15, "10.5");
    // A size of 10.5 is refused: the editor stays open with the typed text, and the stored value
    // stays 2.
    QVERIFY(sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->textEditor()->text(), QString("10.5"));
    QCOMPARE(sheet_->value(15), QString("2"));
    // Escape abandons the refused entry, which closes the editor and leaves the value unchanged.
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Escape);
    QVERIFY(!sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->value(15), QString("2"));
}

void MainWindowTest::zoomToHalfAndBack() {
    openFile(writeFile("zoom.csv", kSmallCsv));
    auto* zoom = window_->findChild<QComboBox*>("cboGbai");
    PaperCanvas* canvas = window_->findChild<PaperCanvas*>("Zoduz");
    zoom->setCurrentIndex(2);
    // Item 2 is 50 %. At this zoom the frame's left margin halves from 1200 to 600 twips, and the
    // width 11907 x 0.5 = 5953.5 twips gives 397 pixels.
    emit zoom->activated(2);
    QCOMPARE(window_->workspace().graph.zoom, 0.5f);
    QCOMPARE(window_->workspace().graph.frameLeft, 600);
    QCOMPARE(window_->workspace().graph.frameBottom, 1445);
    QCOMPARE(canvas->width(), 397);  // 5953.5 twips
    QVERIFY(canvas->hasPicture());
    zoom->setCurrentIndex(0);
    // Item 0 restores 100 %, and with it the full frame and canvas width.
    emit zoom->activated(0);
    QCOMPARE(window_->workspace().graph.zoom, 1.0f);
    QCOMPARE(window_->workspace().graph.frameLeft, 1200);
    QCOMPARE(canvas->width(), 794);
    QVERIFY(canvas->hasPicture());
}

void MainWindowTest::typedZoomIsClampedOnEnter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("zoom");
    // A typed value below 10, or text that is no number, becomes 10. A value above 100 becomes
    // 100. A value between them is kept even if the list has no such item.
    QTest::newRow("below 10") << "5"
                              << "10" << 0.1f;
    QTest::newRow("above 100") << "250"
                               << "100" << 1.0f;
    QTest::newRow("no number") << "abc"
                               << "10" << 0.1f;
    QTest::newRow("not an item") << "30"
                                 << "30" << 0.3f;
    QTest::newRow("an item") << "50"
                             << "50" << 0.5f;
}

void MainWindowTest::typedZoomIsClampedOnEnter() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(float, zoom);
    auto* list = window_->findChild<QComboBox*>("cboGbai");
    // Keys go to the list, which has the focus while its text is edited.
    list->setFocus();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, typed);
    // Return is what applies the typed text. The zoom stored in the workspace is the shown
    // percentage divided by 100.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->currentText(), text);
    QCOMPARE(window_->workspace().graph.zoom, zoom);
}

void MainWindowTest::xSwapMovesTheXRole() {
    openFile(writeFile("swap.csv", kSmallCsv));
    // A click on row 1's axis cell opens the axis list. Item 2 is Y2, which moves the X role to
    // row 2.
    clickStyleCell(1, 1);
    QComboBox* axisList = styles_->findChild<QComboBox*>("cboJiku");
    chooseInList(axisList, 2);
    QCOMPARE(styles_->cellText(1, 1), QString("Ｙ２軸"));
    // Row 1 takes over row 2's former styles, and row 2, now the X series, shows none.
    QCOMPARE(styles_->cellText(1, 2), QString("〇 円"));  // row 2's former styles
    QCOMPARE(styles_->cellText(2, 1), QString("Ｘ軸"));
    QCOMPARE(styles_->cellText(2, 2), QString());
    QCOMPARE(window_->workspace().document.records[2].axis, SeriesAxis::X);
    QCOMPARE(window_->workspace().document.records[1].axis, SeriesAxis::Y2);
    // After the choice, the focus comes back to the style grid.
    QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(styles_));
}

void MainWindowTest::bulkColourChangesEverySeries() {
    openFile(writeFile("bulk.csv", kSmallCsv));
    QList<QAction*> colours;
    // Seven actions share one object name, and findChildren returns them in menu order. Item 4 is
    // the colour stored as code 4.
    for (QAction* a : window_->findChildren<QAction*>("mnuAllColor")) colours.append(a);
    QCOMPARE(colours.size(), 7);
    QCOMPARE(colours[4]->text(), QString("赤"));
    colours[4]->trigger();
    QCOMPARE(styles_->cellText(2, 5), QString("赤"));
    QCOMPARE(styles_->cellText(3, 5), QString("赤"));
    // The X series on row 1 has no colour, so the bulk change passes over it and it keeps code 0.
    QCOMPARE(styles_->cellText(1, 5), QString());
    QCOMPARE(window_->workspace().document.records[3].color, std::int16_t(4));
    QCOMPARE(window_->workspace().document.records[1].color, std::int16_t(0));
    // The menu's "黄色" is not the list's "黄": the opened list shows the cell's text all the same.
    colours[6]->trigger();
    clickStyleCell(2, 5);
    auto* colourList = styles_->findChild<QComboBox*>("cboColor");
    QVERIFY(colourList->isVisible());
    // No list item matches the menu's text, so the list has no current item and shows the cell's
    // text as its placeholder instead.
    QCOMPARE(colourList->currentIndex(), -1);
    QCOMPARE(colourList->placeholderText(), QString("黄色"));
}

void MainWindowTest::savePromptAnswers_data() {
    QTest::addColumn<QList<int>>("answers");  // DialogAnswer values
    QTest::addColumn<bool>("saveDialogCancelled");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("saved");
    // Each row gives the answer to the save question. The row where the save dialog is cancelled
    // queues no save answer, and then neither the save nor the open happens.
    QTest::newRow("yes saves then opens") << QList<int>{int(DialogAnswer::Yes)} << false << true << true;
    QTest::newRow("no opens without saving") << QList<int>{int(DialogAnswer::No)} << false << true << false;
    QTest::newRow("cancel does nothing") << QList<int>{int(DialogAnswer::Cancel)} << false << false << false;
    QTest::newRow("yes then cancelled dialog does nothing")
        << QList<int>{int(DialogAnswer::Yes)} << true << false << false;
}

void MainWindowTest::savePromptAnswers() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, saveDialogCancelled);
    QFETCH(bool, opened);
    QFETCH(bool, saved);
    openFile(writeFile("first.csv", kSmallCsv));
    // The document is forced to count as modified, so that opening another file asks the save
    // question.
    window_->workspace().document.state.modified = true;
    for (int answer : answers) script_.questionAnswers.push_back(DialogAnswer(answer));
    const QString savePath = dir_->filePath("kept");
    if (!saveDialogCancelled) script_.saveAnswers.push_back(savePath);
    const QString second = writeFile("second.csv", "7,8\r\n9,10\r\n");
    // The open dialog records the folder it is offered each time it runs. A growth in that list
    // shows whether the second open dialog was shown at all.
    const std::size_t openCallsBefore = script_.openFolders.size();
    openFile(second);
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].title), QString("保存確認"));
    QCOMPARE(QString::fromStdString(script_.asked[0].text), QString("データが変更されています。保存しますか？"));
    QCOMPARE(script_.asked[0].icon, MessageIcon::Question);
    QCOMPARE(script_.openFolders.size() > openCallsBefore, opened);
    QCOMPARE(window_->windowTitle(), opened  ? QString("Kelvaro 32 - [second.csv]")
                                     : saved ? QString("Kelvaro 32 - [kept.csv]")
                                             : QString("Kelvaro 32 - [first.csv]"));
    // Saving under the name "kept" appends ".csv", and the saved bytes equal the first file's,
    // written back in the same form.
    QCOMPARE(QFile::exists(savePath + ".csv"), saved);
    if (saved) {
        QFile file(savePath + ".csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(kSmallCsv));
    }
    // first.csv has three columns (last index 2) and second.csv has two (last index 1), so
    // lastColumn shows which document is loaded.
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(opened ? 1 : 2));
}

void MainWindowTest::saveAsAppendsCsvAndAsksBeforeReplacing() {
    openFile(writeFile("data.csv", kSmallCsv));
    writeFile("out.csv", "old");
    // The first answer, "out", becomes out.csv, which exists. After No, the dialog runs a second
    // time, and "other.txt" becomes other.txt.csv, because ".csv" is appended even to a name that
    // already has an extension.
    script_.saveAnswers = {dir_->filePath("out"), dir_->filePath("other.txt")};
    script_.questionAnswers = {DialogAnswer::No};
    action("mnuSaveAs")->trigger();
    QCOMPARE(script_.saveCalls, 2);
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].text), QString("out.csv は既に存在します。\n上書きしますか？"));
    QVERIFY(QFile::exists(dir_->filePath("other.txt.csv")));
    QFile old(dir_->filePath("out.csv"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [other.txt.csv]"));
}

void MainWindowTest::clipboardImportReplacesTheDocument() {
    // Tab-separated clipboard text of 2 x 2 cells gives last column and last row 1 with value 4 at
    // (1, 1). With no file name, the series are named NoTitle and the title stays the starting
    // one.
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    action("mnuClipPaste")->trigger();
    const Document& document = window_->workspace().document;
    QCOMPARE(document.table.lastColumn, std::int16_t(1));
    QCOMPARE(document.table.lastRow, std::int16_t(1));
    QCOMPARE(document.table.at(1, 1).value, 4.0);
    QCOMPARE(styles_->cellText(2, 0), QString("NoTitle_ 1"));
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32  Version 2.02"));
    QVERIFY(window_->findChild<PaperCanvas*>("Zoduz")->hasPicture());
}

void MainWindowTest::rangeErrorShowsMessageAndWhiteCanvas() {
    openFile(writeFile("range.csv", kSmallCsv));
    // A minimum of 10 above a maximum of 1 makes the draw fail with a warning. The canvas then
    // holds no picture, is fully white, and both side panes stay shown.
    typeIntoSheet(7, "10");
    typeIntoSheet(8, "1");
    action("mnuDraw")->trigger();
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.shown[0].title), QString("設定エラー"));
    QCOMPARE(QString::fromStdString(script_.shown[0].text),
             QString("指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。"));
    QCOMPARE(script_.shown[0].icon, MessageIcon::Warning);
    PaperCanvas* canvas = window_->findChild<PaperCanvas*>("Zoduz");
    QVERIFY(!canvas->hasPicture());
    QVERIFY(!hasInk(canvas->renderedImage()));
    QVERIFY(sheet_->isVisible());
    QVERIFY(styles_->isVisible());
}

void MainWindowTest::unsupportedFileShowsMessage() {
    // A header row of names makes the file unsupported. An information message is shown, and the
    // table stays at lastColumn 0.
    openFile(writeFile("names.csv", "x,y\r\n1,2\r\n"));
    QVERIFY(!script_.shown.empty());
    QCOMPARE(QString::fromStdString(script_.shown[0].title), QString("インフォメーション"));
    QCOMPARE(QString::fromStdString(script_.shown[0].text),
             QString("対応してないファイルフォーマットです。読み込みを中止します。"));
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(0));
}

void MainWindowTest::closeIsCancelledByThePrompt() {
    window_->workspace().document.state.modified = true;
    // With modified data, Cancel makes close() return false and keeps the window. No then lets the
    // exit command close it without saving.
    script_.questionAnswers = {DialogAnswer::Cancel};
    QVERIFY(!window_->close());
    QVERIFY(window_->isVisible());
    script_.questionAnswers = {DialogAnswer::No};
    action("mnuExit")->trigger();
    QVERIFY(!window_->isVisible());
}

void MainWindowTest::unsavedDataIsAskedForAgainAtExit_data() {
    QTest::addColumn<QString>("saveAnswer");  // empty: the save dialog is cancelled
    QTest::newRow("save dialog cancelled") << QString();
    QTest::newRow("save into a missing folder fails") << QString("missing/kept");
}

void MainWindowTest::unsavedDataIsAskedForAgainAtExit() {
    QFETCH(QString, saveAnswer);
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    action("mnuClipPaste")->trigger();
    script_.questionAnswers = {DialogAnswer::Yes};
    // Yes asks for a save. With no queued answer the save dialog is cancelled, while a path inside
    // a missing folder makes the save fail with one message, as counted below.
    if (!saveAnswer.isEmpty()) script_.saveAnswers.push_back(dir_->filePath(saveAnswer));
    action("mnuExit")->trigger();
    QVERIFY(window_->isVisible());
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(script_.shown.size(), std::size_t(saveAnswer.isEmpty() ? 0 : 1));
    // The data is still unsaved: the next exit asks again, and Cancel keeps the window.
    script_.questionAnswers = {DialogAnswer::Cancel};
    action("mnuExit")->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(script_.asked[1].title), QString("保存確認"));
    QVERIFY(window_->isVisible());
    QVERIFY(!window_->close());
}

void MainWindowTest::fitButtonShowsTheFunction() {
    openFile(writeFile("fit.csv", kSmallCsv));
    clickStyleCell(2, 3);
    // Item 4 of the style list is the second-order fit.
    chooseInList(styles_->findChild<QComboBox*>("cboStyle"), 4);  // second-order fit
    QCOMPARE(styles_->cellText(2, 3), QString("２次関数近似"));
    action("mnuDraw")->trigger();
    auto* fitButton = styles_->findChild<QToolButton*>("cmdSameFunc");
    // The fit button is hidden until the row's name cell is clicked, and it shows only for a
    // fitted series.
    QVERIFY(!fitButton->isVisible());
    clickStyleCell(2, 0);
    QVERIFY(fitButton->isVisible());
    QCOMPARE(fitButton->text(), QString("..."));
    // Pressing the button shows the fitted function in an information message whose text ends with
    // the fitted range.
    fitButton->click();
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.shown[0].title), QString("近似関数の表示"));
    QVERIFY(QString::fromStdString(script_.shown[0].text).endsWith(" の範囲で、上記の関数で近似しています。"));
    QCOMPARE(script_.shown[0].icon, MessageIcon::Information);
    clickStyleCell(3, 0);  // a polyline
    QVERIFY(!fitButton->isVisible());
}

void MainWindowTest::rightClickPopsUpTheBulkMenu() {
    openFile(writeFile("popup.csv", kSmallCsv));
    auto* bulk = window_->findChild<QMenu*>("mnuDrawStyle");
    // A right click on a style cell pops up the bulk style menu and opens no marker list.
    clickStyleCell(3, 2, Qt::RightButton);
    QTRY_VERIFY(bulk->isVisible());
    QVERIFY(!styles_->findChild<QComboBox*>("cboMark")->isVisible());
    bulk->close();
}

void MainWindowTest::newDocumentShowsTheListAndForgetsTheName() {
    openFile(writeFile("named.csv", kSmallCsv));
    // New shows the data list and clears the stored file name, while the title still shows the old
    // name and the series names are emptied.
    action("mnuNew")->trigger();
    QVERIFY(window_->findChild<QWidget*>("GridShowData")->isVisible());
    QVERIFY(action("mnuDataVisible")->isChecked());
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [named.csv]"));
    QVERIFY(window_->workspace().document.state.fileName.empty());
    QCOMPARE(styles_->cellText(2, 0), QString());
    // Without a name the overwrite-save asks for one.
    script_.saveAnswers.push_back(dir_->filePath("fresh"));
    action("mnuSave")->trigger();
    // With no file name, an overwrite save runs the save dialog once and appends ".csv" to the
    // answer.
    QCOMPARE(script_.saveCalls, 1);
    QVERIFY(QFile::exists(dir_->filePath("fresh.csv")));
}

void MainWindowTest::overwriteSaveWritesTheOpenFile() {
    const QString path = writeFile("over.csv", "1.50,2\r\n3,4.0\r\n");
    openFile(path);
    action("mnuSave")->trigger();
    QCOMPARE(script_.saveCalls, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An overwrite save of a named file runs no dialog and writes the numbers in their shortest
    // form: 1.50 becomes 1.5, and 4.0 becomes 4.
    QCOMPARE(file.readAll(), QByteArray("1.5,2\r\n3,4\r\n"));
}

void MainWindowTest::overwriteSaveOfAFileReadInPartAsksFirst_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QByteArray rows;
    // Each row leaves the file read only in part: 3001 numbered lines, for which the row name
    // gives 3000 written on Yes, or a second line holding "x".
    for (int i = 1; i <= 3001; ++i) rows += QByteArray::number(i) + "," + QByteArray::number(2 * i) + "\r\n";
    QTest::newRow("3001 lines, no keeps the file") << rows << int(DialogAnswer::No) << false;
    QTest::newRow("3001 lines, yes writes 3000") << rows << int(DialogAnswer::Yes) << true;
    QTest::newRow("blank stop, no keeps the file")
        << QByteArray("1 2\r\n3 x\r\n5 6\r\n") << int(DialogAnswer::No) << false;
}

void MainWindowTest::overwriteSaveOfAFileReadInPartAsksFirst() {
    QFETCH(QByteArray, contents);
    QFETCH(int, answer);
    QFETCH(bool, written);
    const QString path = writeFile("part.csv", contents);
    openFile(path);
    // Any message from the open is dropped, so that the file read in part is seen only through the
    // question counted below.
    script_.shown.clear();
    script_.questionAnswers = {DialogAnswer(answer)};
    action("mnuSave")->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].title), QString("上書き保存"));
    QCOMPARE(QString::fromStdString(script_.asked[0].text),
             QString("part.csv は途中までしか読み込んでいません。\n"
                     "上書きすると、読み込んでいない残りのデータは失われます。\n上書きしますか？"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file keeps its exact contents only when the answer was No.
    QCOMPARE(file.readAll() == contents, !written);
    file.close();
    // Once written, the file holds the document: the next overwrite asks nothing.
    if (written) {
        action("mnuSave")->trigger();
        QCOMPARE(script_.asked.size(), std::size_t(1));
    }
}

void MainWindowTest::pathsKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("folderName");
    // Each row is a raw folder-name byte sequence, joined into the path as bytes with no
    // conversion.
    QTest::newRow("folder named in Shift_JIS") << QByteArray("\x83\x66\x81\x5B\x83\x5E");
    QTest::newRow("bytes FF FE") << QByteArray("\xFF\xFE");
    QTest::newRow("cafe and hangul in UTF-8") << QByteArray("caf\xC3\xA9-\xEB\x8D\xB0\xEC\x9D\xB4\xED\x84\xB0");
}

// A folder whose name is no UTF-8 (or no CP932) is opened from the dialog and from the command
// line, saved back into, and offered again by the next open dialog.
void MainWindowTest::pathsKeepTheirBytes() {
    QFETCH(QByteArray, folderName);
    // The path is built as a std::string so that mkdir receives the raw bytes. mkdir returns 0 on
    // success.
    const std::string folder = dir_->path().toStdString() + "/" + folderName.toStdString();
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    const std::string data = folder + "/data.csv";
    std::ofstream(data, std::ios::binary) << "1.50,2,5\r\n2,4,4\r\n";
    // pathText turns the raw bytes into the text a dialog returns. The open must show no message,
    // and the data must arrive as three columns.
    script_.openAnswers.push_back(pathText(data));
    action("mnuOpen")->trigger();
    QVERIFY2(script_.shown.empty(), script_.shown.empty() ? "" : script_.shown[0].text.c_str());
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(2));
    action("mnuSave")->trigger();
    std::ifstream saved(data, std::ios::binary);
    // The overwrite save lands at the byte path that was opened, with 1.50 written as 1.5.
    QCOMPARE(std::string(std::istreambuf_iterator<char>(saved), {}), std::string("1.5,2,5\r\n2,4,4\r\n"));
    // No open answer is queued, so this dialog is cancelled. The folder it was offered must
    // convert back to the same bytes with a trailing slash.
    action("mnuOpen")->trigger();  // cancelled
    QCOMPARE(pathBytes(script_.openFolders.back()), folder + "/");

    const std::string second = folder + "/second.csv";
    std::ofstream(second, std::ios::binary) << "7,8\r\n9,10\r\n";
    // Opening from the command line takes the byte path directly and must also show no message.
    window_->openFileAtStart(second);
    QVERIFY(script_.shown.empty());
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(1));
}

void MainWindowTest::dialogStartsWhereQtCanShow_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("start");
    // The start folder is the path up to the first component that is not UTF-8. A file name after
    // it is kept, but a file name that is itself not UTF-8 is dropped, and a 4-byte UTF-8
    // character is kept.
    QTest::newRow("UTF-8 throughout") << QByteArray("/home/ユーザー/データ/") << QByteArray("/home/ユーザー/データ/");
    QTest::newRow("folder in Shift_JIS") << QByteArray("/home/a/\x83\x66\x81\x5B/") << QByteArray("/home/a/");
    QTest::newRow("below a folder in Shift_JIS") << QByteArray("/home/\x83\x66/sub/more/") << QByteArray("/home/");
    QTest::newRow("file in a folder in Shift_JIS keeps its name")
        << QByteArray("/home/\x83\x66/data.csv") << QByteArray("/home/data.csv");
    QTest::newRow("file named in Shift_JIS") << QByteArray("/home/a/\x83\x66.csv") << QByteArray("/home/a/");
    QTest::newRow("bytes FF FE") << QByteArray("/tmp/\xFF\xFE/x.csv") << QByteArray("/tmp/x.csv");
    QTest::newRow("character beyond the BMP is UTF-8")
        << QByteArray("/tmp/\xF0\x9F\x92\xA9/") << QByteArray("/tmp/\xF0\x9F\x92\xA9/");
}

// Qt's file dialog lists no name that is not UTF-8 and, given one, starts in the current folder:
// it starts instead in the folders before that name.
void MainWindowTest::dialogStartsWhereQtCanShow() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, start);
    // The bytes go through pathText, dialogStartPath and pathBytes, and the result is compared as
    // raw bytes.
    QCOMPARE(QByteArray::fromStdString(pathBytes(dialogStartPath(pathText(path.toStdString())))), start);
}

void MainWindowTest::addDataAppendsColumns() {
    openFile(writeFile("base.csv", kSmallCsv));
    // Adding appends more.csv's two columns after base.csv's three, so lastColumn is 4 and lastRow
    // becomes more.csv's last row, 1. The new series are named after the added file with their
    // column index, and the title takes its name.
    script_.openAnswers.push_back(writeFile("more.csv", "9,8\r\n7,6\r\n"));
    action("mnuAdd")->trigger();
    const Document& document = window_->workspace().document;
    QCOMPARE(document.table.lastColumn, std::int16_t(4));
    QCOMPARE(document.table.lastRow, std::int16_t(1));
    QCOMPARE(styles_->cellText(2, 5), QString("黒"));  // the first series keeps its styles
    QCOMPARE(styles_->cellText(4, 0), QString("more.csv_ 3"));
    QCOMPARE(styles_->cellText(5, 1), QString("Ｙ１軸"));
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [more.csv]"));
}

void MainWindowTest::paperListHoldsTheCatalogueAndOrientationTurnsTheCanvas() {
    QTemporaryDir programDir;
    // A program folder of its own, with a one-line paper catalogue: the catalogue paper follows
    // the eight built-in papers, making nine items with "Grid300" at index 8.
    QFile catalogue(programDir.filePath("GraphPaper.dat"));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("\"Grid300\",300,200,0,10,10,10,10,10,10\r\n");
    catalogue.close();
    DialogScript script;
    MainWindowOptions options;
    options.dialogs = std::make_unique<ScriptedDialogs>(script);
    options.programFolder = programDir.path();
    MainWindow window(std::move(options));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* sheet = window.findChild<PropertySheet*>("GraphProperty");
    QComboBox* papers = sheet->listEditor(SheetEditor::PaperList);
    QCOMPARE(papers->count(), 9);
    QCOMPARE(papers->itemText(8), QString("Grid300"));
    script.openAnswers.push_back(writeFile("paper.csv", kSmallCsv));
    window.findChild<QAction*>("mnuOpen")->trigger();
    auto* canvas = window.findChild<PaperCanvas*>("Zoduz");
    // A click on row 16's value cell opens the paper list. The choice is then activated by hand.
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, sheet->visualRect(sheet->model()->index(16, 1)).center());
    papers->setCurrentIndex(8);
    emit papers->activated(8);
    QCOMPARE(sheet->value(16), QString("Grid300"));
    // The catalogue's 300 x 200 mm gives 300 x 56.7 / 15 = 1134 and 200 x 56.7 / 15 = 756 pixels
    // at 100 %.
    QCOMPARE(canvas->width(), 1134);  // 300 mm
    QCOMPARE(canvas->height(), 756);
    QVERIFY(canvas->hasPicture());
    QComboBox* orientation = sheet->listEditor(SheetEditor::OrientationList);
    // A click on row 17's value cell opens the orientation list. Item 0 is portrait, which swaps
    // the canvas's width and height.
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, sheet->visualRect(sheet->model()->index(17, 1)).center());
    orientation->setCurrentIndex(0);
    emit orientation->activated(0);  // portrait: the wide canvas turns upright
    QCOMPARE(sheet->value(17), QString("縦"));
    QCOMPARE(canvas->width(), 756);
    QCOMPARE(canvas->height(), 1134);
    QCOMPARE(window.workspace().graph.orientation, kelvaro::PaperOrientation::Portrait);
}

void MainWindowTest::settingsFileIsReadAtStart() {
    QTemporaryDir programDir;
    // The settings file sits in the program folder and is named after the running executable's
    // base name with ".ini".
    const QString ini =
        programDir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // AutoFill=2 checks the third fill item. TimeType sets the clock mode to 3. OpenDir becomes
    // the open dialog's first folder. Portait_TM and Portait_LM set the top and left printer
    // offsets.
    file.write(
        "[Main]\r\nAutoFill=2\r\n[time2000]\r\nTimeType=3\r\n[File]\r\nOpenDir=/data/\r\n"
        "[PrinterSetting]\r\nPortait_TM=4\r\nPortait_LM=5.5\r\n");
    file.close();
    DialogScript script;
    MainWindowOptions options;
    options.dialogs = std::make_unique<ScriptedDialogs>(script);
    options.programFolder = programDir.path();
    MainWindow window(std::move(options));
    QCOMPARE(window.autoFill(), 2);
    QCOMPARE(window.clockMode(), 3);
    const QList<QAction*> fill = window.findChildren<QAction*>("mnuAutoFillItem");
    QVERIFY(!fill[0]->isChecked() && !fill[1]->isChecked() && fill[2]->isChecked());
    QCOMPARE(window.workspace().graph.printerOffsetLeftMm, 5.5f);
    QCOMPARE(window.workspace().graph.printerOffsetTopMm, 4.0f);
    window.findChild<QAction*>("mnuOpen")->trigger();  // cancelled
    QCOMPARE(script.openFolders, std::vector<QString>{"/data/"});
    // Choosing a fill item writes its index back to the settings file at once.
    fill[1]->trigger();
    QCOMPARE(window.settingsFile().readSettingInt("Main", "AutoFill", 0), 1);
}

void MainWindowTest::keysOnTheSheetOpenTheEditor() {
    openFile(writeFile("keys.csv", kSmallCsv));
    // A click on the caption column shows the row's help in lblQ. A letter typed there opens no
    // editor, and Right moves to the value column, where a digit opens the editor holding that
    // digit.
    clickSheetCell(9, 0);
    QCOMPARE(window_->findChild<QLabel*>("lblQ")->text(),
             QString("Ｙ１軸の最小値を記入します。Autoと入力することで適当な最小値にします。"));
    QTest::keyClick(sheet_, Qt::Key_A);
    QVERIFY(!sheet_->textEditor()->isVisible());  // the caption column opens nothing
    QTest::keyClick(sheet_, Qt::Key_Right);
    QTest::keyClick(sheet_, Qt::Key_7);
    QVERIFY(sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->textEditor()->text(), QString("7"));
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Return);
    QCOMPARE(sheet_->value(9), QString("7"));
    // Return on the committed cell reopens the editor with the current value. Escape after more
    // typing keeps the value, and Backspace opens an empty editor.
    QTest::keyClick(sheet_, Qt::Key_Return);
    QVERIFY(sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->textEditor()->text(), QString("7"));
    QTest::keyClicks(sheet_->textEditor(), "x");
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Escape);
    QCOMPARE(sheet_->value(9), QString("7"));
    QTest::keyClick(sheet_, Qt::Key_Backspace);
    QVERIFY(sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->textEditor()->text(), QString());
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Escape);
    QCOMPARE(sheet_->value(9), QString("7"));
    // A limit that is neither Auto nor a number becomes Auto.
    typeIntoSheet(9, "auto");
    QCOMPARE(sheet_->value(9), QString("Auto"));
}

void MainWindowTest::lettersLeaveTheCurrentCell() {
    openFile(writeFile("letters.csv", kSmallCsv));
    // A choice row's value column: the key is the grid's, and the grid does not search.
    sheet_->setCurrentCellQuietly(13, 1);
    sheet_->setFocus();
    QTest::keyClick(sheet_, Qt::Key_A);
    QVERIFY(!sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->currentRow(), 13);
    QCOMPARE(sheet_->currentColumn(), 1);
    styles_->setCurrentStyleCell(1, 0);
    styles_->setFocus();
    QTest::keyClick(styles_, Qt::Key_L);
    // A letter also leaves the style grid's current row where it was.
    QCOMPARE(styles_->currentStyleRowOfGrid(), 1);
}

void MainWindowTest::leavingTheEditorCommitsOrDrops() {
    openFile(writeFile("leave.csv", kSmallCsv));
    clickSheetCell(0, 1);
    QTest::keyClicks(sheet_->textEditor(), "Title");
    // Moving to another cell commits the title, and the new click opens the editor on row 4.
    clickSheetCell(4, 1);  // the focus moves on: the title is committed
    QCOMPARE(sheet_->value(0), QString("Title"));
    QCOMPARE(window_->workspace().graph.titleText[0], std::string("Title"));
    QVERIFY(sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->editorRow(), 4);
    clickSheetCell(15, 1);
    sheet_->textEditor()->selectAll();
    QTest::keyClicks(sheet_->textEditor(), "abc");
    // Text refused as a size is dropped when the focus leaves, and the value stays 2.
    clickSheetCell(20, 0);  // a rejected size is dropped
    QVERIFY(!sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->value(15), QString("2"));
}

void MainWindowTest::drawKeepsATextEntryOpen() {
    openFile(writeFile("draft.csv", kSmallCsv));
    clickSheetCell(0, 1);
    QTest::keyClicks(sheet_->textEditor(), "Draft");
    action("mnuDraw")->trigger();  // a menu takes no focus: nothing is committed or lost
    QVERIFY(sheet_->textEditor()->isVisible());
    QCOMPARE(sheet_->textEditor()->text(), QString("Draft"));
    QCOMPARE(sheet_->value(0), QString());
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Return);
    QCOMPARE(sheet_->value(0), QString("Draft"));
    QCOMPARE(window_->workspace().graph.titleText[0], std::string("Draft"));
}

void MainWindowTest::viewsAndPropertyWindowSwitch() {
    openFile(writeFile("views.csv", kSmallCsv));
    QWidget* list = window_->findChild<QWidget*>("GridShowData");
    QWidget* area = window_->findChild<QWidget*>("BackGround");
    QMenu* bulk = window_->findChild<QMenu*>("mnuDrawStyle");
    // The data list replaces the graph area, and the bulk style menu and the image save command
    // are hidden while it is shown.
    action("mnuDataVisible")->trigger();
    QVERIFY(list->isVisible());
    QVERIFY(!area->isVisible());
    QVERIFY(action("mnuDataVisible")->isChecked());
    QVERIFY(!action("mnuGraphVisible")->isChecked());
    QVERIFY(!bulk->menuAction()->isVisible());
    QVERIFY(!action("mnuMetaSave")->isVisible());
    action("mnuGraphVisible")->trigger();
    QVERIFY(!list->isVisible());
    QVERIFY(area->isVisible());
    QVERIFY(bulk->menuAction()->isVisible());
    QVERIFY(action("mnuGraphVisible")->isChecked());

    const int areaWidth = area->width();
    // Hiding the property window hides the sheet, the style grid and the help frame. The graph
    // area widens once the layout is applied, hence QTRY_VERIFY.
    action("mnuPropertyShow")->trigger();
    QVERIFY(!action("mnuPropertyShow")->isChecked());
    QVERIFY(!sheet_->isVisible());
    QVERIFY(!styles_->isVisible());
    QVERIFY(!window_->findChild<QWidget*>("fraQ")->isVisible());
    QTRY_VERIFY(area->width() > areaWidth);
    action("mnuPropertyShow")->trigger();
    QVERIFY(sheet_->isVisible());
    QVERIFY(styles_->isVisible());
}

void MainWindowTest::splittersStayWithinTheirLimits() {
    auto* styleSplitter = window_->findChild<QSplitter*>("imgSrt1");
    auto* paneSplitter = window_->findChild<QSplitter*>("imgSrt2");
    QWidget* pane = window_->findChild<QWidget*>("propertyPane");
    // The frame height includes the window's title bar, and the limits below are taken from this
    // outer height.
    const int outerHeight = window_->frameGeometry().height();
    // The style table's top, counted from under the menu bar: from a third of the window down to
    // 1960 twips above its bottom.
    const int splitterTop = styleSplitter->mapTo(window_.get(), QPoint(0, 0)).y() - window_->menuBar()->height();
    dragHandle(styleSplitter, QPoint(0, -2000));
    // A drag far up stops at a third of the outer window height, measured from under the menu bar.
    QCOMPARE(styleSplitter->sizes().value(0), outerHeight / 3 - splitterTop);
    dragHandle(styleSplitter, QPoint(0, 2000));
    // 1960 twips is 1960 / 15 = 130 pixels in integer division, so the table's top must stay at
    // least that far above the bottom.
    QVERIFY(styleSplitter->sizes().value(0) <= outerHeight - 1960 / 15 - splitterTop);
    QVERIFY(styleSplitter->sizes().value(0) > outerHeight / 2);
    // The property pane: from 500 twips to 4500 twips or half the window, whichever is wider (the
    // window is never narrow enough for the 4500 twips to count).
    window_->resize(1016, window_->height());
    QTRY_COMPARE(window_->width(), 1016);
    dragHandle(paneSplitter, QPoint(2000, 0));
    QCOMPARE(pane->width(), 1016 / 2);
    dragHandle(paneSplitter, QPoint(-2000, 0));
    QCOMPARE(pane->width(), 500 / 15);
}

void MainWindowTest::sheetValuesStayClearOfTheScrollBar_data() {
    QTest::addColumn<int>("height");
    // The heights range from one where the rows need the scroll bar to tall ones, with the start
    // size among them.
    QTest::newRow("short") << 520;
    QTest::newRow("rows just do not fit") << 690;
    QTest::newRow("start size") << 740;
    QTest::newRow("tall") << 960;
}

void MainWindowTest::sheetValuesStayClearOfTheScrollBar() {
    QFETCH(int, height);
    window_->resize(1016, height);
    QTRY_COMPARE(window_->height(), height);
    QApplication::processEvents();
    // The value column's right edge must fit inside the viewport, less the vertical scroll bar's
    // width whenever it is shown.
    const int valueRight = sheet_->columnViewportPosition(1) + sheet_->columnWidth(1);
    const int room = sheet_->width() - 2 * sheet_->frameWidth() -
                     (sheet_->verticalScrollBar()->isVisible() ? sheet_->verticalScrollBar()->width() : 0);
    QVERIFY2(valueRight <= room, qPrintable(QString("%1 > %2").arg(valueRight).arg(room)));
}

void MainWindowTest::dragHandle(QSplitter* splitter, const QPoint& by) {
    // Handle 1 is the first visible handle, because a QSplitter's handle 0 is never shown.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    const QPoint startGlobal = handle->mapToGlobal(start);
    // Press, move and release are sent straight to the handle, each with a local and a global
    // position, and the move carries the left button as held.
    QMouseEvent press(QEvent::MouseButtonPress, start, startGlobal, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, start + by, startGlobal + by, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, start + by, startGlobal + by, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(handle, &release);
}

void MainWindowTest::fileGivenAtStartOpensWithoutPrompt() {
    // An open at start asks no save question and shows no open dialog, even with modified data.
    // The file's six rows give lastRow 5.
    window_->workspace().document.state.modified = true;
    window_->openFileAtStart(writeFile("start.csv", kSmallCsv));
    QVERIFY(script_.asked.empty());
    QVERIFY(script_.openFolders.empty());
    QCOMPARE(window_->windowTitle(), QString("Kelvaro 32 - [start.csv]"));
    QCOMPARE(window_->workspace().document.table.lastRow, std::int16_t(5));
    QVERIFY(window_->findChild<PaperCanvas*>("Zoduz")->hasPicture());
    // The overwrite-save writes the file that was opened, wherever the program was started.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    window_->openFileAtStart(writeFile("second.csv", kSmallCsv));
    QFile::remove(dir_->filePath("second.csv"));
    action("mnuSave")->trigger();
    QVERIFY(QFile::exists(dir_->filePath("second.csv")));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
