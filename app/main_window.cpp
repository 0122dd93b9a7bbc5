// The main window: start-up, menus, layout and the commands.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "config/printer_offsets.h"
#include "document/data_file_writer.h"
#include "document/number_text.h"
#include "paper/paper_catalogue.h"
#include "render/qt/qt_text_measurer.h"
#include "render/render_graph.h"
#include "settings/page_geometry.h"

namespace kelvaro {

namespace {

const QString kDesignCaption = QStringLiteral("Kelvaro 32  Version 2.02");
// The open dialog's filters: comma, tab and blank separated files, and every file.
const QString kOpenFilters = QStringLiteral(
    "CSV(カンマ区切り) (*.csv);;ﾃｷｽﾄ(ﾀﾌﾞ区切り) (*.txt);;ﾃｷｽﾄ(ｽﾍﾟｰｽ区切り) (*.prn);;すべてのファイル (*)");
const QString kSaveFilters = QStringLiteral("CSV(カンマ区切り) (*.csv)");

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

template <typename Items>
void fillList(QComboBox* list, const Items& items) {
    for (const auto& item : items) list->addItem(qs(item));
}

// Twips of the main window as the layout holds them, from pixels.
float pixelsToTwips(int pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

// A wait cursor for the length of a command.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(options.dialogs ? std::move(options.dialogs) : std::make_unique<QtDialogService>()),
      programFolder_(options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.programFolder),
      userConfigFolder_(options.userConfigFolder),
      settingsFile_(settingsFilePath(utf8(QDir(userConfigFolder_.isEmpty() ? programFolder_ : userConfigFolder_)
                                              .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName())))),
      cataloguePath_(qs(paperCataloguePath(utf8(userConfigFolder_.isEmpty() ? programFolder_ : userConfigFolder_)))),
      measurer_(std::make_unique<QtTextMeasurer>()) {
    setObjectName("Form1");
    setWindowTitle(kDesignCaption);
    buildMenus();
    buildLayout();
    connectEditors();
    startUp();
}

MainWindow::~MainWindow() {
    // The child widgets are deleted after this body; a signal they send on the way (the zoom list
    // reporting its text as it goes) must not reach a window that is half destroyed.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

QAction* MainWindow::addCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("ﾌｧｲﾙ(&F)");
    file->setObjectName("mnuFile");
    connect(addCommand(file, "mnuNew", "新規作成(&N)"), &QAction::triggered, this, &MainWindow::newDocument);
    file->addSeparator();
    connect(addCommand(file, "mnuOpen", "新しくデータを開く(&O)", QKeySequence("Ctrl+O")), &QAction::triggered, this,
            &MainWindow::openData);
    mnuAdd_ = addCommand(file, "mnuAdd", "データの追加(&A)", QKeySequence("Ctrl+A"));
    connect(mnuAdd_, &QAction::triggered, this, &MainWindow::addData);
    file->addSeparator();
    mnuSave_ = addCommand(file, "mnuSave", "上書き保存(&S)");
    connect(mnuSave_, &QAction::triggered, this, &MainWindow::saveOverwrite);
    mnuSaveAs_ = addCommand(file, "mnuSaveAs", "名前を付けて保存(&A)");
    connect(mnuSaveAs_, &QAction::triggered, this, &MainWindow::saveAs);
    file->addSeparator();
    mnuPrinterset_ = addCommand(file, "mnuPrinterset", "ﾌﾟﾘﾝﾀの設定(&U)");
    mnuPrint_ = addCommand(file, "mnuPrint", "印刷(&P)");
    file->addSeparator();
    mnuExit_ = addCommand(file, "mnuExit", "終了(&X)");
    connect(mnuExit_, &QAction::triggered, this, &MainWindow::exitProgram);

    QMenu* edit = menuBar()->addMenu("編集(&E)");
    edit->setObjectName("mnuEdit");
    mnuDataEdit_ = addCommand(edit, "mnuDataEdit", "ﾃﾞｰﾀの編集", QKeySequence(Qt::Key_F2));
    mnuAutoFill_ = edit->addMenu("ﾃﾞｰﾀ編集時のｵｰﾄﾌｨﾙ(&F)");
    mnuAutoFill_->setObjectName("mnuAutoFill");
    const char* autoFillCaptions[] = {"なし(&N)", "下方向(&D)", "右方向(&R)"};
    for (int i = 0; i < 3; ++i) {
        QAction* item = addCommand(mnuAutoFill_, "mnuAutoFillItem", autoFillCaptions[i]);
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { setAutoFill(i); });
        autoFillItems_.append(item);
    }
    edit->addSeparator();
    mnuDrawStyle_ = edit->addMenu(qs(kDrawStyleMenuCaption));
    mnuDrawStyle_->setObjectName("mnuDrawStyle");
    buildBulkMenu();
    edit->addSeparator();
    mnuTitleDefo_ = addCommand(edit, "mnuTitleDefo", "ﾀｲﾄﾙ表示位置をﾃﾞﾌｫﾙﾄにする。");
    connect(mnuTitleDefo_, &QAction::triggered, this, &MainWindow::setTitlesToDefault);
    edit->addSeparator();
    mnuCut_ = addCommand(edit, "mnuCut", "切り取り(&T)", QKeySequence("Ctrl+X"));
    mnuCopy_ = addCommand(edit, "mnuCopy", "コピー(&C)", QKeySequence("Ctrl+C"));
    mnuPaste_ = addCommand(edit, "mnuPaste", "貼り付け(&P)", QKeySequence("Ctrl+P"));
    mnuDelete_ = addCommand(edit, "mnuDelete", "削除(&D)", QKeySequence(Qt::Key_Delete));
    mnuInsertRow_ = addCommand(edit, "mnuInsertRow", "行の挿入(&A)", QKeySequence("Ctrl+R"));
    edit->addSeparator();
    mnuClipPaste_ = addCommand(edit, "mnuClipPaste", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀの張り付け(&P)", QKeySequence("Ctrl+V"));
    connect(mnuClipPaste_, &QAction::triggered, this, &MainWindow::importClipboard);
    edit->addSeparator();
    mnuMetaPaste_ = addCommand(edit, "mnuMetaPaste", "画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー(&G)", QKeySequence("Ctrl+G"));
    mnuMetaSave_ = addCommand(edit, "mnuMetaSave", "画像をﾌｧｲﾙに保存(&S)");

    QMenu* view = menuBar()->addMenu("表示(&V)");
    view->setObjectName("mnuView");
    mnuGraphVisible_ = addCommand(view, "mnuGraphVisible", "ｸﾞﾗﾌの表示(&G)", QKeySequence("Ctrl+S"));
    mnuGraphVisible_->setCheckable(true);
    connect(mnuGraphVisible_, &QAction::triggered, this, &MainWindow::showGraphView);
    view->addSeparator();
    mnuDataVisible_ = addCommand(view, "mnuDataVisible", "ﾃﾞｰﾀの一覧表示(&D)");
    mnuDataVisible_->setCheckable(true);
    connect(mnuDataVisible_, &QAction::triggered, this, &MainWindow::showDataList);
    view->addSeparator();
    mnuPropertyShow_ = addCommand(view, "mnuPropertyShow", "ﾌﾟﾛﾊﾟﾃｨｰｳｨﾝﾄﾞｳ(&P)");
    mnuPropertyShow_->setCheckable(true);
    mnuPropertyShow_->setChecked(true);
    connect(mnuPropertyShow_, &QAction::triggered, this, &MainWindow::togglePropertyWindow);

    mnuDraw_ = menuBar()->addAction("描画(&D)");
    mnuDraw_->setObjectName("mnuDraw");
    connect(mnuDraw_, &QAction::triggered, this, &MainWindow::drawGraph);

    QMenu* tools = menuBar()->addMenu("ツール(&T)");
    tools->setObjectName("mnuTool");
    addCommand(tools, "mnuConverter", "数式→データコンバータ")->setEnabled(false);
    tools->addSeparator();
    addCommand(tools, "mnuGraphPaper", "ｸﾞﾗﾌ用紙ｶｽﾀﾏｲｽﾞｳｨｻﾞｰﾄﾞ(&G)")->setEnabled(false);
    addCommand(tools, "mnuDetailedP", "ﾌﾟﾘﾝﾀｰ詳細設定ｳｨｻﾞｰﾄﾞ(&P)")->setEnabled(false);

    QMenu* help = menuBar()->addMenu("ﾍﾙﾌﾟ(&H)");
    help->setObjectName("mnuHelp");
    addCommand(help, "mnuHelpShow", "ﾍﾙﾌﾟの表示", QKeySequence("Ctrl+H"))->setEnabled(false);
    addCommand(help, "mnuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)")->setEnabled(false);

    // Printing, image export and the data list's editing are not in this program yet.
    for (QAction* later : {mnuPrinterset_, mnuPrint_, mnuDataEdit_, mnuCut_, mnuCopy_, mnuPaste_, mnuDelete_,
                           mnuInsertRow_, mnuMetaPaste_, mnuMetaSave_}) {
        later->setEnabled(false);
    }
}

void MainWindow::buildBulkMenu() {
    const char* itemNames[] = {"mnuAllAxis", "mnuAllMark", "mnuAllStyle", "mnuAllPattern", "mnuAllColor", "mnuAllLineW"};
    for (int column = 1; column < kStyleColumns; ++column) {
        QMenu* submenu = mnuDrawStyle_->addMenu(qs(kAllSeriesSubmenuCaptions[static_cast<std::size_t>(column - 1)]));
        submenu->setObjectName(QString(itemNames[column - 1]) + "Menu");
        const std::vector<std::string_view> items = allSeriesMenuItems(column);
        for (int index = 0; index < static_cast<int>(items.size()); ++index) {
            QAction* action = addCommand(submenu, itemNames[column - 1], qs(items[static_cast<std::size_t>(index)]));
            action->setData(index);
            connect(action, &QAction::triggered, this, [this, column, index] {
                styleTable_->hideLists();
                applyToAllSeries(workspace_.document, workspace_.styles, column, index);
                refreshStyleTable();
            });
        }
    }
}

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);

