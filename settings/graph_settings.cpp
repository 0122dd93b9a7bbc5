// Operations that turn property sheet rows into settings and back.
#include "settings/graph_settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "document/number_text.h"
#include "settings/page_geometry.h"

namespace kelvaro {

// The positions in this list are paper indices. Standard items sit at 0..kStandardPaperCount-1,
// and catalogue entry i sits at kStandardPaperCount + i, which is the split portraitPaperTwips
// reads back. readPaperRow looks a row's text up in this same list.
std::vector<std::string> paperListItems(const GraphSettings& settings) {
    std::vector<std::string> items(kStandardPaperItems.begin(), kStandardPaperItems.end());
    for (const PaperRecord& paper : settings.papers) items.push_back(paper.name);
    return items;
}

std::string markerSizeText(float percent) {
    // The field is 32-bit: 2.3 must come back as 2.3, not as the double nearest to the float.
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, percent);
    if (written.ec != std::errc()) return shortestDecimal(percent);
    double value = 0.0;
    // to_chars on the float gives the shortest text that reads back to that float, e.g. "2.3" for
    // 2.3f. Reading that text as a double gives 2.3 itself, so shortestDecimal prints "2.3" again.
    // The float widened directly to double is not 2.3 and has a longer decimal. A failed
    // conversion at either step falls back to the widened value.
    const std::from_chars_result read = std::from_chars(buffer, written.ptr, value);
    if (read.ec != std::errc()) return shortestDecimal(percent);
    return shortestDecimal(value);
}

// Compares every field of the font, charset included, so an empty charset equals only another
// empty one.
bool operator==(const TitleFontRecord& a, const TitleFontRecord& b) {
    return a.fontName == b.fontName && a.sizePt == b.sizePt && a.weight == b.weight && a.bold == b.bold &&
           a.underline == b.underline && a.italic == b.italic && a.strikeout == b.strikeout &&
           a.vertical == b.vertical && a.angleDeg == b.angleDeg && a.widthPercent == b.widthPercent &&
           a.charset == b.charset;
}

namespace {

// One third of GraphSettings equality: the row texts and the typed values read from them, so a
// text and its typed value must both match.
bool sameSheet(const GraphSettings& a, const GraphSettings& b) {
    return a.sheetText == b.sheetText && a.titleText == b.titleText && a.xLog == b.xLog && a.y1Log == b.y1Log &&
           a.y2Log == b.y2Log && a.axisLimits == b.axisLimits && a.mainTicks == b.mainTicks &&
           a.minorTicks == b.minorTicks && a.markerSizePercent == b.markerSizePercent && a.paperIndex == b.paperIndex &&
           a.orientation == b.orientation;
}

// Both forms of the frame are compared, so two settings with the same record but differently
// rounded canvas frames are unequal.
bool samePage(const GraphSettings& a, const GraphSettings& b) {
    return a.frameLeft == b.frameLeft && a.frameTop == b.frameTop && a.frameRight == b.frameRight &&
           a.frameBottom == b.frameBottom && a.pageFrame == b.pageFrame && a.zoom == b.zoom &&
           a.rescaleRatio == b.rescaleRatio && a.printerOffsetLeftMm == b.printerOffsetLeftMm &&
           a.printerOffsetTopMm == b.printerOffsetTopMm;
}

bool sameTitles(const GraphSettings& a, const GraphSettings& b) {
    return a.titleFonts == b.titleFonts && a.titleDragged == b.titleDragged && a.titleAtDefault == b.titleAtDefault &&
           a.titleOffset == b.titleOffset;
}

// Limit rows come in pairs per axis, the minimum first. Settings is GraphSettings, const or not.
template <typename Settings>
auto& limitOfRow(Settings& settings, int row) {
    // Example: row 10 gives (10 - 7) / 2 = 1, the Y1 entry, and remainder 1, its max; row 7 gives
    // entry 0's min. A row outside 7..12 indexes outside axisLimits, so callers must keep to that
    // range.
    auto& limits = settings.axisLimits[static_cast<std::size_t>((row - kRowXMin) / 2)];
    return (row - kRowXMin) % 2 == 0 ? limits.min : limits.max;
}

template <std::size_t N>
std::optional<int> itemIndex(const std::array<std::string_view, N>& items, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (items[i] == text) return static_cast<int>(i);
    return std::nullopt;
}

// Takes the first item with exactly this text, so a catalogue name equal to a standard item
// selects the standard paper. No match leaves paperIndex as it was. Only the index changes here;
// the canvas for it comes from applyPaper.
void readPaperRow(GraphSettings& settings, const std::string& text) {
    const std::vector<std::string> items = paperListItems(settings);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] != text) continue;
        settings.paperIndex = static_cast<std::int16_t>(i);
        return;
    }
}

}  // namespace

