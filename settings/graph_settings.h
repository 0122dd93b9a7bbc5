// The graph-wide settings: the property sheet's value texts, axis kinds, frame, zoom, paper,
// title texts, fonts and places: what the user set. What a pass works out is in its result.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paper/paper_catalogue.h"
#include "paper/standard_papers.h"
#include "settings/frame_rect.h"
#include "settings/sheet_values.h"
#include "settings/units.h"

namespace kelvaro {

// Rows of the property sheet; column 1 of each row is GraphSettings::sheetText[row].
constexpr int kSheetRows = 22;
enum SheetRow : int {
    kRowTitle = 0,
    kRowXKind = 1,
    kRowY1Kind = 2,
    kRowY2Kind = 3,
    kRowXTitle = 4,
    kRowY1Title = 5,
    kRowY2Title = 6,
    kRowXMin = 7,
    kRowXMax = 8,
    kRowY1Min = 9,
    kRowY1Max = 10,
    kRowY2Min = 11,
    kRowY2Max = 12,
    kRowMainTicks = 13,
    kRowMinorTicks = 14,
    kRowMarkerSize = 15,
    kRowPaper = 16,
    kRowOrientation = 17,
    kRowMarginLeft = 18,
    kRowMarginTop = 19,
    kRowGraphWidth = 20,
    kRowGraphHeight = 21,
};

// Column 0 of the sheet, rows 0..21.
inline constexpr std::array<std::string_view, kSheetRows> kSheetCaptions = {
    "タイトル",       "Ｘ軸タイプ",  "Ｙ１軸タイプ", "Ｙ２軸タイプ", "Ｘ軸タイトル", "Ｙ１軸タイトル",
    "Ｙ２軸タイトル", "Ｘ軸最小値",  "Ｘ軸最大値",   "Ｙ１軸最小値", "Ｙ１軸最大値", "Ｙ２軸最小値",
    "Ｙ２軸最大値",   "主目盛り",    "補助目盛り",   "ﾏｰｶｰｻｲｽﾞ(%)",  "印刷用紙",     "印刷方向",
    "左ﾏｰｼﾞﾝ(mm)",    "上ﾏｰｼﾞﾝ(mm)", "ｸﾞﾗﾌ幅(mm)",   "ｸﾞﾗﾌ高(mm)",
};

// The sheet's own caption above the grid.
inline constexpr std::string_view kSheetHeading = "ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨｰ";

// Choice lists of the sheet; an item's index is the value the operations use.
inline constexpr std::array<std::string_view, 2> kAxisKindItems = {"線形目盛り", "対数目盛り"};  // axis kind
// The tick mode list is kTickModeItems (settings/sheet_values.h).
// The paper list starts with the eight standard papers' items; catalogue papers follow at index 8 and above.
inline constexpr std::array<std::string_view, kStandardPaperCount> kStandardPaperItems = [] {
    std::array<std::string_view, kStandardPaperCount> items{};
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = kStandardPapers[i].item;
    return items;
}();
inline constexpr std::array<std::string_view, 2> kOrientationItems = {"縦", "横"};  // orientation

// A paper index: the standard papers first, then catalogue entry index - kStandardPaperCount.
inline bool isCataloguePaper(int paperIndex) { return paperIndex >= kStandardPaperCount; }

inline constexpr std::string_view kAutoText = "Auto";
inline constexpr std::string_view kDefaultTitleFace = "ＭＳ Ｐゴシック";

// The font of one title. The measuring device context of the old record is no field here:
// the render pass measures through its own text measurer.
struct TitleFontRecord {
    std::string fontName{kDefaultTitleFace};  // UTF-8
    float sizePt = 14.0f;
    std::int32_t weight = 0;  // 0: bold decides
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool strikeout = false;
    bool vertical = false;          // vertical writing
    float angleDeg = 0.0f;          // escapement is ten times this
    std::int16_t widthPercent = 0;  // above 0: per cent of the average character width
    std::optional<int> charset;     // empty: the default set
};

// Place of a title relative to a corner of the graph frame, page twips.
struct TitleOffset {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

bool operator==(const TitleFontRecord& a, const TitleFontRecord& b);
inline bool operator!=(const TitleFontRecord& a, const TitleFontRecord& b) { return !(a == b); }
inline bool operator==(const TitleOffset& a, const TitleOffset& b) { return a.dx == b.dx && a.dy == b.dy; }
inline bool operator!=(const TitleOffset& a, const TitleOffset& b) { return !(a == b); }

// Titles, indexed alike in titleText, titleFonts, titleDragged, titleAtDefault and titleOffset.
enum TitleIndex : int { kTitleGraph = 0, kTitleX = 1, kTitleY1 = 2, kTitleY2 = 3 };
constexpr int kTitleCount = 4;

// The graph frame of record, page twips at zoom 1 from the page's top-left corner (less the
// printer offsets), not rounded: what rows 18..21 say. The canvas frame is derived from it at each
// zoom, so zooming back and forth never moves it.
struct PageFrame {
    double left = 1200.0;
    double top = 150.0;
    double right = 5400.0;
    double bottom = 2890.0;
};

inline bool operator==(const PageFrame& a, const PageFrame& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const PageFrame& a, const PageFrame& b) { return !(a == b); }

// One instance, owned by the main window for the whole run: what the user set. frameLeft..frameBottom
// are the frame in canvas twips, that is pageFrame times zoom rounded to whole twips. The page,
// zoom and frame of a pass come with its request. The typed fields hold what readSheetRow reads
// from the rows' texts (the default texts are empty: no ticks, every limit 0), except that the
// frame of record is finer than rows 18..21 show it, the log flags are cleared with the document
// (clearLogFlags) and the orientation changes only with the canvas's shape.
struct GraphSettings {
    std::array<std::string, kSheetRows> sheetText;   // value column of the sheet
    std::array<std::string, kTitleCount> titleText;  // committed titles

