// Small documents and settings that several pass tests draw.
#pragma once

#include <string>

#include "document/data_table.h"
#include "settings/graph_settings.h"

namespace kelvaro {

// What the pass reads of rows 1..3 and 7..14, read from their texts as a commit reads them.
inline void readPassRows(GraphSettings& s) {
    for (int row : {kRowXKind, kRowY1Kind, kRowY2Kind}) readSheetRow(s, row);
    for (int row = kRowXMin; row <= kRowMinorTicks; ++row) readSheetRow(s, row);
}

// Linear axes, every limit automatic, the given tick modes.
inline GraphSettings linearAutoSettings(TickMode mainTicks = TickMode::GridBoth,
                                        TickMode minorTicks = TickMode::ShortBoth) {
    GraphSettings s;
    s.sheetText[kRowXKind] = s.sheetText[kRowY1Kind] = s.sheetText[kRowY2Kind] = "線形目盛り";
    for (int r = kRowXMin; r <= kRowY2Max; ++r) s.sheetText[r] = "Auto";
    s.sheetText[kRowMainTicks] = std::string(tickModeCaption(mainTicks));
    s.sheetText[kRowMinorTicks] = std::string(tickModeCaption(minorTicks));
    readPassRows(s);
    return s;
}

// The canvas at 50 %: the default frame (1200, 150)-(5400, 2890) at half its size.
inline void zoomToHalf(GraphSettings& s) {
    s.zoom = 0.5f;
    s.frameLeft = 600;
    s.frameTop = 75;
    s.frameRight = 2700;
    s.frameBottom = 1445;
}

// x = 0..10 and y = x * x as one black polyline with circles on Y1.
inline Document squaresDocument() {
    Document doc;
    doc.table.lastColumn = 1;
    doc.table.lastRow = 10;
    for (int r = 0; r <= 10; ++r) {
        doc.table.at(0, r) = Cell{CellState::Number, static_cast<double>(r)};
        doc.table.at(1, r) = Cell{CellState::Number, static_cast<double>(r * r)};
    }
    doc.records[1].axis = SeriesAxis::X;
    doc.records[2].axis = SeriesAxis::Y1;
    doc.records[2].mark = MarkerKind::Circle;
    doc.records[2].style = LineStyle::Polyline;
    doc.records[2].color = -8;
    return doc;
}

}  // namespace kelvaro
