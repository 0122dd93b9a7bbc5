// The graph file (.kelvaro): the whole graph as the user set it up (data table, property sheet,
// paper, series styles, title fonts and places, frame, zoom) in UTF-8 JSON, so that it opens again
// as it was. docs/graph-file.md describes the format; docs/graph-file.schema.json checks it.
//
// Use from the window and kelvaro-render:
//   save:  FileWriteResult r = saveGraphFile(path, workspace);      // atomic, as every file
//   open:  GraphFileRead read = openGraphFile(path, workspace.graph);
//          if (read.ok) workspace = std::move(read.workspace);      // else show read.message;
//                                                                    // the workspace stays as it was
//   pick:  looksLikeGraphFile(first bytes) chooses a graph file by its content, not its name.
// The read takes the machine's share from the GraphSettings it is given: the paper catalogue and
// the printer offsets. A catalogue paper that the file names but the catalogue lacks is appended
// to the read workspace's graph.papers (and given in addedPaper), so the graph opens on the
// file's nine numbers; the catalogue file itself is not written.
// The frame of record is measured from the printable area's corner, so it holds only with the
// printer offsets it was set with: the file keeps the writer's offsets, and a read where they
// differ moves the frame by the difference, as the window moves it when its offsets change, so
// that the margins typed into the sheet stay true on this machine's paper.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/printer_offsets.h"
#include "document/atomic_file.h"
#include "document/user_message.h"
#include "paper/paper_catalogue.h"
#include "settings/workspace.h"

namespace kelvaro {

inline constexpr std::string_view kGraphFileFormatName = "kelvaro-graph";
constexpr int kGraphFileVersion = 1;
inline constexpr std::string_view kGraphFileExtension = ".kelvaro";
inline constexpr std::string_view kGraphFileMimeType = "application/x-kelvaro-graph";

// The graph file of the workspace. Only what the user set is written, and the printer offsets its
// frame of record is measured from: no pass results (fit texts, ranges), no catalogue but the
// paper in use, no window state.
std::string writeGraphFile(const Workspace& workspace);

// writeGraphFile through the atomic writer.
FileWriteResult saveGraphFile(const std::string& path, const Workspace& workspace);

struct GraphFileRead {
    bool ok = false;
    // When ok: the workspace as the window holds it after the user had set the graph up: the
    // document (file name, table, series styles; appendBase -1, not modified), the style table's
    // texts, the sheet's texts and what they read as, the paper, canvas, frame, zoom, title fonts
    // and places. The catalogue comes from `machine`, the printer offsets from `offsets` for the
    // file's orientation (`machine`'s without them); the frame is moved to them when the file was
    // written with others. The data list, the zoom box and the canvas's place are the caller's.
    Workspace workspace;
    std::optional<PaperRecord> addedPaper;  // appended to workspace.graph.papers
    UserMessage message;                    // when !ok: why, in the user's words
};

// Reads a graph file's bytes. Any fault (not JSON, cut short, a wrong type or value, a version
// newer than kGraphFileVersion, more than 3000 rows or 100 columns) gives !ok and a message; keys
// the program does not know are ignored. `offsets` are this machine's for its current printer; a
// file without the writer's printer offsets reads as written with those put in force.
GraphFileRead readGraphFile(std::string_view bytes, const GraphSettings& machine,
                            const std::optional<PrinterOffsetsByOrientation>& offsets = std::nullopt);

// readGraphFile of the file at `path`; a file that cannot be read gives !ok and a message.
GraphFileRead openGraphFile(const std::string& path, const GraphSettings& machine,
                            const std::optional<PrinterOffsetsByOrientation>& offsets = std::nullopt);

// A graph file as the template of another data file (kelvaro-render --data): after a replacing
// read into `workspace`, which was opened from a graph file whose document was `graphDocument`,
// the columns the graph styled keep their styles (fit formulas too), the others take their
// defaults, and the style table shows them under the new file's name. The sheet, paper, titles,
// frame and zoom stay the graph's.
void keepGraphStyles(Workspace& workspace, const Document& graphDocument, bool graphHadSeries);

// True when `head` (the first bytes of a file, a few hundred are enough) starts a graph file:
// a JSON object whose format is kGraphFileFormatName.
bool looksLikeGraphFile(std::string_view head);

}  // namespace kelvaro
