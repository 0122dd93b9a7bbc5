// The largest document the program holds, drawn as the benchmarks draw it: 99 series of 3000
// rows as thin polylines with markers, on an A4 portrait page.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/render_graph.h"

namespace kelvaro {

inline Document largestDocument() {
    Document doc;
    doc.table.lastColumn = 99;
    doc.table.lastRow = 2999;
    for (int r = 0; r < 3000; ++r) doc.table.at(0, r) = Cell{CellState::Number, static_cast<double>(r)};
    for (int c = 1; c <= 99; ++c) {
        for (int r = 0; r < 3000; ++r)
            doc.table.at(c, r) = Cell{CellState::Number, std::sin(r * 0.01 + c) * 100 + c * 10};
        SeriesRecord& record = doc.records[static_cast<std::size_t>(c + 1)];
        record.axis = static_cast<SeriesAxis>(c % 2 == 0 ? 2 : 1);
        record.mark = static_cast<MarkerKind>(1 + (c - 1) % 7);
        record.style = LineStyle::Polyline;
        record.color = static_cast<std::int16_t>(c % 7 == 0 ? -8 : c % 7);
        record.lineWidth = 1;  // "細", the style table's default
    }
    return doc;
}

inline GraphSettings largestDocumentSettings() {
    GraphSettings s;
    for (int r = kRowXMin; r <= kRowY2Max; ++r) s.sheetText[r] = "Auto";
    s.sheetText[kRowMainTicks] = std::string(tickModeCaption(TickMode::GridBoth));
    s.sheetText[kRowMinorTicks] = std::string(tickModeCaption(TickMode::ShortBoth));
    for (int r = kRowXMin; r <= kRowMinorTicks; ++r) readSheetRow(s, r);
    s.titleText = {"グラフ", "X", "Y1", "Y2"};
    return s;
}

inline RenderTarget a4PortraitTarget() {
    RenderTarget target;
    target.pageWidthTwips = 11907;
    target.pageHeightTwips = 16840;
    return target;
}

}  // namespace kelvaro
