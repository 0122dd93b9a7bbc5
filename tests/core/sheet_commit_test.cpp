// Property sheet editing: validation of typed values and what each commit changes.
#include "settings/sheet_commit.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

Workspace startedWorkspace() {
    Workspace w;
    initializeWorkspace(w);
    w.document.table.lastColumn = 2;
    w.document.table.lastRow = 9;
    w.document.state.appendBase = -1;
    resetGraphDefaults(w);
    w.graph.sheetText[kRowXKind] = w.graph.sheetText[kRowY2Kind] = "対数目盛り";
    w.graph.xLog = w.graph.y2Log = 1;
    return w;
}

struct TextCommitCase {
    const char* name;
    int row;
    const char* typed;
    bool accepted;
    const char* cellAfter;  // the cell's text afterwards
    bool logsCleared;       // all three axes turned linear
};

class SheetCommitTextTest : public testing::TestWithParam<TextCommitCase> {};

TEST_P(SheetCommitTextTest, ValidatesAndStores) {
    const TextCommitCase& c = GetParam();
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetText(w, c.row, c.typed);
    EXPECT_EQ(result.accepted, c.accepted);
    EXPECT_TRUE(result.messages.empty());  // the sheet never reports
    EXPECT_EQ(w.graph.sheetText[c.row], c.cellAfter);
    EXPECT_EQ(w.graph.xLog == 0 && w.graph.y2Log == 0, c.logsCleared);
    EXPECT_EQ(w.graph.sheetText[kRowXKind] == "線形目盛り", c.logsCleared);
    EXPECT_EQ(result.rowsChanged.empty(), !c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SheetCommitTextTest,
    testing::Values(TextCommitCase{"LowerCaseAutoBecomesAuto", 7, "auto", true, "Auto", false},
                    TextCommitCase{"LettersBecomeAuto", 10, "abc", true, "Auto", false},
                    TextCommitCase{"AutoKept", 8, "Auto", true, "Auto", false},
                    TextCommitCase{"ExponentIsNumeric", 8, "1e3", true, "1e3", false},
                    TextCommitCase{"GroupedDigitsAreNumeric", 10, "1,000", true, "1,000", false},
                    TextCommitCase{"ZeroTurnsAllAxesLinear", 9, "0", true, "0", true},
                    TextCommitCase{"NegativeTurnsAllAxesLinear", 7, "-1", true, "-1", true},
                    TextCommitCase{"OverflowIsNoNumber", 12, "1e999", true, "Auto", false},
                    TextCommitCase{"MarkerTen", 15, "10", true, "10", false},
                    TextCommitCase{"MarkerZero", 15, "0", true, "0", false},
                    TextCommitCase{"MarkerTooBig", 15, "10.5", false, "2", false},
                    TextCommitCase{"MarkerNegative", 15, "-1", false, "2", false},
                    TextCommitCase{"MarkerLetters", 15, "big", false, "2", false},
                    TextCommitCase{"WidthZero", 21, "0", false, "48.32", false},
                    TextCommitCase{"WidthLetters", 20, "wide", false, "74.07", false},
                    TextCommitCase{"MarginAbsurd", 18, "1e12", false, "21.16", false},
                    TextCommitCase{"MarginTyped", 18, "30", true, "30", false},
                    TextCommitCase{"TitleAnyText", 4, "時間 (s)", true, "時間 (s)", false}),
    [](const testing::TestParamInfo<TextCommitCase>& row) { return std::string(row.param.name); });

TEST(SheetCommitTest, MarkerSizeTakesTheValue) {
    Workspace w = startedWorkspace();
    commitSheetText(w, kRowMarkerSize, "3.5");
    EXPECT_FLOAT_EQ(w.graph.markerSizePercent, 3.5f);
    commitSheetText(w, kRowMarkerSize, "11");
    EXPECT_FLOAT_EQ(w.graph.markerSizePercent, 3.5f);
}

TEST(SheetCommitTest, GraphWidthMovesTheFrameAndRedraws) {
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetText(w, kRowGraphWidth, "150");
    EXPECT_EQ(w.graph.frameLeft, 1200);
    EXPECT_EQ(w.graph.frameRight, 1200 + 8505);
    EXPECT_TRUE(result.frameChanged);
    EXPECT_TRUE(result.redraw);
    EXPECT_FALSE(result.sheetCurrent);  // the sheet keeps the cell the key arrived in

    const SheetCommitResult rejected = commitSheetText(w, kRowGraphHeight, "0");
    EXPECT_FALSE(rejected.accepted);
    EXPECT_FALSE(rejected.redraw);
    EXPECT_EQ(w.graph.frameBottom, 2890);
}

TEST(SheetCommitTest, TitleRowsCommitTheTitleText) {
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetText(w, kRowY2Title, "電圧");
    EXPECT_EQ(result.titleChanged, kTitleY2);
    EXPECT_EQ(w.graph.titleText[kTitleY2], "電圧");
    EXPECT_FALSE(result.redraw);
}

TEST(SheetCommitTest, ChoosingLogSetsTheAxisLimitsToAuto) {
    struct Case { int row; int minRow; bool GraphSettings::*flag; };
    for (const Case& c : {Case{1, 7, &GraphSettings::xLog}, Case{2, 9, &GraphSettings::y1Log},
                          Case{3, 11, &GraphSettings::y2Log}}) {
        Workspace w;
        initializeWorkspace(w);
        for (int row = 7; row <= 12; ++row) w.graph.sheetText[row] = "5";
        const SheetCommitResult result = commitSheetChoice(w, c.row, 1);
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(w.graph.*c.flag, 1) << c.row;
        EXPECT_EQ(w.graph.sheetText[c.row], "対数目盛り");
        for (int row = 7; row <= 12; ++row) {
            const bool limitOfAxis = row == c.minRow || row == c.minRow + 1;
            EXPECT_EQ(w.graph.sheetText[row], limitOfAxis ? "Auto" : "5") << c.row << "/" << row;
        }
        ASSERT_TRUE(result.sheetCurrent);
        EXPECT_EQ(result.sheetCurrent->row, 1);
        EXPECT_EQ(result.sheetCurrent->column, 0);
        EXPECT_FALSE(result.redraw);
    }
}

TEST(SheetCommitTest, ChoosingLinearKeepsTheLimits) {
    Workspace w = startedWorkspace();
    w.graph.sheetText[kRowXMin] = "5";
    commitSheetChoice(w, kRowXKind, 0);
    EXPECT_EQ(w.graph.xLog, 0);
    EXPECT_EQ(w.graph.y2Log, 1);
    EXPECT_EQ(w.graph.sheetText[kRowXMin], "5");
}

TEST(SheetCommitTest, TickModeIsOnlyStored) {
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetChoice(w, kRowMinorTicks, 6);
    EXPECT_EQ(w.graph.sheetText[kRowMinorTicks], "ｸﾞﾘｯﾄﾞ表示(Y軸)");
    EXPECT_FALSE(result.redraw);
    EXPECT_FALSE(commitSheetChoice(w, kRowMinorTicks, 7).accepted);
}

TEST(SheetCommitTest, PaperChoiceSizesTheCanvasAndRedraws) {
    Workspace w = startedWorkspace();
    w.graph.papers.push_back(PaperRecord{"方眼紙", 300, 200});
    const SheetCommitResult result = commitSheetChoice(w, kRowPaper, 8);
    EXPECT_TRUE(result.redraw);
    EXPECT_TRUE(result.canvasChanged);
    EXPECT_EQ(w.graph.paperIndex, 8);
    EXPECT_EQ(w.graph.sheetText[kRowPaper], "方眼紙");
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 17010.0f);
    EXPECT_FALSE(commitSheetChoice(w, kRowPaper, 9).accepted);
    EXPECT_EQ(w.graph.paperIndex, 8);
}