    // The toolbar strip: zoom and the coordinate monitor.
    auto* strip = new QWidget(central);
    strip->setObjectName("toolStrip");
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 0, 4, 0);
    zoomList_ = new QComboBox(strip);
    zoomList_->setObjectName("cboGbai");
    zoomList_->setEditable(true);
    zoomList_->setInsertPolicy(QComboBox::NoInsert);
    zoomList_->setCompleter(nullptr);  // a typed 5 stays 5
    zoomList_->setToolTip(qs(kZoomToolTip));
    zoomList_->setMinimumContentsLength(4);
    auto* percent = new QLabel(qs(kZoomUnitLabel), strip);
    counterX_ = new QLabel("X:", strip);
    counterX_->setObjectName("lblCounterX");
    counterX_->setToolTip("Ｘ軸ﾓﾆﾀ");
    counterY1_ = new QLabel("Y1:", strip);
    counterY1_->setObjectName("lblCounterY1");
    counterY1_->setToolTip("Ｙ１軸ﾓﾆﾀ");
    counterY2_ = new QLabel("Y2:", strip);
    counterY2_->setObjectName("lblCounterY2");
    counterY2_->setToolTip("Ｙ２軸ﾓﾆﾀ");
    stripRow->addWidget(zoomList_);
    stripRow->addWidget(percent);
    stripRow->addSpacing(16);
    for (QLabel* counter : {counterX_, counterY1_, counterY2_}) {
        counter->setMinimumWidth(120);
        stripRow->addWidget(counter);
    }
    stripRow->addStretch(1);
    column->addWidget(strip);

    // Property pane: heading, sheet, explanation box.
    propertyPane_ = new QWidget;
    propertyPane_->setObjectName("propertyPane");
    auto* paneColumn = new QVBoxLayout(propertyPane_);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(2);
    propertyHeading_ = new QLabel(qs(kSheetHeading), propertyPane_);
    propertyHeading_->setObjectName("Label3");
    propertyHeading_->setFrameShape(QFrame::Panel);
    propertyHeading_->setFrameShadow(QFrame::Raised);
    propertyHeading_->setMargin(2);
    sheet_ = new PropertySheet(propertyPane_);
    explanationFrame_ = new QFrame(propertyPane_);
    explanationFrame_->setObjectName("fraQ");
    explanationFrame_->setFrameShape(QFrame::StyledPanel);
    auto* frameColumn = new QVBoxLayout(explanationFrame_);
    frameColumn->setContentsMargins(6, 4, 6, 4);
    explanation_ = new QLabel(qs(kDescriptionFrameCaption), explanationFrame_);
    explanation_->setObjectName("lblQ");
    explanation_->setWordWrap(true);
    explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation_->setMinimumHeight(4 * explanation_->fontMetrics().lineSpacing());
    frameColumn->addWidget(explanation_);
    paneColumn->addWidget(propertyHeading_);
    paneColumn->addWidget(sheet_, 1);
    paneColumn->addWidget(explanationFrame_);
    // The vertical splitter may stand from 500 to 4500 twips from the left.
    propertyPane_->setMinimumWidth(500 / 15);
    propertyPane_->setMaximumWidth(4500 / 15);

    // Canvas area and the data list in its place.
    viewStack_ = new QStackedWidget;
    canvasPane_ = new CanvasPane(viewStack_);
    dataList_ = new QTableWidget(2999, 100, viewStack_);
    dataList_->setObjectName("GridShowData");
    dataList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewStack_->addWidget(canvasPane_);
    viewStack_->addWidget(dataList_);

    paneSplitter_ = new QSplitter(Qt::Horizontal);
    paneSplitter_->setObjectName("imgSrt2");
    paneSplitter_->setChildrenCollapsible(false);
    paneSplitter_->addWidget(propertyPane_);
    paneSplitter_->addWidget(viewStack_);
    paneSplitter_->setStretchFactor(0, 0);
    paneSplitter_->setStretchFactor(1, 1);

    styleTable_ = new StyleGrid;
    styleSplitter_ = new QSplitter(Qt::Vertical, central);
    styleSplitter_->setObjectName("imgSrt1");
    styleSplitter_->setChildrenCollapsible(false);
    styleSplitter_->addWidget(paneSplitter_);
    styleSplitter_->addWidget(styleTable_);
    // The style table keeps its height when the window is resized.
    styleSplitter_->setStretchFactor(0, 1);
    styleSplitter_->setStretchFactor(1, 0);
    column->addWidget(styleSplitter_, 1);
    setCentralWidget(central);

    hint_ = new QLabel(statusBar());
    hint_->setObjectName("lblToolTipHint");
    clock_ = new QLabel(statusBar());
    clock_->setObjectName("lblTime");
    statusBar()->addWidget(hint_, 1);
    statusBar()->addPermanentWidget(clock_);

    connect(styleSplitter_, &QSplitter::splitterMoved, this, [this] {
        sheet_->hideEditors();
        styleTable_->hideLists();
        clampStyleSplitter();
    });
    connect(paneSplitter_, &QSplitter::splitterMoved, this, [this] {
        sheet_->hideEditors();
        styleTable_->hideLists();
    });
    connect(canvasPane_, &CanvasPane::resized, this, &MainWindow::layoutWindow);

    // Keys reach the list itself (its text field is focus proxied to it); a key sent straight to
    // the text field is caught there too.
    zoomList_->installEventFilter(this);
    zoomList_->lineEdit()->installEventFilter(this);
    connect(zoomList_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { changeZoomFromList(zoomList_->itemText(index), false); });
}

