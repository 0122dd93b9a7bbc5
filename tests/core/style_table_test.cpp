// Style table: default styles of new series, the X swap, bulk commands and the fit button.
#include "settings/style_table.h"

#include <gtest/gtest.h>

#include "settings/workspace.h"

namespace kelvaro {
namespace {

// Builds a workspace as it is right after reading a file. The table stores the last column and row
// zero-based. An appendBase of -1 makes resetGraphDefaults style every column. An empty file name
// gives the series names "NoTitle_ k".
Workspace readDocument(int columns, int rows, const std::string& fileName = {}) {
    Workspace w;
    initializeWorkspace(w);
    w.document.state.fileName = fileName;
    w.document.table.lastColumn = static_cast<std::int16_t>(columns - 1);
    w.document.table.lastRow = static_cast<std::int16_t>(rows - 1);
    w.document.state.appendBase = -1;
    resetGraphDefaults(w);
    return w;
}

using Row = std::array<std::string, kStyleColumns>;

// Style row k stands for data column k − 1 and shares its index with the record. Row 1 is X with
// blank style cells. The series rows take circle, square and triangle in black, blue and green,
// with black stored as -8 and blue as 1. Row 5 lies past the four columns and stays empty.
TEST(StyleTableTest, NewSeriesOfATypedDocumentGetTheirDefaults) {
    const Workspace w = readDocument(4, 10);
    EXPECT_EQ(w.styles.cells[1], (Row{"NoTitle_ 0", "Ｘ軸", "", "", "", "", ""}));
    EXPECT_EQ(w.styles.cells[2], (Row{"NoTitle_ 1", "Ｙ１軸", "〇 円", "折れ線", "実線", "黒", "細"}));
    EXPECT_EQ(w.styles.cells[3], (Row{"NoTitle_ 2", "Ｙ１軸", "□ 四角", "折れ線", "実線", "青", "細"}));
    EXPECT_EQ(w.styles.cells[4], (Row{"NoTitle_ 3", "Ｙ１軸", "△ 三角", "折れ線", "実線", "緑", "細"}));
    EXPECT_EQ(w.styles.cells[5], Row{});
    const auto& r = w.document.records;
    EXPECT_EQ(r[1].axis, SeriesAxis::X);
    EXPECT_EQ(r[2].color, -8);
    EXPECT_EQ(r[3].color, 1);
    EXPECT_EQ(r[4].mark, MarkerKind::Triangle);
    EXPECT_EQ(r[4].style, LineStyle::Polyline);
    EXPECT_EQ(r[4].lineWidth, 0);
    EXPECT_EQ(findXRecord(w.document), 1);
}

// 31 data rows is more than the 30 that still get markers (the next test uses 30), so every series
// gets "なし" and MarkerKind::None.
TEST(StyleTableTest, MoreThanThirtyRowsDrawNoMarkers) {
    const Workspace w = readDocument(4, 31);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(w.styles.cells[k][kStyleColMark], "なし");
        EXPECT_EQ(w.document.records[k].mark, MarkerKind::None);
    }
    EXPECT_EQ(w.styles.cells[4][kStyleColColor], "緑");  // colours still cycle
}

// Ten columns give nine series in rows 2 to 10. Marker and colour repeat every seven series, so
// row 9, the eighth series, starts over at circle and black (-8). The name suffix is the data
// column, 8 for row 9.
TEST(StyleTableTest, MarkersAndColoursCycleFromTheEighthSeries) {
    const Workspace w = readDocument(10, 30, "run.csv");
    EXPECT_EQ(w.styles.cells[9][kStyleColName], "run.csv_ 8");
    EXPECT_EQ(w.styles.cells[8][kStyleColMark], "■ 四角２");
    EXPECT_EQ(w.styles.cells[8][kStyleColColor], "黄");
    EXPECT_EQ(w.styles.cells[9][kStyleColMark], "〇 円");
    EXPECT_EQ(w.document.records[9].color, -8);
    EXPECT_EQ(w.styles.cells[10][kStyleColMark], "□ 四角");
    EXPECT_EQ(w.document.records[10].color, 1);
}

TEST(StyleTableTest, AppendedSeriesContinueBothCounters) {
    Workspace w = readDocument(4, 10);
    // Colour item 4 shows as "赤"; it is set before the append and must survive the second
    // resetGraphDefaults.
    chooseStyleItem(w.document, w.styles, 2, kStyleColColor, 4);  // the user's own choice stays
    // appendBase 3 with lastColumn now 5 marks columns 4 and 5 as appended, so only rows 5 and 6
    // get defaults. Those defaults continue after the four earlier columns: the name NoTitle_ 4,
    // the fourth marker and the fourth colour.
    w.document.state.appendBase = 3;
    w.document.table.lastColumn = 5;
    resetGraphDefaults(w);
    EXPECT_EQ(w.styles.cells[2][kStyleColColor], "赤");
    EXPECT_EQ(w.styles.cells[1][kStyleColAxis], "Ｘ軸");
    EXPECT_EQ(w.styles.cells[5], (Row{"NoTitle_ 4", "Ｙ１軸", "▽ 逆三角", "折れ線", "実線", "水色", "細"}));
    EXPECT_EQ(w.styles.cells[6][kStyleColMark], "◇ 菱形");
    EXPECT_EQ(w.document.records[6].color, 4);
}

// Line width item 1 is "中" (record value 25) and pattern item 3 is "一点破線". Moving the X row to Y2
// carries them from row 2 into row 1. Row 2 becomes X with blank cells and a record of zero values
// and None kinds.
TEST(StyleTableTest, XToY2MovesTheXRoleToRowTwoAndTheStylesWithTheSeries) {
    Workspace w = readDocument(4, 10);
    chooseStyleItem(w.document, w.styles, 2, kStyleColLineWidth, 1);  // "中"
    chooseStyleItem(w.document, w.styles, 2, kStyleColPattern, 3);
    const StyleChoiceResult result = chooseStyleItem(w.document, w.styles, 1, kStyleColAxis, 2);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.xRowBefore, 1);
    EXPECT_EQ(result.xRowAfter, 2);
    EXPECT_EQ(w.styles.cells[1], (Row{"NoTitle_ 0", "Ｙ２軸", "〇 円", "折れ線", "一点破線", "黒", "中"}));
    EXPECT_EQ(w.styles.cells[2], (Row{"NoTitle_ 1", "Ｘ軸", "", "", "", "", ""}));
    const SeriesRecord& moved = w.document.records[1];
    EXPECT_EQ(moved.axis, SeriesAxis::Y2);
    EXPECT_EQ(moved.mark, MarkerKind::Circle);
    EXPECT_EQ(moved.pattern, LinePattern::DashDot);
    EXPECT_EQ(moved.color, -8);
    EXPECT_EQ(moved.lineWidth, 25);
    const SeriesRecord& x = w.document.records[2];
    EXPECT_TRUE(x.axis == SeriesAxis::X && x.mark == MarkerKind::None && x.style == LineStyle::None &&
                x.pattern == LinePattern::Solid && x.color == 0 && x.lineWidth == 0);
}

