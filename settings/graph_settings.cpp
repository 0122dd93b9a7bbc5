// Operations that turn property sheet rows into settings and back.
#include "settings/graph_settings.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "document/number_text.h"
#include "settings/page_geometry.h"

namespace kelvaro {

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
    const std::from_chars_result read = std::from_chars(buffer, written.ptr, value);
    if (read.ec != std::errc()) return shortestDecimal(percent);
    return shortestDecimal(value);
}

GridCell readAxisKinds(GraphSettings& settings) {
    auto kind = [&](int row) { return settings.sheetText[row] == kAxisKindItems[1]; };
    settings.xLog = kind(kRowXKind);
    settings.y1Log = kind(kRowY1Kind);
    settings.y2Log = kind(kRowY2Kind);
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

void writeFrameRows(GraphSettings& settings) {
    const double zoom = settings.zoom;
    settings.pageFrame = PageFrame{settings.frameLeft / zoom, settings.frameTop / zoom, settings.frameRight / zoom,
                                   settings.frameBottom / zoom};
    writeFrameRowsFromRecord(settings);
}

void writeFrameRowsFromRecord(GraphSettings& settings) {
    const PageFrame& record = settings.pageFrame;
    settings.sheetText[kRowMarginLeft] = formatMillimetres(record.left / kTwipsPerMm + settings.printerOffsetLeftMm);
    settings.sheetText[kRowMarginTop] = formatMillimetres(record.top / kTwipsPerMm + settings.printerOffsetTopMm);
    settings.sheetText[kRowGraphWidth] = formatMillimetres((record.right - record.left) / kTwipsPerMm);
    settings.sheetText[kRowGraphHeight] = formatMillimetres((record.bottom - record.top) / kTwipsPerMm);
}

std::optional<CanvasSize> resetSheetDefaults(GraphSettings& settings) {
    auto& rows = settings.sheetText;
    for (int row : {kRowXKind, kRowY1Kind, kRowY2Kind}) rows[row] = std::string(kAxisKindItems[0]);
    for (int row = kRowXMin; row <= kRowY2Max; ++row) rows[row] = std::string(kAutoText);
    rows[kRowMainTicks] = std::string(kTickModeItems[4]);
    rows[kRowMinorTicks] = std::string(kTickModeItems[1]);
    rows[kRowMarkerSize] = markerSizeText(settings.markerSizePercent);
    rows[kRowOrientation] = std::string(kOrientationItems[0]);
    settings.orientation = PaperOrientation::Portrait;
    rows[kRowPaper] = std::string(kStandardPaperItems[2]);
    const std::optional<CanvasSize> canvas = applyPaper(settings, 2);
    writeFrameRowsFromRecord(settings);
    return canvas;
}

void clearLogFlags(GraphSettings& settings) {
    settings.xLog = settings.y1Log = settings.y2Log = false;
}

}  // namespace kelvaro
