// The main window's areas: toolbar strip, property pane, canvas, data list, style table, status
// bar, and how they follow the window's size.
#include "app/main_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/main_window_support.h"
#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/status_clock.h"
#include "app/style_grid.h"
#include "app/tool_bar.h"
#include "settings/page_geometry.h"
#include "settings/units.h"

namespace kelvaro {

using namespace window;

namespace {

// The property pane's widest: 4500 twips, or half the window in a wider window.
int propertyPaneMaximumWidth(int windowWidth) { return std::max(4500 / kScreenTwipsPerPixel, windowWidth / 2); }

}  // namespace

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);

    // The toolbar strip: the buttons, zoom and the coordinate monitor.
    auto* strip = new QWidget(central);
    strip->setObjectName("toolStrip");
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 0, 4, 0);
    hint_ = new QLabel(statusBar());
    hint_->setObjectName("lblToolTipHint");
    toolBar_ = new ToolBar(hint_, strip);
    stripRow->addWidget(toolBar_);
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
    // Button 8 on the heading's right end closes the property window.
    auto* headingRow = new QHBoxLayout(propertyHeading_);
    headingRow->setContentsMargins(0, 0, 2, 0);
    headingRow->addStretch(1);
    headingRow->addWidget(toolBar_->button(ToolBar::kPropertyButton));
    paneColumn->addWidget(propertyHeading_);
    paneColumn->addWidget(sheet_, 1);
    paneColumn->addWidget(explanationFrame_);
    // The vertical splitter may stand from 500 twips from the left to 4500 twips or half the
    // window, whichever is wider, so that long titles fit in a wide window.
    propertyPane_->setMinimumWidth(500 / kScreenTwipsPerPixel);
    propertyPane_->setMaximumWidth(propertyPaneMaximumWidth(width()));

    // Canvas area and the data list in its place.
    viewStack_ = new QStackedWidget;
    canvasPane_ = new CanvasPane(viewStack_);
    frameEditor_ = new FrameEditor(canvasPane_, workspace_.graph);
    dataList_ = new DataListView(viewStack_);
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
    // The style table grows with the window along with the canvas, so that a larger window shows
    // more of its hundred rows.
    styleSplitter_->setStretchFactor(0, 1);
    styleSplitter_->setStretchFactor(1, 1);
    for (QSplitter* splitter : {paneSplitter_, styleSplitter_}) {
        // A bar that can be seen and grabbed.
        splitter->setHandleWidth(6);
        QSplitterHandle* handle = splitter->handle(1);
        QPalette palette = handle->palette();
        palette.setColor(QPalette::Window, QColor(176, 176, 176));
        handle->setPalette(palette);
        handle->setAutoFillBackground(true);
    }
    column->addWidget(styleSplitter_, 1);
    setCentralWidget(central);

    clock_ = new StatusClock(settingsFile_, statusBar());
    statusBar()->addWidget(hint_, 1);
    statusBar()->addPermanentWidget(clock_);

    connect(styleSplitter_, &QSplitter::splitterMoved, this, [this] {
        sheet_->hideEditors();
        styleTable_->hideLists();
        clampStyleSplitter();
        styleTableBase_ = styleSplitter_->sizes().value(1);
        styleSplitterBase_ = styleSplitter_->height();
    });
    connect(paneSplitter_, &QSplitter::splitterMoved, this, [this] {
        sheet_->hideEditors();
        styleTable_->hideLists();
    });
    connect(canvasPane_, &CanvasPane::resized, this, &MainWindow::layoutWindow);
    connect(canvasPane_, &CanvasPane::zoomStepRequested, this, &MainWindow::stepZoom);

    // Keys reach the list itself (its text field is focus proxied to it); a key sent straight to
    // the text field is caught there too.
    zoomList_->installEventFilter(this);
    zoomList_->lineEdit()->installEventFilter(this);
    // The splitter shares out a new height itself first; the style table's share follows after.
    styleSplitter_->installEventFilter(this);
    connect(zoomList_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { changeZoomFromList(zoomList_->itemText(index), false); });
}

void MainWindow::clampStyleSplitter() {
    // The style table's top stays between a third of the window and 1960 twips above its bottom.
    // Tops count from the client area under the menu bar; the window's height is its outer one.
    const int outerHeight = frameGeometry().height();
    const int splitterTop = styleSplitter_->mapTo(this, QPoint(0, 0)).y() - menuBar()->height();
    const int minTop = outerHeight / 3 - splitterTop;
    const int maxTop = outerHeight - 1960 / kScreenTwipsPerPixel - splitterTop;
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

void MainWindow::growStyleTable() {
    const QList<int> sizes = styleSplitter_->sizes();
    if (sizes.size() != 2 || !styleTable_->isVisible()) return;
    const int total = sizes[0] + sizes[1];
    if (styleSplitterBase_ <= 0) {
        styleTableBase_ = sizes[1];
        styleSplitterBase_ = styleSplitter_->height();
        return;
    }
    const int grown = std::max(0, styleSplitter_->height() - styleSplitterBase_);
    const int table = std::min(styleTableBase_ + grown / 2, total);
    if (table != sizes[1]) styleSplitter_->setSizes({total - table, table});
    clampStyleSplitter();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    propertyPane_->setMaximumWidth(propertyPaneMaximumWidth(width()));
    styleTable_->fitButton()->hide();
    sheet_->fontButton()->hide();
}

}  // namespace kelvaro
