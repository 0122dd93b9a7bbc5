// Operations on the document, the settings and the style table together.
#include "settings/workspace.h"

#include "settings/page_geometry.h"

#include <algorithm>

namespace kelvaro {

// The order matters: the workspace is emptied and the captions written before the frame, marker
// and zoom values are set, and the canvas is rescaled only after rescaleRatio and zoom are set to
// 1.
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
    // applyPaper is asked for paper item 2. When it gives no size, the canvas keeps the size that
    // rescaleCanvas just produced.
    if (const std::optional<CanvasSize> canvas = applyPaper(graph, 2)) workspace.canvas = *canvas;
    // Each title slot gets empty text, the default face at 14 pt, and is marked as being at its
    // default.
    for (int title = 0; title < kTitleCount; ++title) {
        graph.titleText[title].clear();
        graph.titleFonts[title].fontName = std::string(kDefaultTitleFace);
        graph.titleFonts[title].sizePt = 14.0f;
        graph.titleAtDefault[title] = true;
    }
}

// This clears only the document, the style table and the log flags. The captions and the sheet's
// current cell are left for writeSheetCaptions.
void clearWorkspace(Workspace& workspace) {
    clearDocument(workspace.document);
    clearStyleTable(workspace.styles);
    clearLogFlags(workspace.graph);
}

void writeSheetCaptions(Workspace& workspace) {
    workspace.sheetCurrent = {0, 0};
    writeStyleHeaders(workspace.styles);
}

// An appendBase of -1 marks a document that was replaced rather than appended to. Only then are
// the sheet defaults reset, while applyDefaultStyles runs in every case. The return value is
// `replaced` even when resetSheetDefaults gave no canvas size.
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
    // The && short-circuits: when the read took no table, resetGraphDefaults does not run and the
    // result is false.
    return result.tableRead && resetGraphDefaults(workspace);
}

namespace {

// Puts back the records and style rows of the first `keptColumns` + 1 columns from before the
// list's read-back or the watched file's read and gives the columns after them their defaults.
void keepSeriesStyles(Workspace& workspace, const std::array<SeriesRecord, kSeriesRecords>& recordsBefore,
                      const StyleTable& tableBefore, int keptColumns) {
    Document& document = workspace.document;
    StyleTable& table = workspace.styles;
    // The table is emptied before anything is copied back, so rows past keptColumns + 1 start
    // blank. Row 0, the headers, is restored as it was.
    clearStyleTable(table);
    table.cells[0] = tableBefore.cells[0];
    // For example, lastColumn 3 before and 2 after gives keptColumns 2, so records and rows 1..3
    // come back from the snapshot and row 4 onward is left for applyDefaultStyles.
    for (int k = 1; k <= keptColumns + 1; ++k) {
        document.records[k] = recordsBefore[static_cast<std::size_t>(k)];
        table.cells[k] = tableBefore.cells[k];
    }
    // A result of 0 from findXRecord means that no restored record is the X column.
    if (findXRecord(document) == 0) {
        // The X column was among those removed: the first column is X again, as after a read.
        clearSeriesFields(document.records[1]);
        table.cells[1] = {};
        table.cells[1][kStyleColName] = seriesName(document.state, 0);
        table.cells[1][kStyleColAxis] = std::string(kSeriesAxisItems[0]);
    }
    // appendBase is set to keptColumns only for the applyDefaultStyles call, so the document looks
    // appended after the kept columns. It is set back to -1 at once, so no later call sees the
    // temporary value.
    document.state.appendBase = static_cast<std::int16_t>(keptColumns);
    applyDefaultStyles(document, table);
    document.state.appendBase = -1;
}

}  // namespace

// A series exists when row 1's name cell is not empty.
bool hasSeries(const Workspace& workspace) { return !workspace.styles.cells[1][kStyleColName].empty(); }

bool takeListReadBack(Workspace& workspace, DataList& list, ListStyles styles) {
    // KeepExisting with no series before falls through to the full reset below, just like
    // Defaults.
    if (styles == ListStyles::KeepExisting && hasSeries(workspace)) {
        // The records, the table and lastColumn are copied before readBackList overwrites the
        // document, because keepSeriesStyles rebuilds from these copies.
        const std::array<SeriesRecord, kSeriesRecords> recordsBefore = workspace.document.records;
        const StyleTable tableBefore = workspace.styles;
        const int lastColumnBefore = workspace.document.table.lastColumn;
        readBackList(workspace.document, list);
        keepSeriesStyles(workspace, recordsBefore, tableBefore,
                         std::min<int>(lastColumnBefore, workspace.document.table.lastColumn));
        workspace.sheetCurrent = {1, 1};
        workspace.document.state.listEdited = false;
        // The sheet was not reset on this path, so the caller gets false.
        return false;
    }
    clearWorkspace(workspace);
    writeSheetCaptions(workspace);
    readBackList(workspace.document, list);
    const bool reset = resetGraphDefaults(workspace);
    workspace.document.state.listEdited = false;
    return reset;
}

bool takeWatchedData(Workspace& workspace, Document&& fresh, const ReadResult& read) {
    // This check comes before any state is touched, so a rejected read leaves the workspace
    // exactly as it was.
    if (!read.tableRead || fresh.table.lastRow < 0) return false;
    Document& document = workspace.document;
    const int lastColumnBefore = document.table.lastColumn;
    const std::array<SeriesRecord, kSeriesRecords> recordsBefore = document.records;
    const StyleTable tableBefore = workspace.styles;
    // The table is moved out of `fresh`, which is left with a moved-from table.
    document.table = std::move(fresh.table);
    document.state.readCutShort = read.stoppedEarly;
    document.state.listFilled = false;
    // Record k belongs to data column k - 1: those of the columns the file lost are emptied.
    const int keptColumns = std::min<int>(lastColumnBefore, document.table.lastColumn);
    for (int k = keptColumns + 2; k < kSeriesRecords; ++k)
        clearSeriesFields(document.records[static_cast<std::size_t>(k)]);
    keepSeriesStyles(workspace, recordsBefore, tableBefore, keptColumns);
    return true;
}

}  // namespace kelvaro
