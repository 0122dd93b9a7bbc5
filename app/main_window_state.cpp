// The main window's whole state at once: a workspace put in from elsewhere or put back by undo and
// redo, shown in every view and drawn once; the history of edits.
#include "app/main_window.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "app/title_font_dialog.h"
#include "settings/page_geometry.h"

namespace kelvaro {

using namespace window;

namespace {

// The zoom list's text for a zoom: the percentage as the list writes it ("75", not "74.99999").
QString zoomText(float zoom) { return QString::number(double(zoom) * 100, 'g', 6); }

// A document that holds a table: the commands on the document apply to it.
bool holdsTable(const Document& document) {
    const DataTable& table = document.table;
    return table.lastColumn > 0 || table.lastRow > 0 || table.at(0, 0).state != CellState::Empty;
}

}  // namespace

void MainWindow::adoptWorkspace(Workspace workspace) {
    workspace_ = std::move(workspace);
    // Entries not yet drawn are the user's work; otherwise the list shows the new document the
    // next time it is opened.
    if (!workspace_.document.state.listEdited) {
        dataList_->clearTexts();
        workspace_.document.state.listFilled = false;
    }
    frameEditor_->forgetAxisMaps();
    if (holdsTable(workspace_.document)) setDocumentCommandsEnabled(true);
    showWorkspace();
}

void MainWindow::showWorkspace() {
    sheet_->hideEditors();
    styleTable_->hideLists();
    dataList_->discardEditing();
    zoomList_->setEditText(zoomText(workspace_.graph.zoom));
    setCanvasSize();
    frameEditor_->layOnFrame();
    refreshSheet();
    refreshStyleTable();
    if (fontDialog_->isVisible())
        fontDialog_->loadRecord(workspace_.graph.titleFonts[static_cast<std::size_t>(fontTarget_)]);
    // The draw puts the grids' current cells at their start; the state shown keeps its own.
    const GridCell sheetCurrent = workspace_.sheetCurrent;
    StyleTable& styles = workspace_.styles;
    const int styleRow = styles.currentRow;
    const int styleColumn = styles.currentColumn;
    const std::int16_t styleHighlight = styles.currentStyleRow;
    drawWorkspace(CanvasScroll::Keep);
    workspace_.sheetCurrent = sheetCurrent;
    sheet_->setCurrentCellQuietly(sheetCurrent.row, sheetCurrent.column);
    styles.currentRow = styleRow;
    styles.currentColumn = styleColumn;
    styleTable_->setCurrentStyleCell(styles.currentRow, styles.currentColumn);
    placeFitButton();
    styles.currentStyleRow = styleHighlight;
    styleTable_->highlightRow(styles.currentStyleRow);
}

void MainWindow::recordStep(std::string_view name) {
    if (stepDepth_ > 0) return;
    if (history_.record(workspace_, dataList_->listModel()->list(), std::string(name))) updateUndoCommands();
}

void MainWindow::absorbChanges() {
    if (stepDepth_ > 0) return;
    history_.absorb(workspace_, dataList_->listModel()->list());
}

void MainWindow::resetHistory() {
    history_.reset(workspace_, dataList_->listModel()->list());
    updateUndoCommands();
}

void MainWindow::markSaved() {
    history_.absorb(workspace_, dataList_->listModel()->list());
    history_.markSaved();
}

void MainWindow::updateUndoCommands() { edits_->showSteps(qs(history_.undoName()), qs(history_.redoName())); }

void MainWindow::undo() {
    if (!history_.canUndo()) return;
    WaitCursor wait;
    const float zoomBefore = workspace_.graph.zoom;
    const std::string fileNameBefore = workspace_.document.state.fileName;
    dataList_->discardEditing();
    dataList_->listModel()->changeAll([&](DataList& list) { history_.undo(workspace_, list); });
    showRestoredState(zoomBefore, fileNameBefore);
}

void MainWindow::redo() {
    if (!history_.canRedo()) return;
    WaitCursor wait;
    const float zoomBefore = workspace_.graph.zoom;
    const std::string fileNameBefore = workspace_.document.state.fileName;
    dataList_->discardEditing();
    dataList_->listModel()->changeAll([&](DataList& list) { history_.redo(workspace_, list); });
    showRestoredState(zoomBefore, fileNameBefore);
}

void MainWindow::showRestoredState(float zoomBefore, const std::string& fileNameBefore) {
    workspace_.document.state.modified = history_.differsFromSaved();
    const std::string& fileName = workspace_.document.state.fileName;
    if (fileName != fileNameBefore)
        setWindowTitle(qs(windowCaption(fileName.empty() ? std::string(kNoTitleName) : fileName)));
    // Zoom is no step: a state recorded at another zoom is shown at the one the window has, as
    // the zoom list would set it.
    const ZoomChange zoom = changeZoom(workspace_.graph, workspace_.canvas, utf8(zoomText(zoomBefore)), false);
    if (zoom.changed) workspace_.canvas = zoom.canvas;
    showWorkspace();
    // The pass's fit texts and title places are no step either.
    absorbChanges();
    updateUndoCommands();
}

}  // namespace kelvaro