// X chosen on series row 3 swaps the roles the other way: the old X row 1 becomes Y1 and takes row
// 3's square and blue (colour 1), and row 3 loses its marker.
TEST(StyleTableTest, ChoosingXOnASeriesTurnsTheOldXRowIntoY1) {
    Workspace w = readDocument(4, 10);
    const StyleChoiceResult result = chooseStyleItem(w.document, w.styles, 3, kStyleColAxis, 0);
    EXPECT_EQ(result.xRowAfter, 3);
    EXPECT_EQ(w.styles.cells[1], (Row{"NoTitle_ 0", "Ｙ１軸", "□ 四角", "折れ線", "実線", "青", "細"}));
    EXPECT_EQ(w.styles.cells[3], (Row{"NoTitle_ 2", "Ｘ軸", "", "", "", "", ""}));
    EXPECT_EQ(w.document.records[1].axis, SeriesAxis::Y1);
    EXPECT_EQ(w.document.records[1].color, 1);
    EXPECT_EQ(w.document.records[3].mark, MarkerKind::None);
}

// X chosen on the row that already is X leaves the table as it was. Y2 chosen on a series changes
// only that row's axis cell and record, keeping its marker and the X row.
TEST(StyleTableTest, XOnTheXRowAndYOnASeriesChangeNoOtherRow) {
    Workspace w = readDocument(3, 10);
    const StyleTable before = w.styles;
    chooseStyleItem(w.document, w.styles, 1, kStyleColAxis, 0);
    EXPECT_EQ(w.styles.cells, before.cells);
    chooseStyleItem(w.document, w.styles, 3, kStyleColAxis, 2);
    EXPECT_EQ(w.styles.cells[3][kStyleColAxis], "Ｙ２軸");
    EXPECT_EQ(w.styles.cells[3][kStyleColMark], "□ 四角");
    EXPECT_EQ(w.document.records[3].axis, SeriesAxis::Y2);
    EXPECT_EQ(findXRecord(w.document), 1);
}

// With a single data column there is no series to hand X to, so the choice is refused and row 2
// stays blank.
TEST(StyleTableTest, TheOnlyColumnStaysX) {
    Workspace w = readDocument(1, 10);
    const StyleChoiceResult result = chooseStyleItem(w.document, w.styles, 1, kStyleColAxis, 1);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(w.styles.cells[1][kStyleColAxis], "Ｘ軸");
    EXPECT_EQ(w.styles.cells[2][kStyleColAxis], "");
    EXPECT_EQ(findXRecord(w.document), 1);
}

