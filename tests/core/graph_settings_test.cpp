// Graph settings: start values, the sheet reset, axis kinds and the frame rows.
#include "settings/graph_settings.h"

#include <gtest/gtest.h>

#include "settings/workspace.h"

namespace kelvaro {
namespace {

// A workspace as after start-up, with a replaced document of `columns` columns and `rows` rows.
Workspace readDocument(int columns, int rows) {
    // Reproduces the order of a replacing read: start-up, clear, captions, then the table bounds,
    // before the reset.
    Workspace w;
    initializeWorkspace(w);
    clearWorkspace(w);
    writeSheetCaptions(w);
    w.document.table.lastColumn = static_cast<std::int16_t>(columns - 1);
    w.document.table.lastRow = static_cast<std::int16_t>(rows - 1);
    // With appendBase at −1, the reset writes the sheet defaults and returns true. The append test
    // sets it to 1 and gets false with the sheet kept.
    w.document.state.appendBase = -1;
    resetGraphDefaults(w);
    return w;
}

TEST(GraphSettingsTest, StartValues) {
    GraphSettings s;
    // The frame is held in twips at zoom 1. 1200 / 56.7 = 21.16 mm, which is the left margin text
    // the first reset writes.
    EXPECT_EQ(s.frameLeft, 1200);
    EXPECT_EQ(s.frameTop, 150);
    EXPECT_EQ(s.frameRight, 5400);
    EXPECT_EQ(s.frameBottom, 2890);
    EXPECT_EQ(s.paperIndex, 2);
    EXPECT_TRUE(s.titleAtDefault[3]);
    EXPECT_EQ(s.titleFonts[0].fontName, "ＭＳ Ｐゴシック");
    EXPECT_FLOAT_EQ(s.titleFonts[2].sizePt, 14.0f);
    EXPECT_FLOAT_EQ(s.markerSizePercent, 2.0f);
    EXPECT_TRUE(s.sheetText[kRowGraphHeight].empty());
}

TEST(GraphSettingsTest, StartUpSizesAnA4PortraitCanvas) {
    Workspace w;
    initializeWorkspace(w);
    // An A4 page at 56.7 twips per mm: 210 × 56.7 = 11907 and 297 × 56.7 = 16839.9.
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 11907.0f);
    EXPECT_FLOAT_EQ(w.canvas.heightTwips, 16839.9f);
    // The caption column of the style grid is filled at start-up, and the current row starts at 1.
    EXPECT_EQ(w.styles.cells[0][1], "軸区分");
    EXPECT_EQ(w.styles.currentRow, 1);
}

TEST(GraphSettingsTest, FirstResetWritesTheSheetDefaults) {
    const Workspace w = readDocument(2, 5);
    const auto& rows = w.graph.sheetText;
    // These four rows are the start frame in millimetres. The width is (5400 − 1200) / 56.7 =
    // 74.07, and the height is (2890 − 150) / 56.7 = 48.32.
    EXPECT_EQ(rows[kRowMarginLeft], "21.16");
    EXPECT_EQ(rows[kRowMarginTop], "2.65");
    EXPECT_EQ(rows[kRowGraphWidth], "74.07");
    EXPECT_EQ(rows[kRowGraphHeight], "48.32");
    // Rows 1 to 3 are the three axis kinds, and all start linear.
    for (int row : {1, 2, 3}) EXPECT_EQ(rows[row], "線形目盛り");
    // Rows 7 to 12 are the axis limits, and all start automatic.
    for (int row = 7; row <= 12; ++row) EXPECT_EQ(rows[row], "Auto");
    EXPECT_EQ(rows[13], "ｸﾞﾘｯﾄﾞ表示(両軸)");
    EXPECT_EQ(rows[14], "小さく表示(両軸)");
    EXPECT_EQ(rows[15], "2");
    EXPECT_EQ(rows[16], "A4 210ｘ297mm");
    EXPECT_EQ(rows[17], "縦");
    // Row 0 is a title row, which the reset leaves empty.
    EXPECT_TRUE(rows[0].empty());
    EXPECT_EQ(w.sheetCurrent.row, 1);
    EXPECT_EQ(w.sheetCurrent.column, 1);
}

// The frame in twips, the zoom and the printer offsets, with the four texts expected in the
// margin-left, margin-top, width and height rows.
struct FrameRowsCase {
    const char* name;
    float zoom;
    int left, top, right, bottom;
    float offsetLeftMm, offsetTopMm;
    const char* rows[4];
};

class GraphSettingsFrameRowsTest : public testing::TestWithParam<FrameRowsCase> {};

TEST_P(GraphSettingsFrameRowsTest, WritesMillimetresWithTheOffsetsAddedBack) {
    const FrameRowsCase& c = GetParam();
    GraphSettings s;
    s.zoom = c.zoom;
    s.frameLeft = c.left;
    s.frameTop = c.top;
    s.frameRight = c.right;
    s.frameBottom = c.bottom;
    s.printerOffsetLeftMm = c.offsetLeftMm;
    s.printerOffsetTopMm = c.offsetTopMm;
    writeFrameRows(s);
    // The failure message numbers the rows from 18, starting at kRowMarginLeft.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.sheetText[kRowMarginLeft + i], c.rows[i]) << "row " << 18 + i;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GraphSettingsFrameRowsTest,
    testing::Values(
        FrameRowsCase{"StartFrame", 1.0f, 1200, 150, 5400, 2890, 0, 0, {"21.16", "2.65", "74.07", "48.32"}},
        FrameRowsCase{"HalfZoom", 0.5f, 600, 75, 2700, 1445, 0, 0, {"21.16", "2.65", "74.07", "48.32"}},
        FrameRowsCase{"PrinterOffsets", 1.0f, 1200, 150, 5400, 2890, 3, 3, {"24.16", "5.65", "74.07", "48.32"}},
        FrameRowsCase{"WholeMillimetres", 1.0f, 1701, 0, 1701 + 5670, 567, 0, 0, {"30.", ".", "100.", "10."}}),
    [](const testing::TestParamInfo<FrameRowsCase>& row) { return std::string(row.param.name); });

TEST(GraphSettingsTest, ApplyFrameFromSheetSubtractsTheOffsetsAndScalesByZoom) {
    GraphSettings s;
    s.zoom = 0.5f;
    s.printerOffsetLeftMm = 3.0f;
    s.printerOffsetTopMm = 2.0f;
    // The offset is subtracted before scaling: 23 − 3 = 20 mm gives 20 × 56.7 × 0.5 = 567.
    s.sheetText[kRowMarginLeft] = "23";
    s.sheetText[kRowMarginTop] = "12mm";  // numeric prefix
    // Width and height are added to the scaled left and top: 100 × 28.35 = 2835, and 60 × 28.35 =
    // 1701.
    s.sheetText[kRowGraphWidth] = "100";
    s.sheetText[kRowGraphHeight] = "60";
    const GridCell current = applyFrameFromSheet(s);
    EXPECT_EQ(s.frameLeft, 567);  // 20 mm x 56.7 x 0.5
    EXPECT_EQ(s.frameTop, 284);   // 283.5 goes to the even neighbour
    EXPECT_EQ(s.frameRight, 567 + 2835);
    EXPECT_EQ(s.frameBottom, 284 + 1701);
    EXPECT_EQ(current.row, 0);
    EXPECT_EQ(current.column, 0);
}

TEST(GraphSettingsTest, ReadAxisKindsTakesOnlyTheExactLogText) {
    GraphSettings s;
    s.sheetText[kRowXKind] = "対数目盛り";
    // A trailing space makes the text differ from the log text, so this axis is read as linear.
    s.sheetText[kRowY1Kind] = "対数目盛り ";
    s.sheetText[kRowY2Kind] = "線形目盛り";
    const GridCell current = readAxisKinds(s);
    EXPECT_EQ(s.xLog, 1);
    EXPECT_EQ(s.y1Log, 0);
    EXPECT_EQ(s.y2Log, 0);
    // The returned cell is row 1, column 0.
    EXPECT_EQ(current.row, 1);
    EXPECT_EQ(current.column, 0);
}

TEST(GraphSettingsTest, ReadingASecondFileKeepsTheTitles) {
    Workspace w = readDocument(3, 5);
    // Rows 0, 4, 5 and 6 hold titles.
    for (int row : {0, 4, 5, 6}) w.graph.sheetText[row] = "title " + std::to_string(row);
    w.graph.titleText[1] = "title 4";
    w.graph.sheetText[kRowXKind] = "対数目盛り";
    w.graph.xLog = 1;
    w.graph.sheetText[kRowXMin] = "5";

    clearWorkspace(w);  // the replacing read
    // Clearing for a replacing read already turns the log flag off, before any reset.
    EXPECT_EQ(w.graph.xLog, 0);
    writeSheetCaptions(w);
    w.document.table.lastColumn = 1;
    // The reset returns true for a replacing read. It keeps the titles but writes the axis kinds
    // and limits back to their defaults.
    EXPECT_TRUE(resetGraphDefaults(w));

    for (int row : {0, 4, 5, 6}) EXPECT_EQ(w.graph.sheetText[row], "title " + std::to_string(row));
    EXPECT_EQ(w.graph.titleText[1], "title 4");
    EXPECT_EQ(w.graph.sheetText[kRowXKind], "線形目盛り");
    EXPECT_EQ(w.graph.sheetText[kRowXMin], "Auto");
}

TEST(GraphSettingsTest, AddingDataKeepsTheWholeSheet) {
    Workspace w = readDocument(2, 5);
    w.graph.sheetText[kRowXMin] = "5";
    w.graph.sheetText[kRowPaper] = "B5 181ｘ257mm";
    w.graph.frameLeft = 2000;
    const CanvasSize canvas = w.canvas;
    // With appendBase at 1, the read appends data. The reset then returns false and leaves the
    // sheet, the frame rows and the canvas as they were.
    w.document.state.appendBase = 1;
    w.document.table.lastColumn = 3;
    EXPECT_FALSE(resetGraphDefaults(w));
    EXPECT_EQ(w.graph.sheetText[kRowXMin], "5");
    EXPECT_EQ(w.graph.sheetText[kRowPaper], "B5 181ｘ257mm");
    EXPECT_EQ(w.graph.sheetText[kRowMarginLeft], "21.16");
    EXPECT_EQ(w.canvas.widthTwips, canvas.widthTwips);
    // After the append, row 3 of the style grid's caption column reads "Ｙ１軸".
    EXPECT_EQ(w.styles.cells[3][1], "Ｙ１軸");
}

TEST(GraphSettingsTest, ResetPutsPaperAndOrientationBackToA4Portrait) {
    Workspace w = readDocument(2, 5);
    w.graph.orientation = PaperOrientation::Landscape;
    w.graph.paperIndex = 7;
    w.graph.zoom = 0.5f;
    w.graph.markerSizePercent = 2.3f;
    // The reset puts orientation and paper back to A4 portrait but keeps zoom and marker size. The
    // canvas is therefore A4 scaled by 0.5, and the marker row shows 2.3.
    resetGraphDefaults(w);
    EXPECT_EQ(w.graph.orientation, PaperOrientation::Portrait);
    EXPECT_EQ(w.graph.paperIndex, 2);
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 11907.0f * 0.5f);
    EXPECT_FLOAT_EQ(w.canvas.heightTwips, 16839.9f * 0.5f);
    EXPECT_EQ(w.graph.sheetText[kRowMarkerSize], "2.3");
}

