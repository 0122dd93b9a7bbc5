// Editing the property sheet: which editor a row gets, the row descriptions, and what committing a
// typed text or a list choice changes. The widgets only show the result.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/user_message.h"
#include "settings/workspace.h"

namespace kelvaro {

enum class SheetEditor { TextBox, AxisKindList, TickModeList, PaperList, OrientationList };

// The editor laid over row `row`'s value cell (rows 0..21).
SheetEditor sheetEditorForRow(int row);
bool isSheetTextRow(int row);
// Title rows 0, 4, 5, 6 show the font button; they set fontTarget to 0..3.
std::optional<int> fontTargetForRow(int row);

// The description the sheet shows below it for the current row; empty for any other row.
std::string_view rowDescription(int row);
inline constexpr std::string_view kDescriptionFrameCaption = "説明";  // until a row is chosen
inline constexpr std::string_view kFontButtonCaption = "..";
inline constexpr std::string_view kFontButtonToolTip = "フォント設定";

// What row `row` accepts, for marking a refused entry in place (the sheet shows no message);
// empty for a row that takes any text.
std::string_view refusedEntryHint(int row);

// The text an editor opens with: the cell's text, except that "Auto" in rows 7..12 opens empty.
std::string editorStartText(const GraphSettings& settings, int row);

// The list index of `text` in row `row`'s choice list (paper list with the catalogue); empty when
// the row has no list or the text is none of its items.
std::optional<int> findChoiceItem(const GraphSettings& settings, int row, std::string_view text);

// What a commit did and what the window must do about it, in the order the fields are listed.
struct SheetCommitResult {
    bool accepted = false;            // false: nothing changed; the text box stays open with the text
    MessageList messages;             // the sheet reports nothing; kept for callers that collect them
    std::vector<int> rowsChanged;     // sheet rows whose value text changed
    std::optional<int> titleChanged;  // titleText index whose label takes the new text and font
    bool frameChanged = false;        // lay the frame outline on the frame, end frame editing
    bool canvasChanged = false;       // Workspace::canvas changed: resize Zoduz
    bool canvasToOrigin = false;      // move the canvas to 200, 200 (a new paper)
    std::optional<PaperOrientation> printerOrientation;  // the orientation to set on the printer
    bool redraw = false;                                 // clear the canvas and run the draw command
    bool layoutScrollBars = false;                       // updateCanvasScrollBars after the draw
    bool reloadPrinterOffsets = false;                   // loadPrinterOffsets for the new landscape, after the draw
    std::optional<GridCell> sheetCurrent;                // where the current cell goes; empty: where it was
};

// Enter (or the focus leaving) on the text box of row `row`.
SheetCommitResult commitSheetText(Workspace& workspace, int row, const std::string& text);

// A pick of item `item` in the list of choice row `row`.
SheetCommitResult commitSheetChoice(Workspace& workspace, int row, int item);

// A value given as text for any row: text rows as typed, choice rows by item text.
SheetCommitResult commitSheetValue(Workspace& workspace, int row, const std::string& text);

}  // namespace kelvaro
