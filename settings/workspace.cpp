// Operations on the document, the settings and the style table together.
#include "settings/workspace.h"

#include "settings/page_geometry.h"

namespace kelvaro {

void initializeWorkspace(Workspace& workspace) {
    clearWorkspace(workspace);
    writeSheetCaptions(workspace);
    GraphSettings& graph = workspace.graph;
    graph.frameLeft = 1200;
    graph.frameTop = 150;
    graph.frameRight = 5400;
    graph.frameBottom = 2890;
    graph.pageFrame = PageFrame{};
    graph.markerSizePercent = 2.0f;
    graph.rescaleRatio = 1.0f;
    graph.zoom = 1.0f;
    workspace.canvas = rescaleCanvas(graph, workspace.canvas);
    if (const std::optional<CanvasSize> canvas = applyPaper(graph, 2)) workspace.canvas = *canvas;
    for (int title = 0; title < kTitleCount; ++title) {
        graph.titleText[title].clear();
        graph.titleFonts[title].fontName = std::string(kDefaultTitleFace);
        graph.titleFonts[title].sizePt = 14.0f;
        graph.titleAtDefault[title] = true;
    }
}

void clearWorkspace(Workspace& workspace) {
    clearDocument(workspace.document);
    clearStyleTable(workspace.styles);
    clearLogFlags(workspace.graph);
}

void writeSheetCaptions(Workspace& workspace) {
    workspace.sheetCurrent = {0, 0};
    writeStyleHeaders(workspace.styles);
}

bool resetGraphDefaults(Workspace& workspace) {
    const bool replaced = workspace.document.state.appendBase == -1;
    if (replaced) {
        if (const std::optional<CanvasSize> canvas = resetSheetDefaults(workspace.graph)) workspace.canvas = *canvas;
    }
    applyDefaultStyles(workspace.document, workspace.styles);
    workspace.sheetCurrent = {1, 1};
    return replaced;
}

bool settleAfterRead(Workspace& workspace, const ReadResult& result) {
    if (result.documentCleared) {
        // The reader cleared the table; the rest of the document reset is ours.
        clearStyleTable(workspace.styles);
        clearLogFlags(workspace.graph);
        writeSheetCaptions(workspace);
    }
    return result.tableRead && resetGraphDefaults(workspace);
}

bool takeListReadBack(Workspace& workspace, DataList& list) {
    clearWorkspace(workspace);
    writeSheetCaptions(workspace);
    readBackList(workspace.document, list);
    const bool reset = resetGraphDefaults(workspace);
    workspace.document.state.listEdited = false;
    return reset;
}

bool takeWatchedData(Workspace& workspace, Document&& fresh, const ReadResult& read) {
    if (!read.tableRead || fresh.table.lastRow < 0) return false;
    Document& document = workspace.document;
    const int oldLastColumn = document.table.lastColumn;
    const int newLastColumn = fresh.table.lastColumn;
    document.table = std::move(fresh.table);
    document.state.readCutShort = read.stoppedEarly;
    document.state.listFilled = false;

    // Record k belongs to data column k - 1.
    for (int k = newLastColumn + 2; k <= oldLastColumn + 1 && k < kStyleRows; ++k) {
        clearSeriesFields(document.records[static_cast<std::size_t>(k)]);
        for (std::string& cell : workspace.styles.cells[static_cast<std::size_t>(k)]) cell.clear();
    }
    const std::int16_t appendBase = document.state.appendBase;
    document.state.appendBase = static_cast<std::int16_t>(oldLastColumn);
    applyDefaultStyles(document, workspace.styles);
    document.state.appendBase = appendBase;
    return true;
}

}  // namespace kelvaro