const AxisLimit& rowLimit(const GraphSettings& settings, int row) { return limitOfRow(settings, row); }

bool operator==(const GraphSettings& a, const GraphSettings& b) {
    return sameSheet(a, b) && samePage(a, b) && sameTitles(a, b) && a.papers == b.papers &&
           a.confidenceBands == b.confidenceBands;
}

void readSheetRow(GraphSettings& settings, int row) {
    // Rows 18..21 match no case and lie outside the limit range, so reading them here changes
    // nothing.
    if (row < 0 || row >= kSheetRows) return;
    const std::string& text = settings.sheetText[static_cast<std::size_t>(row)];
    switch (row) {
    case kRowTitle: settings.titleText[kTitleGraph] = text; return;
    case kRowXTitle: settings.titleText[kTitleX] = text; return;
    case kRowY1Title: settings.titleText[kTitleY1] = text; return;
    case kRowY2Title: settings.titleText[kTitleY2] = text; return;
    // Only the exact text of item 1 sets the flag; any other text, the empty one included, makes
    // the axis linear.
    case kRowXKind: settings.xLog = text == kAxisKindItems[1]; return;
    case kRowY1Kind: settings.y1Log = text == kAxisKindItems[1]; return;
    case kRowY2Kind: settings.y2Log = text == kAxisKindItems[1]; return;
    case kRowMainTicks: settings.mainTicks = readTickMode(text); return;
    case kRowMinorTicks: settings.minorTicks = readTickMode(text); return;
    case kRowMarkerSize: settings.markerSizePercent = static_cast<float>(numericPrefix(text)); return;
    case kRowPaper: readPaperRow(settings, text); return;
    case kRowOrientation:
        if (const std::optional<int> item = itemIndex(kOrientationItems, text))
            settings.orientation = static_cast<PaperOrientation>(*item);
        return;
    default: break;
    }
    // Rows 7..12 are the only rows left after the switch that store anything.
    if (row >= kRowXMin && row <= kRowY2Max) limitOfRow(settings, row) = readAxisLimit(text);
}

GridCell readAxisKinds(GraphSettings& settings) {
    for (int row : {kRowXKind, kRowY1Kind, kRowY2Kind}) readSheetRow(settings, row);
    // The cell (1, 0) is the X kind row, where the sheet's current cell goes.
    return {kRowXKind, 0};
}

GridCell applyFrameFromSheet(GraphSettings& settings) {
    const double zoom = settings.zoom;
    const double left = numericPrefix(settings.sheetText[kRowMarginLeft]);
    const double top = numericPrefix(settings.sheetText[kRowMarginTop]);
    const double width = numericPrefix(settings.sheetText[kRowGraphWidth]);
    const double height = numericPrefix(settings.sheetText[kRowGraphHeight]);
    PageFrame& record = settings.pageFrame;
    record.left = (left - settings.printerOffsetLeftMm) * kTwipsPerMm;
    record.top = (top - settings.printerOffsetTopMm) * kTwipsPerMm;
    record.right = record.left + width * kTwipsPerMm;
    record.bottom = record.top + height * kTwipsPerMm;
    settings.frameLeft = roundHalfEven((left - settings.printerOffsetLeftMm) * kTwipsPerMm * zoom);
    settings.frameTop = roundHalfEven((top - settings.printerOffsetTopMm) * kTwipsPerMm * zoom);
    settings.frameRight = roundHalfEven(width * kTwipsPerMm * zoom + settings.frameLeft);
    settings.frameBottom = roundHalfEven(height * kTwipsPerMm * zoom + settings.frameTop);
    return {0, 0};
}

