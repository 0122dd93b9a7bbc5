// The series style table: the texts of its 101 x 7 cells, its choice lists and bulk commands, and
// the rules that turn a choice into a SeriesRecord value. The grid widget only shows these texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/data_table.h"
#include "document/user_message.h"

namespace kelvaro {

constexpr int kStyleRows = 101;  // header row 0, record rows 1..100
constexpr int kStyleColumns = 7;

enum StyleColumn : int {
    kStyleColName = 0,
    kStyleColAxis = 1,
    kStyleColMark = 2,
    kStyleColStyle = 3,
    kStyleColPattern = 4,
    kStyleColColor = 5,
    kStyleColLineWidth = 6,
};

inline constexpr std::array<std::string_view, kStyleColumns> kStyleHeaders = {
    "Ｄａｔａ", "軸区分", "マーカー", "線スタイル", "線パターン", "カラー", "線幅",
};

// Column widths in per cent of the table's width.
inline constexpr std::array<int, kStyleColumns> kStyleColumnPercent = {20, 14, 12, 18, 12, 12, 12};

// The in-cell lists; an item's index gives the record value through recordValueForItem.
inline constexpr std::array<std::string_view, 3> kSeriesAxisItems = {"Ｘ軸", "Ｙ１軸", "Ｙ２軸"};  // axis
inline constexpr std::array<std::string_view, 8> kMarkItems = {
    // marker
    "なし", "〇 円", "□ 四角", "△ 三角", "▽ 逆三角", "◇ 菱形", "● 円２", "■ 四角２",
};
inline constexpr std::array<std::string_view, 9> kLineStyleItems = {
    // line style
    "なし",         "折れ線",       "ｽﾌﾟﾗｲﾝ近似",   "１次関数近似",       "２次関数近似",
    "３次関数近似", "指数関数近似", "対数関数近似", "ユーザー定義式近似",
};
inline constexpr std::array<std::string_view, 5> kPatternItems = {
    // line pattern
    "実線", "鎖線", "点線", "一点破線", "二点破線",
};
inline constexpr std::array<std::string_view, 7> kColorItems = {
    // colour
    "黒", "青", "緑", "水色", "赤", "紫", "黄",
};
inline constexpr std::array<std::string_view, 3> kLineWidthItems = {"細", "中", "太"};  // line width

// The bulk menu "描画ｽﾀｲﾙの一括変換(&A)" and its submenus. Its item captions differ from the
// lists in places; the cells a bulk command writes take the menu caption.
inline constexpr std::string_view kDrawStyleMenuCaption = "描画ｽﾀｲﾙの一括変換(&A)";
inline constexpr std::array<std::string_view, kStyleColumns - 1> kAllSeriesSubmenuCaptions = {
    "すべての軸(&A)",         "すべてのマーカー(&M)", "すべての線スタイル(&S)",
    "すべての線パターン(&P)", "すべてのカラー(&C)",   "すべての線幅(&W)",
};
inline constexpr std::array<std::string_view, 2> kAllAxisMenuItems = {"Ｙ１軸", "Ｙ２軸"};
inline constexpr std::array<std::string_view, 8> kAllMarkMenuItems = {
    "なし", "○ 円", "□ 四角", "△ 三角", "▽ 逆三角", "◇ 菱形", "● 円２", "■ 四角２",
};
inline constexpr std::array<std::string_view, 9> kAllStyleMenuItems = {
    "なし",         "折れ線",       "スプライン",   "１次関数近似",       "２次関数近似",
    "３次関数近似", "指数関数近似", "対数関数近似", "ユーザー定義式近似",
};
inline constexpr std::array<std::string_view, 5> kAllPatternMenuItems = {
    "実線", "鎖線", "点線", "一点鎖線", "二点差線",
};
inline constexpr std::array<std::string_view, 7> kAllColorMenuItems = {
    "黒", "青", "緑", "水色", "赤", "紫", "黄色",
};
inline constexpr std::array<std::string_view, 3> kAllLineWidthMenuItems = {"細", "中", "太"};

// The fit-display button and its message box.
inline constexpr std::string_view kFitButtonCaption = "...";
inline constexpr std::string_view kFitButtonToolTip = "近似関数の表示";
inline constexpr std::string_view kFitMessageTitle = "近似関数の表示";
inline constexpr std::string_view kFitMessageSuffix = " の範囲で、上記の関数で近似しています。";
constexpr int kFitButtonInsetTwips = 255;

// Base name of the series of a document without a file.
inline constexpr std::string_view kNoTitleName = "NoTitle";

// Texts of the grid GraphData. Row k shows SeriesRecord k; the X row shows only its name and
// "Ｘ軸"; rows beyond the document are empty. The row and column that the grid has current are
// mirrored here because the operations below move them.
struct StyleTable {
    std::array<std::array<std::string, kStyleColumns>, kStyleRows> cells;
    int currentRow = 1;
    int currentColumn = 0;
    std::int16_t currentStyleRow = 0;  // the row last highlighted; the fit button belongs to it
};

inline bool operator==(const StyleTable& a, const StyleTable& b) {
    return a.cells == b.cells && a.currentRow == b.currentRow && a.currentColumn == b.currentColumn &&
           a.currentStyleRow == b.currentStyleRow;
}

// The items of the list shown in `column` (1..6); empty for the name column.
std::vector<std::string_view> styleListItems(int column);
// The bulk menu captions of field `column` (1..6).
std::vector<std::string_view> allSeriesMenuItems(int column);

// Record value of list item `item` in `column` (1..6): axis index, mark, style, pattern, colour
// (item 0 gives -8), line width (1, 25, 50). Empty for an item outside the list.
std::optional<std::int16_t> recordValueForItem(int column, int item);
// List text of a record value: colour -8 shows "黒", line width 0 or 1 "細"; a value no list item
// stands for shows the empty text.
std::string styleCellText(int column, std::int16_t value);
// The value of `column`'s field in a record.
std::int16_t recordField(const SeriesRecord& record, int column);

// Empties every cell, headers included (the document reset clears the whole grid).
void clearStyleTable(StyleTable& table);
// Row 0 takes the seven headers; the current row becomes 1.
void writeStyleHeaders(StyleTable& table);

// The name of data column i: the file name (or "NoTitle"), "_", a blank, i ("NoTitle_ 3").
std::string seriesName(const DocumentState& state, int column);

// Default styles of the columns a read added: all of them, with column 0 as X, when appendBase is
// -1; the columns after appendBase otherwise. Markers and colours cycle in column order.
void applyDefaultStyles(Document& document, StyleTable& table);

// Outcome of a choice in an in-cell list.
struct StyleChoiceResult {
    bool changed = false;  // records and cells were written
    int xRowBefore = 0;    // the X row before and after (they differ after an X swap)
    int xRowAfter = 0;
};

// Commits list item `item` of `column` for row `row` (Click of the list). Choosing Y1/Y2 on the X
// row moves the X role to row 2 (or to row 1 when the X row is not row 1); choosing X on a series
// turns the old X row into a Y1 series. The styles travel with the series. Nothing is redrawn.
StyleChoiceResult chooseStyleItem(Document& document, StyleTable& table, int row, int column, int item);

// Bulk command: item `item` of the submenu of `column` for every series, never the X record.
// Returns the number of records changed.
int applyToAllSeries(Document& document, StyleTable& table, int column, int item);

// Whether list item (or bulk menu item) `item` of `column` is the formula fit, whose model the
// user gives before it is committed.
inline bool choosesFormulaFit(int column, int item) {
    return column == kStyleColStyle && item == static_cast<int>(LineStyle::FormulaFit);
}
// The formula fit with `model` for row `row` (the list's choice after the model's dialog).
StyleChoiceResult chooseFormulaFit(Document& document, StyleTable& table, int row, const UserFitModel& model);
// The formula fit with `model` for every series (the bulk command after the model's dialog).
int applyFormulaFitToAllSeries(Document& document, StyleTable& table, const UserFitModel& model);
// The model the formula fit's dialog starts from for row `row`: the row's own, else that of the
// first series that has one (row 0: the bulk command).
UserFitModel startingFitModel(const Document& document, int row);

// Which list a left press on (row, column) opens: none on the name column, the header, a row
// outside the table or an empty cell.
std::optional<StyleColumn> listForCell(const StyleTable& table, int row, int column);

// Marks the current row as currentStyleRow (the UI paints it &HFFE0E0, the others white).
void highlightStyleRow(StyleTable& table);

// Where the fit-display button goes: over the right end of row `row`'s line-style cell, a square
// of the cell's height whose left edge is the widths of columns 0..3 less 255 twips.
struct FitButtonPlacement {
    bool visible = false;
    int row = 0;
    int column = kStyleColStyle;
    std::string tag;  // the row number as decimal text; the click reads it back
};
// currentStyleRow becomes the table's current row; the button shows when that record has a fit
// text and the table is visible.
FitButtonPlacement placeFitButton(const Document& document, StyleTable& table, bool tableVisible);
// Left edge of the button in table twips from the column widths (twips).
int fitButtonLeftTwips(const std::array<int, kStyleColumns>& columnWidthsTwips);

// Column widths in twips for a table `tableWidthTwips` wide (shares rounded half to even).
std::array<int, kStyleColumns> styleColumnWidths(int tableWidthTwips);

// The message of a click on the fit-display button with tag `tag`: the record's fit text followed
// by the range sentence. Empty when the tag names no record.
std::optional<UserMessage> fitFunctionMessage(const Document& document, std::string_view tag);

}  // namespace kelvaro
