// The main window: start-up, menus, layout and the commands.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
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

#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/style_table.h"

namespace kelvaro {

namespace {

const QString kDesignCaption = QStringLiteral("Kelvaro 32  Version 2.02");
constexpr int kZoomItems[] = {100, 75, 50, 20, 10};

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

template <std::size_t N>
void fillList(QComboBox* list, const std::array<std::string_view, N>& items) {
    for (std::string_view item : items) list->addItem(qs(item));
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<DialogService> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogService>()) {
    setObjectName("Form1");
    setWindowTitle(kDesignCaption);
    buildMenus();
    buildLayout();
    startUp();
}

MainWindow::~MainWindow() = default;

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
    mnuAutoFill_->menuAction()->setObjectName("mnuAutoFill");
    const char* autoFillCaptions[] = {"なし(&N)", "下方向(&D)", "右方向(&R)"};
    for (int i = 0; i < 3; ++i) {
        QAction* item = addCommand(mnuAutoFill_, "mnuAutoFillItem", autoFillCaptions[i]);
        item->setCheckable(true);
        item->setData(i);
    }
    edit->addSeparator();
    mnuDrawStyle_ = edit->addMenu("描画ｽﾀｲﾙの一括変換(&A)");
    mnuDrawStyle_->setObjectName("mnuDrawStyle");
    mnuDrawStyle_->menuAction()->setObjectName("mnuDrawStyle");
    edit->addSeparator();
    mnuTitleDefo_ = addCommand(edit, "mnuTitleDefo", "ﾀｲﾄﾙ表示位置をﾃﾞﾌｫﾙﾄにする。");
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
    zoomList_->setToolTip("ｽﾞｰﾑ");
    zoomList_->setMinimumContentsLength(4);
    auto* percent = new QLabel("(%)", strip);
    counterX_ = new QLabel("X:", strip);
    counterX_->setObjectName("lblCounterX");
    counterX_->setToolTip("Ｘ軸ﾓﾆﾀ");
    counterY1_ = new QLabel("Y1:", strip);
    counterY1_->setObjectName("lblCounterY1");
    counterY1_->setToolTip("Ｙ１軸ﾓﾆﾀ");
    counterY2_ = new QLabel("Y2:", strip);
    counterY2_->setObjectName("lblCounterY2");
    counterY2_->setToolTip("Ｙ２軸ﾓﾆﾀ");
    stripRow->addStretch(1);
    stripRow->addWidget(zoomList_);
    stripRow->addWidget(percent);
    stripRow->addSpacing(16);
    for (QLabel* counter : {counterX_, counterY1_, counterY2_}) {
        counter->setMinimumWidth(120);
        stripRow->addWidget(counter);
    }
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
    explanation_ = new QLabel("説明", explanationFrame_);
    explanation_->setObjectName("lblQ");
    explanation_->setWordWrap(true);
    explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation_->setMinimumHeight(3 * explanation_->fontMetrics().height());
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
    dataList_ = new QTableWidget(3000, 100, viewStack_);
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

    styleTable_ = new StyleTable;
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

    zoomList_->lineEdit()->installEventFilter(this);
    connect(zoomList_, qOverload<int>(&QComboBox::activated), this, [this](int) { changeZoomFromList(false); });
    connect(zoomList_->lineEdit(), &QLineEdit::returnPressed, this, [this] { changeZoomFromList(true); });
}

void MainWindow::startUp() {
    clearDocument(document_);

    const QSize startSize(1016, 740);
    resize(startSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    paneSplitter_->setSizes({4200 / 15, 1016 - 4200 / 15});
    styleSplitter_->setSizes({740 - 170, 130});

    setDocumentCommandsEnabled(false);
    mnuGraphVisible_->setChecked(true);

    for (int row = 0; row < kSheetRows; ++row) sheet_->setCaption(row, qs(kSheetCaptions[static_cast<std::size_t>(row)]));
    sheet_->setCurrentCellQuietly(0, 0);

    fillList(sheet_->listEditor(SheetEditor::AxisKind), kAxisKindItems);
    fillList(sheet_->listEditor(SheetEditor::TickMode), kTickModeItems);
    fillList(sheet_->listEditor(SheetEditor::Paper), kStandardPaperItems);
    fillList(sheet_->listEditor(SheetEditor::Orientation), kOrientationItems);
    for (int zoom : kZoomItems) zoomList_->addItem(QString::number(zoom));
    zoomList_->setCurrentIndex(0);
    zoomList_->setEditText("100");
}

void MainWindow::setDocumentCommandsEnabled(bool enabled) {
    for (QAction* action : {mnuAdd_, mnuSave_, mnuSaveAs_}) action->setEnabled(enabled);
}

void MainWindow::setCaptionFileName() {
    setWindowTitle("Kelvaro 32 - [" + QString::fromStdString(document_.state.fileName) + "]");
}

void MainWindow::clampStyleSplitter() {
    // The style table's top stays between a third of the window and 1960 twips above its bottom.
    const int outerHeight = frameGeometry().height();
    const int splitterTop = styleSplitter_->mapTo(this, QPoint(0, 0)).y();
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
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    styleTable_->fitButton()->hide();
    sheet_->fontButton()->hide();
}

void MainWindow::changeZoomFromList(bool fromEnter) {
    (void)fromEnter;
}

void MainWindow::openFileAtStart(const QString& path) { (void)path; }
void MainWindow::newDocument() {}
void MainWindow::openData() {}
void MainWindow::addData() {}
void MainWindow::saveOverwrite() {}
void MainWindow::saveAs() {}
void MainWindow::importClipboard() {}

void MainWindow::exitProgram() { close(); }

void MainWindow::showGraphView() {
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
    // The action has already flipped its check mark.
    const bool shown = mnuPropertyShow_->isChecked();
    propertyPane_->setVisible(shown);
    styleTable_->setVisible(shown);
    layoutWindow();
}

void MainWindow::drawGraph() {
    for (QAction* graphOnly : {mnuDrawStyle_->menuAction(), mnuMetaPaste_, mnuMetaSave_}) graphOnly->setVisible(true);
    mnuGraphVisible_->setChecked(true);
    mnuDataVisible_->setChecked(false);
    viewStack_->setCurrentWidget(canvasPane_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
}

}  // namespace kelvaro
