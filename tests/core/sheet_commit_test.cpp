// Property sheet editing: validation of typed values and what each commit changes.
#include "settings/sheet_commit.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// Builds the common starting state: a workspace with a small table, graph defaults reset, and the
// X and Y2 axes made logarithmic in both their flags and their kind captions. Because those two
// axes start logarithmic, a commit that turns axes linear shows up as a change in both places.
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

// One row of the typed-text table: the row number, what is typed, whether the commit is accepted,
// and what the cell and the log flags look like afterwards.
struct TextCommitCase {
    const char* name;
    int row;
    const char* typed;
    bool accepted;
    const char* cellAfter;  // the cell's text afterwards
    bool logsCleared;       // all three axes turned linear
};

class SheetCommitTextTest : public testing::TestWithParam<TextCommitCase> {};

// Commits one typed text to one row of the started workspace and checks the result against the
// case.
TEST_P(SheetCommitTextTest, ValidatesAndStores) {
    const TextCommitCase& c = GetParam();
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetText(w, c.row, c.typed);
    EXPECT_EQ(result.accepted, c.accepted);
    EXPECT_TRUE(result.messages.empty());  // the sheet never reports
    EXPECT_EQ(w.graph.sheetText[c.row], c.cellAfter);
    // Only X and Y2 are checked, because they are the axes startedWorkspace made logarithmic, so
    // only they can show the change.
    EXPECT_EQ(w.graph.xLog == 0 && w.graph.y2Log == 0, c.logsCleared);
    // The X kind caption must follow its flag, so the cell text and the stored setting never
    // disagree.
    EXPECT_EQ(w.graph.sheetText[kRowXKind] == "線形目盛り", c.logsCleared);
    // rowsChanged is empty exactly when the commit is refused; an accepted commit always names at
    // least one row.
    EXPECT_EQ(result.rowsChanged.empty(), !c.accepted);
}