void MainWindow::connectEditors() {
    sheet_->rowShown = [this](int row) {
        explanation_->setText(qs(rowDescription(row)));
        if (sheet_->currentColumn() == 1) {
            if (const std::optional<int> target = fontTargetForRow(row))
                workspace_.graph.fontTarget = static_cast<std::uint8_t>(*target);
        }
    };
    sheet_->startText = [this](int row) { return qs(editorStartText(workspace_.graph, row)); };
    sheet_->commitText = [this](int row, const QString& text) {
        const SheetCommitResult result = commitSheetText(workspace_, row, utf8(text));
        applySheetCommit(result);
        return result.accepted;
    };
    sheet_->commitChoice = [this](int row, int index) { applySheetCommit(commitSheetChoice(workspace_, row, index)); };

    styleTable_->rowPressed = [this](int row) {
        workspace_.styles.currentRow = row;
        workspace_.styles.currentColumn = styleTable_->currentColumn();
        highlightStyleRow(workspace_.styles);
        styleTable_->highlightRow(workspace_.styles.currentStyleRow);
        placeFitButton();
    };
    styleTable_->canOpenList = [this](int row, int column) {
        return listForCell(workspace_.styles, row, column).has_value();
    };
    styleTable_->commitChoice = [this](int row, int column, int index) {
        chooseStyleItem(workspace_.document, workspace_.styles, row, column, index);
        refreshStyleTable();
    };
    styleTable_->popupRequested = [this](const QPoint& globalPos) { mnuDrawStyle_->popup(globalPos); };
    connect(styleTable_->fitButton(), &QToolButton::clicked, this, [this] {
        const std::optional<UserMessage> message =
            fitFunctionMessage(workspace_.document, utf8(styleTable_->fitButton()->property("tag").toString()));
        if (message) dialogs_->showMessage(this, *message);
    });
}