TEST(SheetCommitTest, OrientationSwapsTheCanvasOnlyWhenItChanges) {
    Workspace w = startedWorkspace();
    SheetCommitResult result = commitSheetChoice(w, kRowOrientation, 1);
    EXPECT_EQ(w.graph.orientation, PaperOrientation::Landscape);
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 16839.9f);
    EXPECT_EQ(result.printerOrientation, PaperOrientation::Landscape);
    EXPECT_TRUE(result.redraw && result.layoutScrollBars && result.reloadPrinterOffsets);

    result = commitSheetChoice(w, kRowOrientation, 1);  // already wider than tall
    EXPECT_FALSE(result.canvasChanged);
    EXPECT_FALSE(result.printerOrientation);
    EXPECT_TRUE(result.redraw && result.reloadPrinterOffsets);
    EXPECT_EQ(w.graph.frameLeft, 1200);

    commitSheetChoice(w, kRowOrientation, 0);
    EXPECT_EQ(w.graph.orientation, PaperOrientation::Portrait);
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 11907.0f);
}

TEST(SheetCommitTest, ValuesByTextReachChoiceRows) {
    Workspace w = startedWorkspace();
    EXPECT_TRUE(commitSheetValue(w, kRowY1Kind, "対数目盛り").accepted);
    EXPECT_EQ(w.graph.y1Log, 1);
    EXPECT_TRUE(commitSheetValue(w, kRowPaper, "B5 181ｘ257mm").accepted);
    EXPECT_EQ(w.graph.paperIndex, 7);
    EXPECT_FALSE(commitSheetValue(w, kRowOrientation, "斜め").accepted);
    EXPECT_TRUE(commitSheetValue(w, kRowXMin, "-1").accepted);
    EXPECT_EQ(w.graph.y1Log, 0);
    EXPECT_FALSE(commitSheetValue(w, 22, "1").accepted);
}

TEST(SheetCommitTest, EditorsDescriptionsAndStartTexts) {
    EXPECT_EQ(sheetEditorForRow(0), SheetEditor::TextBox);
    EXPECT_EQ(sheetEditorForRow(3), SheetEditor::AxisKindList);
    EXPECT_EQ(sheetEditorForRow(14), SheetEditor::TickModeList);
    EXPECT_EQ(sheetEditorForRow(16), SheetEditor::PaperList);
    EXPECT_EQ(sheetEditorForRow(17), SheetEditor::OrientationList);
    EXPECT_EQ(fontTargetForRow(5), 2);
    EXPECT_FALSE(fontTargetForRow(7));
    EXPECT_EQ(rowDescription(1), "Ｘ軸(横軸)の種類を選択します。");
    EXPECT_EQ(rowDescription(15),
              "ﾏｰｶｰの大きさをｸﾞﾗﾌ幅の何％にするかを入力してください。(0%より大きく10%以下でお願いします)");
    EXPECT_TRUE(rowDescription(22).empty());

    GraphSettings s;
    s.sheetText[kRowXMax] = "Auto";
    s.sheetText[kRowTitle] = "Auto";
    s.sheetText[kRowY1Min] = "3";
    EXPECT_EQ(editorStartText(s, kRowXMax), "");
    EXPECT_EQ(editorStartText(s, kRowTitle), "Auto");
    EXPECT_EQ(editorStartText(s, kRowY1Min), "3");
}

}  // namespace
}  // namespace kelvaro