// Bulk commands return how many records they changed; with X on row 3 that is rows 1, 2 and 4.
// Their item numbers follow the all-series menu, where axis item 1 gives Y2, style item 2 gives
// Spline and width item 2 gives 50.
TEST(StyleTableTest, BulkCommandsSkipTheXRecord) {
    Workspace w = readDocument(4, 10);
    chooseStyleItem(w.document, w.styles, 3, kStyleColAxis, 0);  // X in the middle
    EXPECT_EQ(applyToAllSeries(w.document, w.styles, kStyleColColor, 0), 3);
    for (int k : {1, 2, 4}) {
        EXPECT_EQ(w.document.records[k].color, -8) << k;
        EXPECT_EQ(w.styles.cells[k][kStyleColColor], "黒");
    }
    EXPECT_EQ(w.document.records[3].color, 0);
    EXPECT_EQ(w.styles.cells[3][kStyleColColor], "");

    applyToAllSeries(w.document, w.styles, kStyleColStyle, 2);
    EXPECT_EQ(w.styles.cells[4][kStyleColStyle], "スプライン");  // the menu's caption, not the list's
    EXPECT_EQ(w.document.records[4].style, LineStyle::Spline);
    applyToAllSeries(w.document, w.styles, kStyleColAxis, 1);
    EXPECT_EQ(w.document.records[2].axis, SeriesAxis::Y2);
    EXPECT_EQ(w.document.records[3].axis, SeriesAxis::X);
    applyToAllSeries(w.document, w.styles, kStyleColLineWidth, 2);
    EXPECT_EQ(w.document.records[1].lineWidth, 50);
    EXPECT_EQ(applyToAllSeries(w.document, w.styles, kStyleColColor, 7), 0);  // no such item
}

// Formula fit is only style item 8, the last of nine. startingFitModel falls back to the first
// series that has a formula, and the X row refuses the style. The model stays with its series
// through other style choices and the X swap. Bulk application skips the X row.
TEST(StyleTableTest, FormulaFitKeepsItsModelAndEveryOtherCodeItsMeaning) {
    // The eight styles before it keep their codes and captions; the formula fit is code 8.
    const std::vector<std::string_view> items = styleListItems(kStyleColStyle);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[7], "対数関数近似");
    EXPECT_EQ(items[8], "ユーザー定義式近似");
    EXPECT_EQ(allSeriesMenuItems(kStyleColStyle)[8], "ユーザー定義式近似");
    EXPECT_TRUE(choosesFormulaFit(kStyleColStyle, 8));
    EXPECT_FALSE(choosesFormulaFit(kStyleColStyle, 7));
    EXPECT_FALSE(choosesFormulaFit(kStyleColMark, 8));

    Workspace w = readDocument(4, 10);
    const UserFitModel model{"a*exp(-b*x)", {{"a", 2, std::nullopt, 10.0}, {"b", 0.5, 0.0, std::nullopt}}};
    EXPECT_TRUE(chooseFormulaFit(w.document, w.styles, 3, model).changed);
    EXPECT_EQ(w.document.records[3].style, LineStyle::FormulaFit);
    EXPECT_EQ(w.styles.cells[3][kStyleColStyle], "ユーザー定義式近似");
    EXPECT_EQ(w.document.records[3].userFit.formula, "a*exp(-b*x)");
    ASSERT_EQ(w.document.records[3].userFit.parameters.size(), 2u);
    EXPECT_EQ(w.document.records[3].userFit.parameters[0].high, 10.0);
    EXPECT_EQ(startingFitModel(w.document, 3).formula, "a*exp(-b*x)");
    EXPECT_EQ(startingFitModel(w.document, 2).formula, "a*exp(-b*x)");       // the first series that has one
    EXPECT_FALSE(chooseFormulaFit(w.document, w.styles, 1, model).changed);  // the X row
    EXPECT_EQ(w.document.records[1].style, LineStyle::None);

    // Choosing another style keeps the model for the next time; the X swap carries it with its series.
    chooseStyleItem(w.document, w.styles, 3, kStyleColStyle, 3);
    EXPECT_EQ(w.document.records[3].userFit.formula, "a*exp(-b*x)");
    chooseStyleItem(w.document, w.styles, 3, kStyleColAxis, 0);  // row 3 becomes X, row 1 takes its styles
    EXPECT_EQ(w.document.records[1].userFit.formula, "a*exp(-b*x)");
    EXPECT_TRUE(w.document.records[3].userFit.formula.empty());

    const UserFitModel line{"p + q*x", {}};
    EXPECT_EQ(applyFormulaFitToAllSeries(w.document, w.styles, line), 3);
    for (int k : {1, 2, 4}) {
        EXPECT_EQ(w.document.records[k].style, LineStyle::FormulaFit) << k;
        EXPECT_EQ(w.document.records[k].userFit.formula, "p + q*x") << k;
        EXPECT_EQ(w.styles.cells[k][kStyleColStyle], "ユーザー定義式近似") << k;
    }
    EXPECT_TRUE(w.document.records[3].userFit.formula.empty());
}

