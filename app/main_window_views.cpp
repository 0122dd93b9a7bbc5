// The main window's views and the draw command: graph or data list, the canvas and its scroll
// bars, the zoom list.
#include "app/main_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "render/render_graph.h"
#include "settings/page_geometry.h"

namespace kelvaro {

using namespace window;

void MainWindow::showGraphView() {
    viewStack_->setCurrentWidget(canvasPane_);
    views_->graphVisible->setChecked(true);
    views_->dataVisible->setChecked(false);
    drawGraph();
}

void MainWindow::showDataList() {
    views_->graphVisible->setChecked(false);
    views_->dataVisible->setChecked(true);
    // These apply only to the graph; drawWorkspace shows them again.
    for (QAction* graphOnly : {mnuDrawStyle_->menuAction(), output_->copyImage, output_->saveImage})
        graphOnly->setVisible(false);
    WaitCursor wait;
    DocumentState& state = workspace_.document.state;
    const DataTable& table = workspace_.document.table;
    // Generic when the list was already filled or the table holds only cell (0,0); otherwise the
    // list is filled from the table and listFilled is set, so the next call is generic.
    const bool generic = state.listFilled || (table.lastRow == 0 && table.lastColumn == 0);
    std::vector<QString> names;
    // Style row 0 is skipped; one name for each row from 1 to kStyleRows - 1.
    for (int row = 1; row < kStyleRows; ++row)
        names.push_back(qs(workspace_.styles.cells[static_cast<std::size_t>(row)][kStyleColName]));
    dataList_->showTable(table, names, generic);
    if (!generic) state.listFilled = true;
    viewStack_->setCurrentWidget(dataList_);
    dataList_->setFocus();
    updateListCommands();
    // Filling the list from the table is no edit.
    absorbChanges();
}

void MainWindow::togglePropertyWindow() {
    // The action has already moved its check mark.
    const bool shown = views_->propertyShow->isChecked();
    sheet_->hideEditors();
    styleTable_->hideLists();
    // The property pane and the style table follow the same check mark, and layoutWindow shares
    // out the room again.
    propertyPane_->setVisible(shown);
    styleTable_->setVisible(shown);
    layoutWindow();
}

void MainWindow::setTitlesToDefault() {
    runStep(kStepTitlesToDefault, [this] {
        // Setting every title's flag and drawing inside one step lets undo put all the titles back
        // where they were at once.
        workspace_.graph.titleAtDefault.fill(true);
        drawGraph();
    });
}

void MainWindow::drawGraph(CanvasScroll scroll) {
    // A text entry under way survives a redraw; it still commits to the row it was opened for.
    sheet_->hideLists();
    styleTable_->hideLists();
    // Reading the list back replaces the document: a step. Otherwise a draw changes only what
    // the pass settles (fit texts, title places), which no step holds.
    const bool readsBack = workspace_.document.state.listEdited;
    // readsBack is taken before the read back, so the choice below rests on the state the draw
    // started from.
    readBackEditedList();
    drawWorkspace(scroll);
    if (readsBack) {
        recordStep(kStepListReadBack);
    } else {
        absorbChanges();
    }
}

void MainWindow::drawWorkspace(CanvasScroll scroll) {
    // result lives outside the block, so the wait cursor is gone before any message box opens.
    RenderResult result;
    {
        WaitCursor wait;
        for (QAction* graphOnly : {mnuDrawStyle_->menuAction(), output_->copyImage, output_->saveImage})
            graphOnly->setVisible(true);
        PaperCanvas* canvas = canvasPane_->canvas();
        canvas->clearPicture();
        views_->graphVisible->setChecked(true);
        views_->dataVisible->setChecked(false);

        result = renderGraph(workspace_.document, workspace_.graph, *measurer_,
                             canvasRequest(workspace_.graph, workspace_.canvas), frameEditor_->titleHandles());
        keepPassResults(workspace_.document, workspace_.graph, result);
        frameEditor_->afterDraw(result);
        // Without a recording the canvas stays as clearPicture left it.
        if (result.picture && result.picture->recording) canvas->setRecording(result.picture->recording);
        counterX_->setText(qs(result.counterTexts[0]));
        counterY1_->setText(qs(result.counterTexts[1]));
        counterY2_->setText(qs(result.counterTexts[2]));

        // The grids' current cells go back to their start; showWorkspace saves them before this
        // call and puts them back after it.
        workspace_.sheetCurrent = {0, 0};
        sheet_->setCurrentCellQuietly(0, 0);
        workspace_.styles.currentRow = 1;
        workspace_.styles.currentColumn = 0;
        styleTable_->setCurrentStyleCell(1, 0);
        viewStack_->setCurrentWidget(canvasPane_);
        // Hidden here; placeFitButton at the end decides whether it shows again.
        styleTable_->fitButton()->hide();
        updateListCommands();
    }
    // Messages come after the grids are back in view, as the pass left them.
    showMessages(result.messages);

    // The bars' values are read before updateCanvasScrollBars resets them from the layout. With
    // Keep, a bar at 120 that the layout sets to 0 is put back to 120, which Qt clamps to the new
    // range.
    const int h = canvasPane_->horizontalBar()->value();
    const int v = canvasPane_->verticalBar()->value();
    updateCanvasScrollBars();
    if (scroll == CanvasScroll::Keep) {
        canvasPane_->horizontalBar()->setValue(h);
        canvasPane_->verticalBar()->setValue(v);
    }
    placeFitButton();
}

void MainWindow::setCanvasSize() {
    canvasPane_->canvas()->setSizeTwips(workspace_.canvas.widthTwips, workspace_.canvas.heightTwips);
}

void MainWindow::moveCanvasToOrigin() { updateCanvasScrollBars(); }

void MainWindow::updateCanvasScrollBars() {
    // Behind the data list the bars are left as they are.
    if (viewStack_->currentWidget() != canvasPane_) return;
    CanvasViewport viewport;
    viewport.backgroundWidth = static_cast<float>(canvasPane_->areaWidthTwips());
    viewport.backgroundHeight = static_cast<float>(canvasPane_->areaHeightTwips());
    // The vertical bar sits at the background's right edge and the horizontal bar at its bottom.
    viewport.vScrollLeft = viewport.backgroundWidth;
    viewport.vScrollWidth = pixelsToTwips(CanvasPane::kBarPixels);
    viewport.hScrollTop = viewport.backgroundHeight;
    const CanvasScrollLayout layout = kelvaro::updateCanvasScrollBars(viewport, workspace_.canvas);
    canvasPane_->placeArea(twipsToPixels(layout.backgroundWidth), twipsToPixels(layout.backgroundHeight),
                           layout.horizontal.visible, layout.vertical.visible);
    const auto apply = [](QScrollBar* bar, const ScrollBarLayout& values) {
        // Signals are blocked so that setting the range and value does not move the canvas
        // part-way through; moveCanvasToBars moves it once at the end.
        const QSignalBlocker block(bar);
        bar->setRange(values.minimum, values.maximum);
        // A step of 0 from the layout becomes 1, so the arrows and the page clicks still move the
        // bar.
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
    // The list's text is set even when nothing changed, so a bad entry is replaced by the text
    // changeZoom gives back.
    zoomList_->setEditText(qs(change.text));
    if (!change.changed) return;
    workspace_.canvas = change.canvas;
    setCanvasSize();
    frameEditor_->layOnFrame();
    // A canvas in view goes back to its origin; behind the data list the bars keep their values.
    drawGraph(viewStack_->currentWidget() == canvasPane_ ? CanvasScroll::ToOrigin : CanvasScroll::Keep);
}

void MainWindow::stepZoom(bool zoomIn) {
    // No item past the list's first or last entry: nothing changes.
    const std::optional<std::string_view> item = zoomListStep(workspace_.graph.zoom, zoomIn);
    if (!item) return;
    zoomList_->setCurrentIndex(zoomList_->findText(qs(*item)));
    changeZoomFromList(qs(*item), false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == styleSplitter_ && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &MainWindow::growStyleTable, Qt::QueuedConnection);
    if ((watched == zoomList_ || watched == zoomList_->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are taken here and not passed on, so the combo box does
        // not handle them too; enterKey tells changeZoom that the user confirmed the text.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            changeZoomFromList(zoomList_->currentText(), true);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kelvaro