TEST(GraphSettingsTest, MarkerSizeTextIsTheShortestDecimalOfTheFloat) {
    EXPECT_EQ(markerSizeText(2.0f), "2");
    EXPECT_EQ(markerSizeText(2.5f), "2.5");
    // 0.1f holds a value slightly above 0.1, yet its text is still "0.1", the shortest decimal
    // that reads back as the same float.
    EXPECT_EQ(markerSizeText(0.1f), "0.1");
    EXPECT_EQ(markerSizeText(10.0f), "10");
}

TEST(GraphSettingsTest, PaperListPutsTheCatalogueAfterTheStandardSizes) {
    GraphSettings s;
    s.papers.push_back(PaperRecord{"方眼紙 A", 210, 297});
    s.papers.push_back(PaperRecord{"対数紙, B", 300, 200});
    const std::vector<std::string> items = paperListItems(s);
    // Eight standard sizes come first, followed by the two catalogue names. This makes the
    // catalogue start at index 8, as in the ruling test.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[2], "A4 210ｘ297mm");
    EXPECT_EQ(items[7], "B5 181ｘ257mm");
    // A comma inside a catalogue name is kept, and the name stays a single item.
    EXPECT_EQ(items[9], "対数紙, B");
}

// Whole states compare equal only when every field does: one field changed at a time.
struct SettingsChange {
    const char* name;
    // A plain function pointer, which the captureless lambdas in the instantiation convert to.
    void (*change)(GraphSettings&);
};