bool usePrinterOffsets(GraphSettings& settings, float topMm, float leftMm) {
    // Unchanged offsets leave the frame alone and report false. New offsets re-read rows 18..21,
    // so the margin texts stay and the frame moves by the offset difference.
    if (settings.printerOffsetTopMm == topMm && settings.printerOffsetLeftMm == leftMm) return false;
    settings.printerOffsetTopMm = topMm;
    settings.printerOffsetLeftMm = leftMm;
    applyFrameFromSheet(settings);
    return true;
}

// The canvas frame divided by zoom becomes the record, so the record takes the canvas rounding: at
// zoom 0.5, frameLeft 709 gives record.left 1418.
void writeFrameRows(GraphSettings& settings) {
    const double zoom = settings.zoom;
    settings.pageFrame = PageFrame{settings.frameLeft / zoom, settings.frameTop / zoom, settings.frameRight / zoom,
                                   settings.frameBottom / zoom};
    writeFrameRowsFromRecord(settings);
}

// Reverses applyFrameFromSheet's record step: the printer offsets are added back to the margins,
// and width and height come from the edge differences.
void writeFrameRowsFromRecord(GraphSettings& settings) {
    const PageFrame& record = settings.pageFrame;
    settings.sheetText[kRowMarginLeft] = formatMillimetres(record.left / kTwipsPerMm + settings.printerOffsetLeftMm);
    settings.sheetText[kRowMarginTop] = formatMillimetres(record.top / kTwipsPerMm + settings.printerOffsetTopMm);
    settings.sheetText[kRowGraphWidth] = formatMillimetres((record.right - record.left) / kTwipsPerMm);
    settings.sheetText[kRowGraphHeight] = formatMillimetres((record.bottom - record.top) / kTwipsPerMm);
}

std::optional<CanvasSize> resetSheetDefaults(GraphSettings& settings) {
    auto& rows = settings.sheetText;
    // Rows 1..3 are written linear first so that readAxisKinds clears the log flags from them. The
    // typed limits are then set to fromData directly rather than read from the Auto texts.
    for (int row : {kRowXKind, kRowY1Kind, kRowY2Kind}) rows[row] = std::string(kAxisKindItems[0]);
    readAxisKinds(settings);
    for (int row = kRowXMin; row <= kRowY2Max; ++row) rows[row] = std::string(kAutoText);
    for (AxisLimits& limits : settings.axisLimits) limits = AxisLimits{AxisLimit::fromData(), AxisLimit::fromData()};
    settings.mainTicks = TickMode::GridBoth;
    settings.minorTicks = TickMode::ShortBoth;
    rows[kRowMainTicks] = std::string(tickModeCaption(settings.mainTicks));
    rows[kRowMinorTicks] = std::string(tickModeCaption(settings.minorTicks));
    // The marker size value itself is kept; only its row text is rewritten from it.
    rows[kRowMarkerSize] = markerSizeText(settings.markerSizePercent);
    rows[kRowOrientation] = std::string(kOrientationItems[0]);
    // Portrait must be set before applyPaper, which swaps the sides for landscape. If applyPaper
    // returns empty, paperIndex keeps its old value and the empty result is passed on.
    settings.orientation = PaperOrientation::Portrait;
    rows[kRowPaper] = std::string(kStandardPaperItems[2]);
    const std::optional<CanvasSize> canvas = applyPaper(settings, 2);
    // The reset never touches the frame of record; this only rewrites rows 18..21 from it.
    writeFrameRowsFromRecord(settings);
    return canvas;
}

void clearLogFlags(GraphSettings& settings) { settings.xLog = settings.y1Log = settings.y2Log = false; }

}  // namespace kelvaro