// For every list column, each item maps to a record value whose caption is that item again, and
// one past the last item has no value. Colour value 0, the X record's colour, has an empty
// caption.
TEST(StyleTableTest, ItemsAndRecordValuesMapBothWays) {
    for (int column = kStyleColAxis; column <= kStyleColLineWidth; ++column) {
        const std::vector<std::string_view> items = styleListItems(column);
        for (int item = 0; item < static_cast<int>(items.size()); ++item) {
            const std::optional<std::int16_t> value = recordValueForItem(column, item);
            ASSERT_TRUE(value);
            EXPECT_EQ(styleCellText(column, *value), items[item]) << column << "/" << item;
        }
        EXPECT_FALSE(recordValueForItem(column, static_cast<int>(items.size())));
    }
    EXPECT_EQ(*recordValueForItem(kStyleColColor, 0), -8);
    EXPECT_EQ(*recordValueForItem(kStyleColLineWidth, 1), 25);
    EXPECT_EQ(styleCellText(kStyleColLineWidth, 0), "細");
    EXPECT_EQ(styleCellText(kStyleColColor, 0), "");
}

// A list opens only on a style cell that holds text. The name column, the blank X style cells,
// rows past the last series, row 0 and column 7 (past the seven columns) give none.
TEST(StyleTableTest, ListsOpenOnlyOnFilledStyleCells) {
    const Workspace w = readDocument(3, 10);
    EXPECT_EQ(listForCell(w.styles, 2, kStyleColColor), kStyleColColor);
    EXPECT_EQ(listForCell(w.styles, 1, kStyleColAxis), kStyleColAxis);
    EXPECT_FALSE(listForCell(w.styles, 1, kStyleColMark));  // the X row's style cells are empty
    EXPECT_FALSE(listForCell(w.styles, 2, kStyleColName));
    EXPECT_FALSE(listForCell(w.styles, 5, kStyleColMark));
    EXPECT_FALSE(listForCell(w.styles, 0, kStyleColMark));
    EXPECT_FALSE(listForCell(w.styles, 2, 7));
}

// The button appears only when showing is asked for and the current row has fit text. It sits in
// the style column, its tag is the row number as text, and placing it records currentStyleRow.
TEST(StyleTableTest, FitButtonFollowsTheCurrentRowsFitText) {
    Workspace w = readDocument(3, 10);
    w.document.records[2].fitText = "Y = 2X + 1\r\n\r\n0 ≦ X ≦ 9";
    w.styles.currentRow = 2;
    FitButtonPlacement p = placeFitButton(w.document, w.styles, true);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.column, kStyleColStyle);
    EXPECT_EQ(p.tag, "2");
    EXPECT_EQ(w.styles.currentStyleRow, 2);
    EXPECT_FALSE(placeFitButton(w.document, w.styles, false).visible);
    w.styles.currentRow = 3;
    EXPECT_FALSE(placeFitButton(w.document, w.styles, true).visible);

    // The message adds the range sentence after the stored fit text. A tag of row 101 or an empty
    // tag gives no message.
    const std::optional<UserMessage> m = fitFunctionMessage(w.document, p.tag);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->title, "近似関数の表示");
    EXPECT_EQ(m->text, "Y = 2X + 1\r\n\r\n0 ≦ X ≦ 9 の範囲で、上記の関数で近似しています。");
    EXPECT_EQ(m->icon, MessageIcon::Information);
    EXPECT_FALSE(fitFunctionMessage(w.document, "101"));
    EXPECT_FALSE(fitFunctionMessage(w.document, ""));
}

TEST(StyleTableTest, ColumnWidthsAndFitButtonEdge) {
    // The seven widths take 20, 14, 12, 18, 12, 12 and 12 percent of the total. The button's left
    // edge lies 255 twips inside the right edge of the style column, 2000 + 1400 + 1200 + 1800 =
    // 6400.
    const std::array<int, kStyleColumns> widths = styleColumnWidths(10000);
    EXPECT_EQ(widths, (std::array<int, kStyleColumns>{2000, 1400, 1200, 1800, 1200, 1200, 1200}));
    EXPECT_EQ(fitButtonLeftTwips(widths), 6400 - 255);
}

}  // namespace
}  // namespace kelvaro