class GraphSettingsEqualityTest : public testing::TestWithParam<SettingsChange> {};

TEST_P(GraphSettingsEqualityTest, OneFieldMakesThemDiffer) {
    Workspace w;
    initializeWorkspace(w);
    // One catalogue entry, so that the catalogue rows have a name, ruling and line count to
    // change.
    w.graph.papers = {PaperRecord{"方眼紙", 200, 300}};
    const GraphSettings before = w.graph;
    GraphSettings after = before;
    EXPECT_TRUE(after == before);
    GetParam().change(after);
    // Both operators are checked, so == and != must disagree on every changed field.
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(after != before);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, GraphSettingsEqualityTest,
    testing::Values(
        SettingsChange{"SheetText", [](GraphSettings& s) { s.sheetText[kRowY2Max] = "5"; }},
        SettingsChange{"TitleText", [](GraphSettings& s) { s.titleText[kTitleY1] = "Y"; }},
        SettingsChange{"LogFlag", [](GraphSettings& s) { s.y2Log = true; }},
        SettingsChange{"AxisLimit", [](GraphSettings& s) { s.axisLimits[kAxisY1].max = AxisLimit::typed(5); }},
        SettingsChange{"AutomaticLimit", [](GraphSettings& s) { s.axisLimits[kAxisX].min.automatic = true; }},
        SettingsChange{"MainTicks", [](GraphSettings& s) { s.mainTicks = TickMode::GridX; }},
        SettingsChange{"MinorTicks", [](GraphSettings& s) { s.minorTicks = TickMode::ShortY; }},
        SettingsChange{"MarkerSize", [](GraphSettings& s) { s.markerSizePercent = 2.5f; }},
        SettingsChange{"PaperIndex", [](GraphSettings& s) { s.paperIndex = 8; }},
        SettingsChange{"Orientation", [](GraphSettings& s) { s.orientation = PaperOrientation::Landscape; }},
        SettingsChange{"CanvasFrame", [](GraphSettings& s) { s.frameBottom += 1; }},
        SettingsChange{"FrameOfRecord", [](GraphSettings& s) { s.pageFrame.right += 0.5; }},
        SettingsChange{"Zoom", [](GraphSettings& s) { s.zoom = 0.5f; }},
        SettingsChange{"RescaleRatio", [](GraphSettings& s) { s.rescaleRatio = 2.0f; }},
        SettingsChange{"PrinterOffset", [](GraphSettings& s) { s.printerOffsetTopMm = 1.5f; }},
        SettingsChange{"TitleFontFace", [](GraphSettings& s) { s.titleFonts[kTitleX].fontName = "IPAGothic"; }},
        SettingsChange{"TitleFontCharset", [](GraphSettings& s) { s.titleFonts[kTitleY2].charset = 128; }},
        SettingsChange{"TitleFontAngle", [](GraphSettings& s) { s.titleFonts[kTitleGraph].angleDeg = 45.0f; }},
        SettingsChange{"TitleDragged", [](GraphSettings& s) { s.titleDragged[kTitleY2] = true; }},
        SettingsChange{"TitleAtDefault", [](GraphSettings& s) { s.titleAtDefault[kTitleX] = false; }},
        SettingsChange{"TitleOffset", [](GraphSettings& s) { s.titleOffset[kTitleGraph].dy = -10; }},
        SettingsChange{"CataloguePaperName", [](GraphSettings& s) { s.papers[0].name = "対数紙"; }},
        SettingsChange{"CatalogueRuling", [](GraphSettings& s) { s.papers[0].kind = RulingKind::Logarithmic; }},
        SettingsChange{"CatalogueLines", [](GraphSettings& s) { s.papers[0].horizontalLines = 9; }},
        SettingsChange{"CatalogueLength", [](GraphSettings& s) { s.papers.push_back(PaperRecord{}); }}),
    [](const testing::TestParamInfo<SettingsChange>& row) { return std::string(row.param.name); });