    bool xLog = false;  // logarithmic axes
    bool y1Log = false;
    bool y2Log = false;

    std::array<AxisLimits, kAxisCount> axisLimits;  // rows 7..12, indexed by AxisId
    TickMode mainTicks = TickMode::Hidden;          // row 13
    TickMode minorTicks = TickMode::Hidden;         // row 14

    float markerSizePercent = 2.0f;  // of the frame's width
    std::int16_t paperIndex = 2;     // in the paper list: standard, then catalogue (isCataloguePaper)
    PaperOrientation orientation = PaperOrientation::Portrait;

    std::int32_t frameLeft = 1200;
    std::int32_t frameTop = 150;
    std::int32_t frameRight = 5400;
    std::int32_t frameBottom = 2890;
    PageFrame pageFrame;

    float zoom = 1.0f;          // zoom percentage / 100
    float rescaleRatio = 1.0f;  // factor of the last rescaling

    float printerOffsetLeftMm = 0.0f;
    float printerOffsetTopMm = 0.0f;

    std::array<TitleFontRecord, kTitleCount> titleFonts;
    std::array<bool, kTitleCount> titleDragged = {false, false, false, false};  // its handle was dropped
    std::array<bool, kTitleCount> titleAtDefault = {true, true, true, true};    // the next pass places it
    std::array<TitleOffset, kTitleCount> titleOffset;

    std::vector<PaperRecord> papers;  // the graph-paper catalogue
};

// Every field equal, the float fields by value.
bool operator==(const GraphSettings& a, const GraphSettings& b);
inline bool operator!=(const GraphSettings& a, const GraphSettings& b) { return !(a == b); }

// Whether axis `axis` is logarithmic.
inline bool axisIsLog(const GraphSettings& settings, AxisId axis) {
    return axis == kAxisX ? settings.xLog : axis == kAxisY1 ? settings.y1Log : settings.y2Log;
}

// The canvas frame frameLeft..frameBottom.
inline FrameRect canvasFrame(const GraphSettings& settings) {
    return FrameRect{settings.frameLeft, settings.frameTop, settings.frameRight, settings.frameBottom};
}

// Size of the canvas (the sheet of paper on screen), canvas twips.
struct CanvasSize {
    float widthTwips = 0.0f;
    float heightTwips = 0.0f;
};

// A cell of a grid (row, column); the operations below say where the sheet's current cell goes.
struct GridCell {
    int row = 0;
    int column = 0;
};

inline bool operator==(const CanvasSize& a, const CanvasSize& b) {
    return a.widthTwips == b.widthTwips && a.heightTwips == b.heightTwips;
}
inline bool operator!=(const CanvasSize& a, const CanvasSize& b) { return !(a == b); }
inline bool operator==(const GridCell& a, const GridCell& b) { return a.row == b.row && a.column == b.column; }
inline bool operator!=(const GridCell& a, const GridCell& b) { return !(a == b); }

// The items of the paper list: the eight standard sizes, then the catalogue's names in order.
std::vector<std::string> paperListItems(const GraphSettings& settings);

// Marker size as row 15 shows it: the shortest decimal that reads back to the 32-bit value.
std::string markerSizeText(float percent);

// The typed value of row `row` read from its text, as a commit of that text stores it: the title,
// the axis kind ("対数目盛り" exactly is logarithmic), the limit (readAxisLimit), the tick mode
// (readTickMode), the marker size (its numeric prefix), the paper index (the first list item with
// that text; no item leaves it) or the orientation (no item leaves it). Only the paper index: the
// canvas for it is applyPaper's. Rows 18..21 read together, applyFrameFromSheet.
void readSheetRow(GraphSettings& settings, int row);

// The limit row `row` (7..12) holds: the minimum of its axis, the maximum one row below.
const AxisLimit& rowLimit(const GraphSettings& settings, int row);

// xLog, y1Log, y2Log from rows 1..3 (readSheetRow). The current cell becomes (1, 0).
GridCell readAxisKinds(GraphSettings& settings);

// The frame from rows 18..21 (margins from the paper's edges less the printer offsets, width and
// height): the frame of record and the canvas frame at the current zoom. The current cell becomes
// (0, 0); the caller lays the frame outline on the new frame and ends frame editing.
GridCell applyFrameFromSheet(GraphSettings& settings);

// A frame dropped on the canvas: frameLeft..frameBottom as they are now become the frame of
// record, and rows 18..21 show it.
void writeFrameRows(GraphSettings& settings);

// Rows 18..21 from the frame of record, in millimetres with "####.##", printer offsets added back.
void writeFrameRowsFromRecord(GraphSettings& settings);

// The sheet half of the reset after a replacing read: axis kinds, limits, tick modes, marker
// size, orientation portrait, paper A4 (applyPaper) and rows 18..21 from the frame. Titles, frame,
// zoom, fonts and printer offsets stay. Returns the canvas that A4 portrait gives.
std::optional<CanvasSize> resetSheetDefaults(GraphSettings& settings);

// What the document reset clears here: the log flags. Rows 1..3 keep their texts; the sheet's
// reset after a replacing read writes them linear.
void clearLogFlags(GraphSettings& settings);

}  // namespace kelvaro