// Rows 7 to 12 are the axis limit rows: "auto", letters and an overflowing number are all stored
// as "Auto", and a zero or negative limit turns the log axes linear. Row 15 accepts 0 to 10 and
// keeps its default "2" otherwise. Refused width, height and margin texts leave the default cell
// text in place, and title row 4 takes any text.
INSTANTIATE_TEST_SUITE_P(Rows, SheetCommitTextTest,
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

// The marker size is stored as a float percentage. "11" is above the accepted maximum of 10, so it
// is refused and the earlier 3.5 stays.
TEST(SheetCommitTest, MarkerSizeTakesTheValue) {
    Workspace w = startedWorkspace();
    commitSheetText(w, kRowMarkerSize, "3.5");
    EXPECT_FLOAT_EQ(w.graph.markerSizePercent, 3.5f);
    commitSheetText(w, kRowMarkerSize, "11");
    EXPECT_FLOAT_EQ(w.graph.markerSizePercent, 3.5f);
}

// A width of 150 puts the frame's right edge 8505 twips past its left edge. 8505 is 150 × 56.7,
// the same twips-per-millimetre factor that gives the canvas widths in the paper and orientation
// tests.
TEST(SheetCommitTest, GraphWidthMovesTheFrameAndRedraws) {
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetText(w, kRowGraphWidth, "150");
    EXPECT_EQ(w.graph.frameLeft, 1200);
    EXPECT_EQ(w.graph.frameRight, 1200 + 8505);
    EXPECT_TRUE(result.frameChanged);
    EXPECT_TRUE(result.redraw);
    EXPECT_FALSE(result.sheetCurrent);  // the sheet keeps the cell the key arrived in

    // A refused height changes nothing, so frameBottom keeps the 2890 it had before either commit.
    const SheetCommitResult rejected = commitSheetText(w, kRowGraphHeight, "0");
    EXPECT_FALSE(rejected.accepted);
    EXPECT_FALSE(rejected.redraw);
    EXPECT_EQ(w.graph.frameBottom, 2890);
}

// A title row commit reports which title changed and copies the text into titleText. It does not
// ask for a redraw.
TEST(SheetCommitTest, TitleRowsCommitTheTitleText) {
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetText(w, kRowY2Title, "電圧");
    EXPECT_EQ(result.titleChanged, kTitleY2);
    EXPECT_EQ(w.graph.titleText[kTitleY2], "電圧");
    EXPECT_FALSE(result.redraw);
}

// For each axis kind row, choosing item 1 (logarithmic) sets that axis's flag and caption. It also
// resets only that axis's min and max rows to Auto, since a typed limit may not suit a log scale.
TEST(SheetCommitTest, ChoosingLogSetsTheAxisLimitsToAuto) {
    struct Case {
        int row;
        int minRow;
        // A pointer to member lets one loop body check the X, Y1 or Y2 flag.
        bool GraphSettings::*flag;
    };
    for (const Case& c :
         {Case{1, 7, &GraphSettings::xLog}, Case{2, 9, &GraphSettings::y1Log}, Case{3, 11, &GraphSettings::y2Log}}) {
        // A fresh workspace is used instead of startedWorkspace, so the log flags start from the
        // initialized defaults.
        Workspace w;
        initializeWorkspace(w);
        // Filling every limit row with "5" makes it visible which rows the choice resets and which
        // it leaves alone.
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

// Choosing linear for X clears only xLog. Y2 stays logarithmic, and the typed X limit is kept,
// because a linear axis can show any limit.
TEST(SheetCommitTest, ChoosingLinearKeepsTheLimits) {
    Workspace w = startedWorkspace();
    w.graph.sheetText[kRowXMin] = "5";
    commitSheetChoice(w, kRowXKind, 0);
    EXPECT_EQ(w.graph.xLog, 0);
    EXPECT_EQ(w.graph.y2Log, 1);
    EXPECT_EQ(w.graph.sheetText[kRowXMin], "5");
}

// The tick list has seven items, 0 to 6. Item 6 stores its caption without redrawing, and item 7
// is refused.
TEST(SheetCommitTest, TickModeIsOnlyStored) {
    Workspace w = startedWorkspace();
    const SheetCommitResult result = commitSheetChoice(w, kRowMinorTicks, 6);
    EXPECT_EQ(w.graph.sheetText[kRowMinorTicks], "ｸﾞﾘｯﾄﾞ表示(Y軸)");
    EXPECT_FALSE(result.redraw);
    EXPECT_FALSE(commitSheetChoice(w, kRowMinorTicks, 7).accepted);
}

// The standard papers take indexes 0 to 7, so the one catalogue record appended here is index 8.
// Its 300 mm width gives a canvas of 300 × 56.7 = 17010 twips. Index 9 is past the list, so it is
// refused and the index stays 8.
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

// The default paper is A4, 210 × 297 mm. Landscape makes the canvas 297 × 56.7 = 16839.9 twips
// wide and tells the printer the new orientation.
TEST(SheetCommitTest, OrientationSwapsTheCanvasOnlyWhenItChanges) {
    Workspace w = startedWorkspace();
    SheetCommitResult result = commitSheetChoice(w, kRowOrientation, 1);
    EXPECT_EQ(w.graph.orientation, PaperOrientation::Landscape);
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 16839.9f);
    EXPECT_EQ(result.printerOrientation, PaperOrientation::Landscape);
    EXPECT_TRUE(result.redraw && result.layoutScrollBars && result.reloadPrinterOffsets);

    // Choosing landscape again still redraws and reloads the printer offsets. The canvas is
    // already wider than tall, so it is not swapped, no printer orientation is sent, and the frame
    // does not move.
    result = commitSheetChoice(w, kRowOrientation, 1);  // already wider than tall
    EXPECT_FALSE(result.canvasChanged);
    EXPECT_FALSE(result.printerOrientation);
    EXPECT_TRUE(result.redraw && result.reloadPrinterOffsets);
    EXPECT_EQ(w.graph.frameLeft, 1200);

    // Back to portrait, the canvas width returns to 210 × 56.7 = 11907 twips.
    commitSheetChoice(w, kRowOrientation, 0);
    EXPECT_EQ(w.graph.orientation, PaperOrientation::Portrait);
    EXPECT_FLOAT_EQ(w.canvas.widthTwips, 11907.0f);
}

// commitSheetValue takes text for any row: choice rows are matched by caption, so the B5 caption
// selects standard paper 7. Text that is no item, such as an unknown orientation, is refused.
TEST(SheetCommitTest, ValuesByTextReachChoiceRows) {
    Workspace w = startedWorkspace();
    EXPECT_TRUE(commitSheetValue(w, kRowY1Kind, "対数目盛り").accepted);
    EXPECT_EQ(w.graph.y1Log, 1);
    EXPECT_TRUE(commitSheetValue(w, kRowPaper, "B5 181ｘ257mm").accepted);
    EXPECT_EQ(w.graph.paperIndex, 7);
    EXPECT_FALSE(commitSheetValue(w, kRowOrientation, "斜め").accepted);
    // A negative X limit turns every axis linear, including the Y1 axis made logarithmic just
    // above.
    EXPECT_TRUE(commitSheetValue(w, kRowXMin, "-1").accepted);
    EXPECT_EQ(w.graph.y1Log, 0);
    // Row 22 is refused.
    EXPECT_FALSE(commitSheetValue(w, 22, "1").accepted);
}

// Each row maps to one editor kind. fontTargetForRow gives a value only for rows that have a font,
// and rowDescription is empty for row 22.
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

    // On a limit row an "Auto" cell opens its editor empty, ready for a number. On the title row
    // "Auto" is ordinary text and is shown as it is.
    GraphSettings s;
    s.sheetText[kRowXMax] = "Auto";
    s.sheetText[kRowTitle] = "Auto";
    s.sheetText[kRowY1Min] = "3";
    EXPECT_EQ(editorStartText(s, kRowXMax), "");
    EXPECT_EQ(editorStartText(s, kRowTitle), "Auto");
    EXPECT_EQ(editorStartText(s, kRowY1Min), "3");
}

// A limit commit stores the text the row shows and the limit that text reads as, once.
struct LimitCommitCase {
    const char* name;
    int row;
    const char* typed;
    const char* shown;
    AxisLimit limit;
    bool logsCleared;
};

class SheetCommitLimitTest : public testing::TestWithParam<LimitCommitCase> {};

// The stored limit must equal what the stored text reads as, and no other limit row's limit may
// change.
TEST_P(SheetCommitLimitTest, StoresTheTextAndItsLimit) {
    const LimitCommitCase& c = GetParam();
    Workspace w = startedWorkspace();
    const GraphSettings before = w.graph;
    EXPECT_TRUE(commitSheetText(w, c.row, c.typed).accepted);
    EXPECT_EQ(w.graph.sheetText[c.row], c.shown);
    EXPECT_EQ(rowLimit(w.graph, c.row), c.limit);
    // "12abc" would read as 12, so the commit has to store "Auto" in its place for the text to
    // read back as the automatic limit.
    EXPECT_EQ(readAxisLimit(w.graph.sheetText[c.row]), c.limit);
    for (int row = kRowXMin; row <= kRowY2Max; ++row) {
        if (row == c.row) continue;
        EXPECT_EQ(rowLimit(w.graph, row), rowLimit(before, row)) << row;
    }
    // A zero or negative limit clears both log flags that startedWorkspace set.
    EXPECT_EQ(!w.graph.xLog && !w.graph.y2Log, c.logsCleared);
}

// "1,000" is kept as typed but reads as 1, because reading stops at the comma. Letters, an empty
// text and an overflowing number are all stored as "Auto".
INSTANTIATE_TEST_SUITE_P(
    Rows, SheetCommitLimitTest,
    testing::Values(
        LimitCommitCase{"AutoOnXMin", kRowXMin, "Auto", "Auto", AxisLimit::fromData(), false},
        LimitCommitCase{"LowerCaseAutoOnXMax", kRowXMax, "auto", "Auto", AxisLimit::fromData(), false},
        LimitCommitCase{"ValueOnY1Min", kRowY1Min, "12.5", "12.5", AxisLimit::typed(12.5), false},
        LimitCommitCase{"ExponentOnY1Max", kRowY1Max, "1e3", "1e3", AxisLimit::typed(1000), false},
        LimitCommitCase{"GroupedDigitsReadToTheComma", kRowY2Min, "1,000", "1,000", AxisLimit::typed(1), false},
        LimitCommitCase{"ZeroOnY2Max", kRowY2Max, "0", "0", AxisLimit::typed(0), true},
        LimitCommitCase{"NegativeOnXMin", kRowXMin, "-2", "-2", AxisLimit::typed(-2), true},
        LimitCommitCase{"LettersStandForAuto", kRowY1Max, "abc", "Auto", AxisLimit::fromData(), false},
        LimitCommitCase{"TrailingLettersStandForAuto", kRowXMax, "12abc", "Auto", AxisLimit::fromData(), false},
        LimitCommitCase{"EmptyStandsForAuto", kRowY2Min, "", "Auto", AxisLimit::fromData(), false},
        LimitCommitCase{"OverflowStandsForAuto", kRowY1Min, "1e999", "Auto", AxisLimit::fromData(), false}),
    [](const testing::TestParamInfo<LimitCommitCase>& row) { return std::string(row.param.name); });

// Both tick mode rows, every item and one past the list: the mode is the item, the row its caption.
struct TickChoiceCase {
    // mode is the row's tick mode after the commit; for a refused item it is the default the row
    // already had.
    const char* name;
    int row;
    int item;
    bool accepted;
    TickMode mode;
};

class SheetCommitTickModeTest : public testing::TestWithParam<TickChoiceCase> {};

// Commits one tick list item and checks the stored mode, the caption shown, and that the caption
// reads back as the stored mode.
TEST_P(SheetCommitTickModeTest, TheItemIsTheMode) {
    const TickChoiceCase& c = GetParam();
    Workspace w = startedWorkspace();
    const GraphSettings before = w.graph;
    const SheetCommitResult result = commitSheetChoice(w, c.row, c.item);
    EXPECT_EQ(result.accepted, c.accepted);
    // Both tick rows share this test, so the row decides which setting to compare.
    const TickMode mode = c.row == kRowMainTicks ? w.graph.mainTicks : w.graph.minorTicks;
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(w.graph.sheetText[c.row], tickModeCaption(c.mode));
    EXPECT_EQ(readTickMode(w.graph.sheetText[c.row]), mode);
    // The other row stays.
    const int other = c.row == kRowMainTicks ? kRowMinorTicks : kRowMainTicks;
    // The other tick row's text and mode must match the copy taken before the commit.
    EXPECT_EQ(w.graph.sheetText[other], before.sheetText[other]);
    EXPECT_EQ(c.row == kRowMainTicks ? w.graph.minorTicks : w.graph.mainTicks,
              c.row == kRowMainTicks ? before.minorTicks : before.mainTicks);
}

// Refused items, past the seven-item list or negative, leave the defaults: GridBoth on the main
// row and ShortBoth on the minor row.
INSTANTIATE_TEST_SUITE_P(Items, SheetCommitTickModeTest,
                         testing::Values(TickChoiceCase{"MainHidden", kRowMainTicks, 0, true, TickMode::Hidden},
                                         TickChoiceCase{"MainShortBoth", kRowMainTicks, 1, true, TickMode::ShortBoth},
                                         TickChoiceCase{"MainShortX", kRowMainTicks, 2, true, TickMode::ShortX},
                                         TickChoiceCase{"MainShortY", kRowMainTicks, 3, true, TickMode::ShortY},
                                         TickChoiceCase{"MainGridBoth", kRowMainTicks, 4, true, TickMode::GridBoth},
                                         TickChoiceCase{"MainGridX", kRowMainTicks, 5, true, TickMode::GridX},
                                         TickChoiceCase{"MainGridY", kRowMainTicks, 6, true, TickMode::GridY},
                                         TickChoiceCase{"MainPastTheList", kRowMainTicks, 7, false, TickMode::GridBoth},
                                         TickChoiceCase{"MainNegative", kRowMainTicks, -1, false, TickMode::GridBoth},
                                         TickChoiceCase{"MinorHidden", kRowMinorTicks, 0, true, TickMode::Hidden},
                                         TickChoiceCase{"MinorGridY", kRowMinorTicks, 6, true, TickMode::GridY},
                                         TickChoiceCase{"MinorPastTheList", kRowMinorTicks, 7, false,
                                                        TickMode::ShortBoth}),
                         [](const testing::TestParamInfo<TickChoiceCase>& row) { return std::string(row.param.name); });

// The paper list: eight standard papers, then the catalogue (two papers named alike and one whose
// size no canvas can take).
struct PaperChoiceCase {
    // item is the list position chosen. paperIndex and shown are what the settings and the paper
    // cell hold afterwards.
    const char* name;
    int item;
    bool accepted;
    int paperIndex;  // afterwards
    const char* shown;
};

class SheetCommitPaperTest : public testing::TestWithParam<PaperChoiceCase> {};

// The catalogue is replaced by three records, so the list holds the eight standard papers followed
// by these three.
TEST_P(SheetCommitPaperTest, IndexWithinTheList) {
    const PaperChoiceCase& c = GetParam();
    Workspace w = startedWorkspace();
    w.graph.papers = {PaperRecord{"方眼紙", 300, 200}, PaperRecord{"方眼紙", 200, 150},
                      PaperRecord{"大きすぎ", 0, 200}};
    const SheetCommitResult result = commitSheetChoice(w, kRowPaper, c.item);
    EXPECT_EQ(result.accepted, c.accepted);
    // The canvas changes exactly when a paper is accepted; a refused item leaves the canvas as it
    // was.
    EXPECT_EQ(result.canvasChanged, c.accepted);
    EXPECT_EQ(w.graph.paperIndex, c.paperIndex);
    // Indexes from kStandardPaperCount up are catalogue papers.
    EXPECT_EQ(isCataloguePaper(w.graph.paperIndex), c.paperIndex >= kStandardPaperCount);
    EXPECT_EQ(w.graph.sheetText[kRowPaper], c.shown);
}

// Every refused item leaves the default A4 paper at index 2. Two papers with the same name are
// still told apart by index.
INSTANTIATE_TEST_SUITE_P(
    Items, SheetCommitPaperTest,
    testing::Values(PaperChoiceCase{"Negative", -1, false, 2, "A4 210ｘ297mm"},
                    PaperChoiceCase{"FirstStandard", 0, true, 0, "A2 420ｘ594mm"},
                    PaperChoiceCase{"LastStandard", kStandardPaperCount - 1, true, 7, "B5 181ｘ257mm"},
                    PaperChoiceCase{"FirstCatalogue", kStandardPaperCount, true, 8, "方眼紙"},
                    PaperChoiceCase{"SecondOfTheSameName", kStandardPaperCount + 1, true, 9, "方眼紙"},
                    PaperChoiceCase{"CatalogueSizeRefused", kStandardPaperCount + 2, false, 2, "A4 210ｘ297mm"},
                    PaperChoiceCase{"PastTheCatalogue", kStandardPaperCount + 3, false, 2, "A4 210ｘ297mm"}),
    [](const testing::TestParamInfo<PaperChoiceCase>& row) { return std::string(row.param.name); });

// Seeded random commits: what the settings hold is what their rows read as, row by row, so that
// the rows' texts alone give the typed values back.
TEST(SheetCommitTest, TypedValuesAreWhatTheTextsRead) {
    // The pool mixes limit texts, numbers, tick, paper and orientation captions, and a title, so
    // most texts are wrong for most rows and many commits get refused.
    const char* const texts[] = {"Auto",
                                 "auto",
                                 "0",
                                 "-1",
                                 "5",
                                 "1e3",
                                 "1,000",
                                 "abc",
                                 "",
                                 "2.5",
                                 "11",
                                 "30",
                                 "対数目盛り",
                                 "線形目盛り",
                                 "非表示",
                                 "ｸﾞﾘｯﾄﾞ表示(X軸)",
                                 "小さく表示(Y軸)",
                                 "B5 181ｘ257mm",
                                 "方眼紙",
                                 "縦",
                                 "横",
                                 "時間"};
    // A linear congruential generator with a fixed seed makes every run draw the same 400 commits.
    std::uint32_t seed = 20261213;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a power-of-two LCG repeat quickly, so the eight lowest are dropped
        // before taking the remainder.
        return (seed >> 8) % n;
    };
    Workspace w = startedWorkspace();
    // Upright: the orientation of record follows the canvas's shape, which a sheet wider than
    // tall would contradict.
    w.graph.papers = {PaperRecord{"方眼紙", 200, 300}};
    for (int step = 0; step < 400; ++step) {
        const int row = static_cast<int>(next(kSheetRows));
        const char* text = texts[next(sizeof texts / sizeof texts[0])];
        // Choice rows get an item from 0 to 9. That reaches past the seven tick modes and past the
        // nine papers, so choice commits get refused too.
        if (sheetEditorForRow(row) == SheetEditor::TextBox) commitSheetText(w, row, text);
        else commitSheetChoice(w, row, static_cast<int>(next(10)));
        // Reading every row's text back into a copy must rebuild the settings exactly. Otherwise
        // some commit stored a typed value that its cell text does not show.
        GraphSettings reread = w.graph;
        for (int r = 0; r < kSheetRows; ++r) readSheetRow(reread, r);
        ASSERT_TRUE(reread == w.graph) << "step " << step << ", row " << row << ", " << text;
    }
}

}  // namespace
}  // namespace kelvaro
