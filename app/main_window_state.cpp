// The main window taking a whole workspace at once (a graph file opened, a recovery restored):
// the data list, sheet, style table, paper list, zoom box, canvas and title fonts shown from it.
#include "app/main_window.h"

#include <QComboBox>
#include <cmath>

#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "app/title_font_dialog.h"

namespace kelvaro {

using namespace window;

void MainWindow::adoptWorkspace(Workspace workspace) {
    sheet_->hideEditors();
    styleTable_->hideLists();
    workspace_ = std::move(workspace);
    DocumentState& state = workspace_.document.state;
    state.listEdited = false;
    state.listFilled = false;
    dataList_->clearTexts();
    frameEditor_->forgetAxisMaps();

    QComboBox* papers = sheet_->listEditor(SheetEditor::PaperList);
    papers->clear();
    fillList(papers, kStandardPaperItems);
    for (const PaperRecord& paper : workspace_.graph.papers) papers->addItem(qs(paper.name));
    zoomList_->setEditText(QString::number(std::lround(workspace_.graph.zoom * 100.0f)));

    const DataTable& table = workspace_.document.table;
    setDocumentCommandsEnabled(table.lastRow > 0 || table.lastColumn > 0);
    setCanvasSize();
    frameEditor_->layOnFrame();
    refreshSheet();
    refreshStyleTable();
    if (fontDialog_ && fontDialog_->isVisible())
        fontDialog_->loadRecord(workspace_.graph.titleFonts[static_cast<std::size_t>(fontTarget_)]);
    showGraphView();
    moveCanvasToOrigin();
}

}  // namespace kelvaro