void MainWindow::startUp() {
    clearWorkspace(workspace_);

    const QSize startSize(1016, 740);
    resize(startSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    paneSplitter_->setSizes({4200 / 15, startSize.width() - 4200 / 15});
    styleSplitter_->setSizes({startSize.height() - 170, 130});

    setDocumentCommandsEnabled(false);
    mnuGraphVisible_->setChecked(true);

    writeSheetCaptions(workspace_);
    for (int row = 0; row < kSheetRows; ++row) sheet_->setCaption(row, qs(kSheetCaptions[static_cast<std::size_t>(row)]));

    fillList(sheet_->listEditor(SheetEditor::AxisKindList), kAxisKindItems);
    fillList(sheet_->listEditor(SheetEditor::TickModeList), kTickModeItems);
    fillList(styleTable_->list(kStyleColAxis), styleListItems(kStyleColAxis));
    fillList(sheet_->listEditor(SheetEditor::PaperList), kStandardPaperItems);
    workspace_.graph.papers = readPaperCatalogue(utf8(cataloguePath_));
    for (const PaperRecord& paper : workspace_.graph.papers) sheet_->listEditor(SheetEditor::PaperList)->addItem(qs(paper.name));
    fillList(sheet_->listEditor(SheetEditor::OrientationList), kOrientationItems);
    for (int column = kStyleColMark; column < kStyleColumns; ++column)
        fillList(styleTable_->list(column), styleListItems(column));
    fillList(zoomList_, kZoomItems);
    zoomList_->setCurrentIndex(0);

    initializeWorkspace(workspace_);
    setCanvasSize();
    moveCanvasToOrigin();

    loadPrinterOffsets(settingsFile_, workspace_.graph);
    setAutoFill(settingsFile_.readSettingInt(kMainSection, kAutoFillKey, 0));
    clockMode_ = settingsFile_.readSettingInt(kClockSection, kClockModeKey, 0);

    refreshSheet();
    refreshStyleTable();
}

QString MainWindow::defaultOpenFolder() const {
    // An installed program's folder holds no data files.
    QString folder = userConfigFolder_.isEmpty() ? programFolder_ : QDir::homePath();
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

void MainWindow::setDocumentCommandsEnabled(bool enabled) {
    for (QAction* action : {mnuAdd_, mnuSave_, mnuSaveAs_}) action->setEnabled(enabled);
}

void MainWindow::setAutoFill(int mode) {
    autoFill_ = mode;
    for (int i = 0; i < autoFillItems_.size(); ++i) autoFillItems_[i]->setChecked(i == mode);
    settingsFile_.writeSetting(kMainSection, kAutoFillKey, std::to_string(mode));
}

// ---- showing the core state

void MainWindow::refreshSheet() {
    for (int row = 0; row < kSheetRows; ++row) sheet_->setValue(row, qs(workspace_.graph.sheetText[static_cast<std::size_t>(row)]));
    sheet_->setCurrentCellQuietly(workspace_.sheetCurrent.row, workspace_.sheetCurrent.column);
}

void MainWindow::refreshStyleTable() {
    const StyleTable& styles = workspace_.styles;
    styleTable_->setUpdatesEnabled(false);
    for (int column = 0; column < kStyleColumns; ++column) styleTable_->setHeaderText(column, qs(styles.cells[0][static_cast<std::size_t>(column)]));
    for (int row = 1; row < kStyleRows; ++row) {
        for (int column = 0; column < kStyleColumns; ++column)
            styleTable_->setCellText(row, column, qs(styles.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
    }
    styleTable_->setUpdatesEnabled(true);
}

void MainWindow::placeFitButton() {
    const FitButtonPlacement placement =
        kelvaro::placeFitButton(workspace_.document, workspace_.styles, styleTable_->isVisible());
    styleTable_->showFitButton(placement.visible ? placement.row : 0);
    if (placement.visible) styleTable_->fitButton()->setProperty("tag", qs(placement.tag));
}

void MainWindow::showMessages(const MessageList& messages) {
    for (const UserMessage& message : messages) dialogs_->showMessage(this, message);
}

void MainWindow::applySheetCommit(const SheetCommitResult& result) {
    if (!result.accepted) return;
    for (int row : result.rowsChanged) sheet_->setValue(row, qs(workspace_.graph.sheetText[static_cast<std::size_t>(row)]));
    if (result.canvasChanged) setCanvasSize();
    if (result.canvasToOrigin) moveCanvasToOrigin();
    if (result.redraw) {
        canvasPane_->canvas()->clearPicture();
        drawGraph();
    }
    if (result.layoutScrollBars) updateCanvasScrollBars();
    if (result.reloadPrinterOffsets) loadPrinterOffsets(settingsFile_, workspace_.graph);
    showMessages(result.messages);
    if (result.sheetCurrent) {
        workspace_.sheetCurrent = *result.sheetCurrent;
        sheet_->setCurrentCellQuietly(result.sheetCurrent->row, result.sheetCurrent->column);
    }
}

// ---- reading and writing data

bool MainWindow::askSave() {
    DocumentState& state = workspace_.document.state;
    state.saveFailed = false;
    if (!state.modified && !state.listEdited) return true;
    const UserMessage question{"保存確認", "データが変更されています。保存しますか？", MessageIcon::Question};
    switch (dialogs_->askYesNoCancel(this, question)) {
    case DialogAnswer::Yes:
        saveAs();
        state.modified = false;
        return !state.saveFailed;
    case DialogAnswer::No:
        state.modified = false;
        return true;
    case DialogAnswer::Cancel:
        break;
    }
    return false;
}

void MainWindow::takeReadResult(const ReadResult& result) {
    if (result.documentCleared && !workspace_.document.state.listEdited) dataList_->clearContents();
    const bool sheetReset = settleAfterRead(workspace_, result);
    showMessages(result.messages);
    if (result.tableRead) setDocumentCommandsEnabled(true);
    if (sheetReset) {
        setCanvasSize();
        moveCanvasToOrigin();
    }
    refreshSheet();
    refreshStyleTable();
}

void MainWindow::openProcedure(const QString& chosenPath, bool askForPath) {
    QString path = chosenPath;
    if (askForPath) {
        const QString folder = qs(settingsFile_.readSettingText(kFileSection, kOpenDirKey, utf8(defaultOpenFolder())));
        path = dialogs_->openFileName(this, folder, kOpenFilters);
        if (path.isEmpty()) return;
        QDir::setCurrent(QFileInfo(path).absolutePath());
    }
    WaitCursor wait;
    const OpenResult open = openDataFile(workspace_.document, utf8(path));
    takeReadResult(open.read);
    if (open.captionChanged) {
        setWindowTitle(qs(open.caption));
        settingsFile_.writeSetting(kFileSection, kOpenDirKey, open.openDir);
    }
}

void MainWindow::openFileAtStart(const QString& path) {
    workspace_.document.state.appendBase = -1;
    // As after a pick in the open dialog: an overwrite-save goes back to this file's folder.
    const QFileInfo file(path);
    if (file.exists()) QDir::setCurrent(file.absolutePath());
    openProcedure(file.absoluteFilePath(), false);
    showGraphView();
}

void MainWindow::openData() {
    if (!askSave()) return;
    workspace_.document.state.appendBase = -1;
    openProcedure(QString(), true);
    showGraphView();
}

void MainWindow::addData() {
    workspace_.document.state.appendBase = workspace_.document.table.lastColumn;
    openProcedure(QString(), true);
}

void MainWindow::importClipboard() {
    QString text = QGuiApplication::clipboard()->text();
    // The clipboard hands over lines ended by LF alone; the reader's lines end in CR LF.
    text.replace("\r\n", "\n");
    text.replace('\n', "\r\n");
    const std::optional<ReadResult> result = importClipboardText(workspace_.document, utf8(text));
    if (!result) return;
    takeReadResult(*result);
    if (mnuGraphVisible_->isChecked()) {
        showGraphView();
    } else {
        showDataList();
    }
}

bool MainWindow::saveAsInto() {
    DocumentState& state = workspace_.document.state;
    QString proposed = qs(state.fileName);
    if (!proposed.isEmpty()) proposed = QDir::current().filePath(proposed);
    for (;;) {
        const QString chosen = dialogs_->saveFileName(this, proposed, kSaveFilters);
        if (chosen.isEmpty()) return false;
        const QString finalName = qs(csvSaveName(utf8(chosen)));
        if (QFileInfo::exists(finalName)) {
            const UserMessage replace{"名前を付けて保存",
                                      utf8(QFileInfo(finalName).fileName()) + " は既に存在します。\n上書きしますか？",
                                      MessageIcon::Warning};
            if (dialogs_->askYesNo(this, replace) != DialogAnswer::Yes) {
                proposed = chosen;
                continue;
            }
        }
        QDir::setCurrent(QFileInfo(finalName).absolutePath());
        if (!writeDataFile(workspace_.document, utf8(finalName))) return false;
        state.fileName = splitDataPath(utf8(finalName)).fileName;
        setWindowTitle(qs(windowCaption(state.fileName)));
        return true;
    }
}

void MainWindow::saveAs() {
    if (!saveAsInto()) workspace_.document.state.saveFailed = true;
}

void MainWindow::saveOverwrite() {
    const std::string& fileName = workspace_.document.state.fileName;
    if (fileName.empty()) {
        saveAs();
        return;
    }
    if (!writeDataFile(workspace_.document, fileName)) {
        dialogs_->showMessage(this, UserMessage{"上書き保存", "ファイルを保存できませんでした。\n" +
                                                                  utf8(QDir::current().filePath(qs(fileName))),
                                                MessageIcon::Warning});
    }
}

void MainWindow::newDocument() {
    if (!askSave()) return;
    clearWorkspace(workspace_);
    if (!workspace_.document.state.listEdited) dataList_->clearContents();
    writeSheetCaptions(workspace_);
    refreshSheet();
    refreshStyleTable();
    showDataList();
    workspace_.document.state.fileName.clear();
}

void MainWindow::exitProgram() {
    if (!askSave()) return;
    closing_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_ && !askSave()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

// ---- views and drawing

void MainWindow::showGraphView() {
    viewStack_->setCurrentWidget(canvasPane_);
    mnuGraphVisible_->setChecked(true);
    mnuDataVisible_->setChecked(false);
    drawGraph();
}

void MainWindow::showDataList() {
    mnuGraphVisible_->setChecked(false);
    mnuDataVisible_->setChecked(true);
    for (QAction* graphOnly : {mnuDrawStyle_->menuAction(), mnuMetaPaste_, mnuMetaSave_}) graphOnly->setVisible(false);
    viewStack_->setCurrentWidget(dataList_);
    dataList_->scrollToTop();
    dataList_->setCurrentCell(0, 0);
}

void MainWindow::togglePropertyWindow() {
    // The action has already moved its check mark.
    const bool shown = mnuPropertyShow_->isChecked();
    sheet_->hideEditors();
    styleTable_->hideLists();
    propertyPane_->setVisible(shown);
    styleTable_->setVisible(shown);
    layoutWindow();
}

void MainWindow::setTitlesToDefault() {
    workspace_.graph.titleAtDefault.fill(-1);
    drawGraph();
}

void MainWindow::drawGraph() {
    // A text entry under way survives a redraw; it still commits to the row it was opened for.
    sheet_->hideLists();
    styleTable_->hideLists();
    RenderResult result;
    {
        WaitCursor wait;
        for (QAction* graphOnly : {mnuDrawStyle_->menuAction(), mnuMetaPaste_, mnuMetaSave_}) graphOnly->setVisible(true);
        PaperCanvas* canvas = canvasPane_->canvas();
        canvas->clearPicture();
        mnuGraphVisible_->setChecked(true);
        mnuDataVisible_->setChecked(false);

        RenderTarget target;
        target.pageWidthTwips = roundHalfEven(workspace_.canvas.widthTwips);
        target.pageHeightTwips = roundHalfEven(workspace_.canvas.heightTwips);
        result = renderGraph(workspace_.document, workspace_.graph, *measurer_, target);
        if (result.picture && result.picture->recording) canvas->setRecording(result.picture->recording);
        counterX_->setText(qs(result.counterTexts[0]));
        counterY1_->setText(qs(result.counterTexts[1]));
        counterY2_->setText(qs(result.counterTexts[2]));

        workspace_.sheetCurrent = {0, 0};
        sheet_->setCurrentCellQuietly(0, 0);
        workspace_.styles.currentRow = 1;
        workspace_.styles.currentColumn = 0;
        styleTable_->setCurrentStyleCell(1, 0);
        viewStack_->setCurrentWidget(canvasPane_);
        styleTable_->fitButton()->hide();
    }
    // Messages come after the grids are back in view, as the pass left them.
    showMessages(result.messages);

    const int h = canvasPane_->horizontalBar()->value();
    const int v = canvasPane_->verticalBar()->value();
    updateCanvasScrollBars();
    canvasPane_->horizontalBar()->setValue(h);
    canvasPane_->verticalBar()->setValue(v);
    placeFitButton();
}

// ---- canvas geometry

void MainWindow::setCanvasSize() {
    canvasPane_->canvas()->setSizeTwips(workspace_.canvas.widthTwips, workspace_.canvas.heightTwips);
}

void MainWindow::moveCanvasToOrigin() { updateCanvasScrollBars(); }

void MainWindow::updateCanvasScrollBars() {
    if (viewStack_->currentWidget() != canvasPane_) return;
    CanvasViewport viewport;
    viewport.backgroundWidth = canvasPane_->areaWidthTwips();
    viewport.backgroundHeight = canvasPane_->areaHeightTwips();
    viewport.vScrollLeft = viewport.backgroundWidth;
    viewport.vScrollWidth = pixelsToTwips(CanvasPane::kBarPixels);
    viewport.hScrollTop = viewport.backgroundHeight;
    const CanvasScrollLayout layout = kelvaro::updateCanvasScrollBars(viewport, workspace_.canvas);
    canvasPane_->placeArea(twipsToPixels(layout.backgroundWidth), twipsToPixels(layout.backgroundHeight),
                           layout.horizontal.visible, layout.vertical.visible);
    const auto apply = [](QScrollBar* bar, const ScrollBarLayout& values) {
        const QSignalBlocker block(bar);
        bar->setRange(values.minimum, values.maximum);
        bar->setSingleStep(std::max<int>(1, values.smallChange));
        bar->setPageStep(std::max<int>(1, values.largeChange));
        bar->setValue(values.value);
    };
    apply(canvasPane_->horizontalBar(), layout.horizontal);
    apply(canvasPane_->verticalBar(), layout.vertical);
    canvasPane_->moveCanvasToBars();
}

void MainWindow::changeZoomFromList(const QString& text, bool enterKey) {
    const ZoomChange change = changeZoom(workspace_.graph, workspace_.canvas, utf8(text), enterKey);
    zoomList_->setEditText(qs(change.text));
    if (!change.changed) return;
    workspace_.canvas = change.canvas;
    canvasPane_->canvas()->clearPicture();
    setCanvasSize();
    updateCanvasScrollBars();
    drawGraph();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == zoomList_ || watched == zoomList_->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            changeZoomFromList(zoomList_->currentText(), true);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- layout

void MainWindow::clampStyleSplitter() {
    // The style table's top stays between a third of the window and 1960 twips above its bottom.
    // Tops count from the client area under the menu bar; the window's height is its outer one.
    const int outerHeight = frameGeometry().height();
    const int splitterTop = styleSplitter_->mapTo(this, QPoint(0, 0)).y() - menuBar()->height();
    const int minTop = outerHeight / 3 - splitterTop;
    const int maxTop = outerHeight - 1960 / 15 - splitterTop;
    QList<int> sizes = styleSplitter_->sizes();
    if (sizes.size() != 2 || maxTop < minTop) return;
    const int total = sizes[0] + sizes[1];
    const int top = std::clamp(sizes[0], minTop, maxTop);
    if (top != sizes[0]) styleSplitter_->setSizes({top, total - top});
}

void MainWindow::layoutWindow() {
    styleTable_->fitButton()->hide();
    sheet_->fontButton()->hide();
    const int h = canvasPane_->horizontalBar()->value();
    const int v = canvasPane_->verticalBar()->value();
    updateCanvasScrollBars();
    canvasPane_->horizontalBar()->setValue(h);
    canvasPane_->verticalBar()->setValue(v);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    styleTable_->fitButton()->hide();
    sheet_->fontButton()->hide();
}

}  // namespace kelvaro
