// Property sheet editing: validation and the effects of each row's commit.
#include "settings/sheet_commit.h"

#include <cmath>
#include <limits>
#include <utility>

#include "document/number_text.h"
#include "settings/page_geometry.h"

namespace kelvaro {

namespace {

// One description per sheet row, in row order; rowDescription hands an entry out only after
// checking the row is in range.
constexpr std::array<std::string_view, kSheetRows> kRowDescriptions = {
    "グラフのタイトルを記入します。",
    "Ｘ軸(横軸)の種類を選択します。",
    "Ｙ１軸(左縦軸)の種類を選択します。",
    "Ｙ２軸(右縦軸)の種類を選択します。",
    "Ｘ軸のタイトルを記入します。",
    "Ｙ１軸のタイトルを記入します。",
    "Ｙ２軸のタイトルを記入します。",
    "Ｘ軸の最小値を記入します。Autoと入力することで適当な最小値にします。",
    "Ｘ軸の最大値を記入します。Autoと入力することで適当な最大値にします。",
    "Ｙ１軸の最小値を記入します。Autoと入力することで適当な最小値にします。",
    "Ｙ１軸の最大値を記入します。Autoと入力することで適当な最大値にします。",
    "Ｙ２軸の最小値を記入します。Autoと入力することで適当な最小値にします。",
    "Ｙ２軸の最大値を記入します。Autoと入力することで適当な最大値にします。",
    "基準になる目盛りを、非表示、小さく表示、ｸﾞﾘｯﾄﾞ表示、から選べます。",
    "基準目盛間に表示する目盛を、非表示、小さく表示、ｸﾞﾘｯﾄﾞ表示、から選べます。",
    "ﾏｰｶｰの大きさをｸﾞﾗﾌ幅の何％にするかを入力してください。(0%より大きく10%以下でお願いします)",
    "印刷用紙を選択してください。",
    "印刷方向を指定してください。",
    "用紙の左端からｸﾞﾗﾌの左端までの距離をミリ単位で指定してください。",
    "用紙の上端からｸﾞﾗﾌの上端までの距離をミリ単位で入力してください。",
    "ｸﾞﾗﾌの幅をミリ単位で入力してください。",
    "ｸﾞﾗﾌの高さをミリ単位で入力してください。",
};

// The limit rows form one run, min then max for X, Y1 and Y2 in turn; chooseAxisKind depends on
// this pairing when it computes an axis's min row.
bool isLimitRow(int row) { return row >= kRowXMin && row <= kRowY2Max; }
// The frame rows, from left margin to graph height, form one run; commitFrameRow and
// refusedEntryHint treat every row in it alike.
bool isFrameRow(int row) { return row >= kRowMarginLeft && row <= kRowGraphHeight; }
bool isValidRow(int row) { return row >= 0 && row < kSheetRows; }

// The row shows `text`; its typed value is the caller's.
void showRow(GraphSettings& settings, SheetCommitResult& result, int row, std::string_view text) {
    // The row indexes sheetText unchecked; every caller passes a row already range-checked or a
    // fixed row constant.
    settings.sheetText[static_cast<std::size_t>(row)] = std::string(text);
    result.rowsChanged.push_back(row);
}

// The row shows `text` and holds what it reads as.
void setRow(GraphSettings& settings, SheetCommitResult& result, int row, std::string_view text) {
    // The text is stored before readSheetRow runs, so the typed value is parsed from the new text,
    // not the old one.
    showRow(settings, result, row, text);
    readSheetRow(settings, row);
}

// A frame row value must leave the frame in the 32-bit twips range: huge margins are no place.
bool frameValueFits(const GraphSettings& settings, int row, double valueMm) {
    // Half the int32 maximum, about 1.07e9 twips, is the bound; the value is converted from
    // millimetres to twips at the current zoom before the test.
    constexpr double limit = std::numeric_limits<std::int32_t>::max() / 2.0;
    double twips = valueMm * kTwipsPerMm * settings.zoom;
    // For the two margin rows, the printer offset on that side is subtracted before the test, so
    // what is checked is the margin less that offset.
    if (row == kRowMarginLeft) twips -= settings.printerOffsetLeftMm * kTwipsPerMm * settings.zoom;
    if (row == kRowMarginTop) twips -= settings.printerOffsetTopMm * kTwipsPerMm * settings.zoom;
    // Strict less-than, so a NaN twips value also fails the test.
    return std::fabs(twips) < limit;
}

// A limit row takes "Auto" or a number; any other text stands for "Auto".
void commitLimit(GraphSettings& settings, SheetCommitResult& result, int row, const std::string& text) {
    result.accepted = true;
    // Text that is neither exactly kAutoText nor numeric is stored as kAutoText, so a limit commit
    // is never refused; for example, "abc" is shown as Auto.
    setRow(settings, result, row, text == kAutoText || isNumeric(text) ? std::string_view(text) : kAutoText);
    // rowLimit yields the typed limit that readSheetRow just stored for this row.
    const AxisLimit& limit = rowLimit(settings, row);
    // A limit of 0 or less has no place on a logarithmic axis: all three turn linear.
    if (limit.automatic || limit.value > 0) return;
    // Each of the three kind rows is set to item 0 through setRow, so all three land in
    // rowsChanged even when one already showed that item.
    for (int kindRow : {kRowXKind, kRowY1Kind, kRowY2Kind}) setRow(settings, result, kindRow, kAxisKindItems[0]);
}

void commitMarkerSize(GraphSettings& settings, SheetCommitResult& result, const std::string& text) {
    // A refused marker size leaves accepted false and changes nothing; the sheet keeps the text
    // box open.
    if (!isNumeric(text)) return;
    const double value = numericPrefix(text);
    // Written as a negated test, so a NaN prefix is refused as well as values below 0 or above 10;
    // the stored text is what the user typed, not a normalised number.
    if (!(value >= 0 && value <= 10)) return;
    setRow(settings, result, kRowMarkerSize, text);
    result.accepted = true;
}

void commitFrameRow(GraphSettings& settings, SheetCommitResult& result, int row, const std::string& text) {
    if (!isNumeric(text)) return;
    const double value = numericPrefix(text);
    // Zero, negative and NaN values are refused, as is any value whose twips would leave the frame
    // range.
    if (!(value > 0) || !frameValueFits(settings, row, value)) return;
    // Only the text is stored here; applyFrameFromSheet then rebuilds the frame from the sheet,
    // which is why showRow is used instead of setRow.
    showRow(settings, result, row, text);
    applyFrameFromSheet(settings);
    result.frameChanged = true;
    result.redraw = true;
    result.accepted = true;
}

void chooseAxisKind(GraphSettings& settings, SheetCommitResult& result, int row, int item) {
    // commitSheetChoice has already refused negative items, so only the upper bound is checked
    // here; the same holds in the other choose functions.
    if (item >= static_cast<int>(kAxisKindItems.size())) return;
    setRow(settings, result, row, kAxisKindItems[static_cast<std::size_t>(item)]);
    // Choosing item 1 resets both limits of that axis to Auto. Example: row 2 (the Y1 kind row)
    // gives minRow = 7 + 2 × (2 − 1) = 9, so rows 9 and 10 become Auto.
    if (item == 1) {
        const int minRow = kRowXMin + 2 * (row - kRowXKind);
        setRow(settings, result, minRow, kAutoText);
        setRow(settings, result, minRow + 1, kAutoText);
    }
    // The value readAxisKinds returns is handed back as the cell the sheet should make current.
    result.sheetCurrent = readAxisKinds(settings);
    result.accepted = true;
}

void chooseTickMode(GraphSettings& settings, SheetCommitResult& result, int row, int item) {
    if (item >= kTickModeCount) return;
    // Any row other than the main tick row writes the minor ticks; only the two tick rows reach
    // here through sheetEditorForRow.
    TickMode& mode = row == kRowMainTicks ? settings.mainTicks : settings.minorTicks;
    // The typed mode is set directly and its caption shown, so no readSheetRow is needed.
    mode = static_cast<TickMode>(item);
    showRow(settings, result, row, tickModeCaption(mode));
    result.accepted = true;
}

// The paper list may hold a catalogue name twice: the item chosen, not its text, is the paper.
void choosePaper(Workspace& workspace, SheetCommitResult& result, int item) {
    GraphSettings& settings = workspace.graph;
    // The list is rebuilt from the settings on each pick; applyPaper receives the index, not the
    // caption.
    const std::vector<std::string> items = paperListItems(settings);
    if (item >= static_cast<int>(items.size())) return;
    const std::optional<CanvasSize> canvas = applyPaper(settings, item);
    // When applyPaper yields no canvas, the commit is refused and the paper row keeps its old
    // text.
    if (!canvas) return;
    showRow(settings, result, kRowPaper, items[static_cast<std::size_t>(item)]);
    workspace.canvas = *canvas;
    result.canvasChanged = true;
    result.canvasToOrigin = true;
    result.layoutScrollBars = true;
    result.redraw = true;
    result.accepted = true;
}

// The orientation of record changes with the canvas's shape; a square canvas keeps it.
void chooseOrientation(Workspace& workspace, SheetCommitResult& result, int item) {
    if (item >= static_cast<int>(kOrientationItems.size())) return;
    GraphSettings& settings = workspace.graph;
    showRow(settings, result, kRowOrientation, kOrientationItems[static_cast<std::size_t>(item)]);
    CanvasSize& canvas = workspace.canvas;
    const bool tall = canvas.heightTwips > canvas.widthTwips;
    const bool wide = canvas.widthTwips > canvas.heightTwips;
    // Example: a 100 × 200 twips canvas is tall, so picking item 1 swaps it to 200 × 100 and
    // records the orientation. Any other pick, or a square canvas, changes only the row text.
    if ((item == 1 && tall) || (item == 0 && wide)) {
        std::swap(canvas.widthTwips, canvas.heightTwips);
        settings.orientation = static_cast<PaperOrientation>(item);
        result.printerOrientation = settings.orientation;
        result.canvasChanged = true;
    }
    // Redraw, scroll-bar layout and the printer offset reload are requested even when the canvas
    // was not swapped.
    result.redraw = true;
    result.layoutScrollBars = true;
    result.reloadPrinterOffsets = true;
    result.accepted = true;
}

}  // namespace

// Any row not listed gets a text box, including numbers outside the sheet; isSheetTextRow adds the
// range check.
SheetEditor sheetEditorForRow(int row) {
    switch (row) {
    case kRowXKind:
    case kRowY1Kind:
    case kRowY2Kind: return SheetEditor::AxisKindList;
    case kRowMainTicks:
    case kRowMinorTicks: return SheetEditor::TickModeList;
    case kRowPaper: return SheetEditor::PaperList;
    case kRowOrientation: return SheetEditor::OrientationList;
    default: return SheetEditor::TextBox;
    }
}

bool isSheetTextRow(int row) { return isValidRow(row) && sheetEditorForRow(row) == SheetEditor::TextBox; }

// The four title rows map to their title index, which commitSheetText passes out as titleChanged.
std::optional<int> fontTargetForRow(int row) {
    switch (row) {
    case kRowTitle: return kTitleGraph;
    case kRowXTitle: return kTitleX;
    case kRowY1Title: return kTitleY1;
    case kRowY2Title: return kTitleY2;
    default: return std::nullopt;
    }
}

std::string_view rowDescription(int row) { return isValidRow(row) ? kRowDescriptions[row] : std::string_view(); }

// These hints match the checks in commitMarkerSize and commitFrameRow; limit and title rows never
// refuse text, so they get none.
std::string_view refusedEntryHint(int row) {
    if (row == kRowMarkerSize) return "0 以上 10 以下の数値を入力してください。";
    if (isFrameRow(row)) return "0 より大きい数値(mm)を入力してください。";
    return {};
}

std::string editorStartText(const GraphSettings& settings, int row) {
    if (!isValidRow(row)) return {};
    // The comparison is exact, so an automatic limit opens empty, ready for a number to be typed.
    if (isLimitRow(row) && settings.sheetText[row] == kAutoText) return {};
    return settings.sheetText[row];
}

// A linear search returns the first match, so a paper name listed twice resolves to the lower
// index.
std::optional<int> findChoiceItem(const GraphSettings& settings, int row, std::string_view text) {
    if (!isValidRow(row)) return std::nullopt;
    std::vector<std::string> items;
    switch (sheetEditorForRow(row)) {
    case SheetEditor::AxisKindList: items.assign(kAxisKindItems.begin(), kAxisKindItems.end()); break;
    case SheetEditor::TickModeList: items.assign(kTickModeItems.begin(), kTickModeItems.end()); break;
    case SheetEditor::PaperList: items = paperListItems(settings); break;
    case SheetEditor::OrientationList: items.assign(kOrientationItems.begin(), kOrientationItems.end()); break;
    case SheetEditor::TextBox: return std::nullopt;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return std::nullopt;
}

SheetCommitResult commitSheetText(Workspace& workspace, int row, const std::string& text) {
    SheetCommitResult result;
    if (!isSheetTextRow(row)) return result;
    GraphSettings& settings = workspace.graph;
    // Title rows accept any text, the empty one included, and report which title label must
    // change.
    if (const std::optional<int> title = fontTargetForRow(row)) {
        setRow(settings, result, row, text);
        result.titleChanged = *title;
        result.accepted = true;
    } else if (isLimitRow(row)) {
        commitLimit(settings, result, row, text);
    } else if (row == kRowMarkerSize) {
        commitMarkerSize(settings, result, text);
    } else if (isFrameRow(row)) {
        commitFrameRow(settings, result, row, text);
    }
    return result;
}

SheetCommitResult commitSheetChoice(Workspace& workspace, int row, int item) {
    SheetCommitResult result;
    // A negative item or a row outside the sheet returns an unaccepted, empty result; a text row's
    // choice falls through to TextBox and does nothing.
    if (!isValidRow(row) || item < 0) return result;
    switch (sheetEditorForRow(row)) {
    case SheetEditor::AxisKindList: chooseAxisKind(workspace.graph, result, row, item); break;
    case SheetEditor::TickModeList: chooseTickMode(workspace.graph, result, row, item); break;
    case SheetEditor::PaperList: choosePaper(workspace, result, item); break;
    case SheetEditor::OrientationList: chooseOrientation(workspace, result, item); break;
    case SheetEditor::TextBox: break;
    }
    return result;
}

SheetCommitResult commitSheetValue(Workspace& workspace, int row, const std::string& text) {
    if (isSheetTextRow(row)) return commitSheetText(workspace, row, text);
    // Choice rows go through the item text, so text not in the list returns an empty result, the
    // same as a refused commit.
    const std::optional<int> item = findChoiceItem(workspace.graph, row, text);
    if (!item) return {};
    return commitSheetChoice(workspace, row, *item);
}

}  // namespace kelvaro
