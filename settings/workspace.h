// The state the main window owns for the whole run: the document, the graph settings, the style
// table's texts and the canvas size, with the operations that touch more than one of them.
#pragma once

#include "document/data_file_reader.h"
#include "document/data_list.h"
#include "document/data_table.h"
#include "settings/graph_settings.h"
#include "settings/style_table.h"

namespace kelvaro {

struct Workspace {
    Document document;
    GraphSettings graph;
    StyleTable styles;
    CanvasSize canvas;      // the canvas Zoduz, canvas twips
    GridCell sheetCurrent;  // the property sheet's current cell
};

// Start-up's share of the core: empty document, captions, the frame and zoom defaults, canvas
// rescaled at ratio 1 and sized for A4 portrait. Printer offsets and the catalogue are the
// caller's (they come from files).
void initializeWorkspace(Workspace& workspace);

// The document reset: clearDocument, the style table emptied, transform and log flags cleared.
// The data list grid is the caller's (cleared only while listEdited is not set).
void clearWorkspace(Workspace& workspace);

// The sheet's captions are kSheetCaptions; this writes the style table's headers and puts both
// grids' current cells where the UI shows them: sheet (0, 0), style table row 1.
void writeSheetCaptions(Workspace& workspace);

// After a read (or the data list's read-back): the sheet defaults when the document was replaced
// (appendBase -1), then the default styles of the new series. The sheet's current cell becomes
// (1, 1). Returns true when the sheet was reset, which also sized the canvas for A4 portrait: the
// caller moves it to 200, 200 and lays out the scroll bars.
bool resetGraphDefaults(Workspace& workspace);

// The workspace's share of a finished read: after a replacing read the rest of the document reset
// (style table, transform and log flags) and the captions; after a read that filled the table,
// resetGraphDefaults. Returns what resetGraphDefaults returned (false when it did not run).
bool settleAfterRead(Workspace& workspace, const ReadResult& result);

// What the read-back of an edited data list does to the graph drawn before.
enum class ListStyles {
    Defaults,      // the sheet and every series at their defaults
    KeepExisting,  // the sheet and the series that still exist as they were; new series at defaults
};

// Whether the style table shows a series: the workspace holds a document to draw.
bool hasSeries(const Workspace& workspace);

// The draw command's share when the data list was edited: the list's texts read back as a new
// document, the graph's settings as `styles` says, listEdited cleared. The list keeps its texts.
// With Defaults the document is reset first; KeepExisting does that too when there was no series
// before, and when no kept series is the X column column 1 takes that role again. Returns true
// when the sheet was reset (which also sized the canvas, see resetGraphDefaults).
bool takeListReadBack(Workspace& workspace, DataList& list, ListStyles styles = ListStyles::Defaults);

// A watched data file read again in place of the document's data. `fresh` is the file read with
// readCompleteLines into a document of appendBase -1, `read` that read's result. The table comes
// from `fresh`; the sheet, the frame, the fonts, the title places, the log flags and the styles of
// the series both documents have stay as they are; the series beyond the old ones take their
// default styles, as after an add, and the rows of series the file no longer has are emptied.
// Nothing is taken (false) from a read that took no table or found no complete line: a file
// being written again from its start is empty for a moment, and its styles must outlive that.
bool takeWatchedData(Workspace& workspace, Document&& fresh, const ReadResult& read);

}  // namespace kelvaro