// Each row's text read back into a copy gives the reset's typed values: the reset writes no row
// whose text says something else.
TEST(GraphSettingsTest, TheResetRowsReadAsItsValues) {
    const Workspace w = readDocument(2, 5);
    GraphSettings reread = w.graph;
    // Rereads every row of the sheet, from 0 up to kSheetRows, into the copy.
    for (int row = 0; row < kSheetRows; ++row) readSheetRow(reread, row);
    EXPECT_TRUE(reread == w.graph);
    EXPECT_EQ(w.graph.mainTicks, TickMode::GridBoth);
    EXPECT_EQ(w.graph.minorTicks, TickMode::ShortBoth);
    for (const AxisLimits& limits : w.graph.axisLimits) {
        EXPECT_TRUE(limits.min.automatic);
        EXPECT_TRUE(limits.max.automatic);
    }
}

// A row's text that is none of its list's items leaves the paper and the orientation as they are.
TEST(GraphSettingsTest, UnknownChoiceTextsLeaveTheValue) {
    GraphSettings s;
    s.papers = {PaperRecord{"方眼紙", 200, 300}};
    // The catalogue's first name selects index kStandardPaperCount, the position right after the
    // standard sizes.
    s.sheetText[kRowPaper] = "方眼紙";
    readSheetRow(s, kRowPaper);
    EXPECT_EQ(s.paperIndex, kStandardPaperCount);
    // A name that appears in no list keeps the previous choice instead of resetting it.
    s.sheetText[kRowPaper] = "葉書";
    readSheetRow(s, kRowPaper);
    EXPECT_EQ(s.paperIndex, kStandardPaperCount);
    s.sheetText[kRowOrientation] = "横";
    readSheetRow(s, kRowOrientation);
    EXPECT_EQ(s.orientation, PaperOrientation::Landscape);
    s.sheetText[kRowOrientation] = "斜め";
    readSheetRow(s, kRowOrientation);
    EXPECT_EQ(s.orientation, PaperOrientation::Landscape);
}

}  // namespace
}  // namespace kelvaro
