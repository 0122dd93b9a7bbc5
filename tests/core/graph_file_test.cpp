// The graph file: a graph set up as the user sets it up comes back whole, its bytes stay the same
// when written again, and bad files give a message instead of a workspace.
#include "config/graph_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "document/data_file_reader.h"
#include "row_name.h"
#include "scratch_folder.h"
#include "settings/page_geometry.h"
#include "settings/sheet_commit.h"
#include "settings/style_table.h"

namespace kelvaro {
namespace {

// Not one of the standard papers. The tests use it to see how a paper is matched by its name and
// numbers, and added on a machine that lacks it.
PaperRecord catalogueSheet() {
    PaperRecord p;
    p.name = "方眼紙 1mm A4";
    p.paperWidth = 210;
    p.paperHeight = 297;
    p.kind = RulingKind::Linear;
    p.marginLeft = 15;
    p.marginTop = 20;
    p.marginRight = 10;
    p.marginBottom = 17.5f;
    p.verticalLines = 17;
    p.horizontalLines = 25;
    return p;
}

// A gtest ASSERT in a void helper returns only from the helper. The calling test goes on, with the
// failure already recorded.
void commit(Workspace& ws, int row, const std::string& text) {
    ASSERT_TRUE(commitSheetValue(ws, row, text).accepted) << "row " << row << ": " << text;
}

// A graph set up through the window's own operations: a read, sheet entries, style choices, a
// font, a dragged title and a zoom.
Workspace userGraph() {
    // The catalogue sheet is the second user paper, so choosing it gives paperIndex
    // kStandardPaperCount + 1. User papers are numbered after the standard ones.
    Workspace ws;
    initializeWorkspace(ws);
    ws.graph.papers = {PaperRecord{"別の用紙", 100, 100, RulingKind::Logarithmic, 1, 1, 1, 1, 3, 3}, catalogueSheet()};
    writeSheetCaptions(ws);
    // The reader of a graph file leaves appendBase at -1 (checked in expectSameWorkspace), so the
    // graph starts from the same value.
    ws.document.state.appendBase = -1;
    ws.document.state.fileName = "測定.csv";
    // The data covers several edge values: an empty field in row 2 (read as a Null cell), a tiny
    // 1e-300, a negative zero, and a long decimal. These are the values that must come back to the
    // bit.
    const ReadResult read = readDataBytes(ws.document,
                                          "1,2.5,0.1\r\n10,,0.3\r\n100,7.25,1e-300\r\n1000,9,-0\r\n"
                                          "10000,12.125,3.14159265358979\r\n");
    settleAfterRead(ws, read);
    commit(ws, kRowTitle, "温度と圧力");
    commit(ws, kRowXTitle, "時間 (秒)");
    commit(ws, kRowY1Title, "圧力");
    commit(ws, kRowY2Title, "温度");
    // Item 1 of the axis kinds makes X logarithmic, as UserGraphComesBackAsItWas asserts through
    // xLog.
    commit(ws, kRowXKind, std::string(kAxisKindItems[1]));
    commit(ws, kRowY1Max, "20");
    commit(ws, kRowMainTicks, std::string(kTickModeItems[5]));
    commit(ws, kRowMarkerSize, "2.5");
    commit(ws, kRowPaper, catalogueSheet().name);
    commit(ws, kRowMarginLeft, "25");
    commit(ws, kRowMarginTop, "30");
    commit(ws, kRowGraphWidth, "100");
    commit(ws, kRowGraphHeight, "80");
    // The arguments are the record, the style column and the item index. Records 2 and 3 are
    // styled, so the file has non-default series entries to carry.
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColAxis, 2);
    chooseStyleItem(ws.document, ws.styles, 2, kStyleColStyle, 4);
    chooseStyleItem(ws.document, ws.styles, 2, kStyleColMark, 5);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColPattern, 1);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColColor, 4);
    chooseStyleItem(ws.document, ws.styles, 3, kStyleColLineWidth, 2);
    // Parameter a has only a lower bound (0) and b has none. So the file has to keep both a set
    // bound and an absent one.
    ws.document.records[3].userFit = UserFitModel{"a*exp(b*x)", {{"a", 2, 0.0, std::nullopt}, {"b", -0.5, {}, {}}}};
    TitleFontRecord& font = ws.graph.titleFonts[kTitleGraph];
    font.bold = true;
    font.sizePt = 14;
    font.fontName = "IPAPGothic";
    ws.graph.titleFonts[kTitleY2].italic = true;
    ws.graph.titleFonts[kTitleY2].charset = 128;
    // Three titles placed by a pass, one dropped where the user let go of it.
    for (int k = 0; k < 3; ++k) ws.graph.titleAtDefault[std::size_t(k)] = false;
    ws.graph.titleOffset[kTitleGraph] = TitleOffset{1234, -567};
    ws.graph.titleOffset[kTitleX] = TitleOffset{2000, 350};
    ws.graph.titleOffset[kTitleY1] = TitleOffset{-800, 2100};
    // Going through 75 % before ending at 50 % leaves a zoom of 0.5 in the file. This is the
    // "zoom": 0.5 that the bad-file edits look for.
    ws.canvas = changeZoom(ws.graph, ws.canvas, "75", false).canvas;
    ws.canvas = changeZoom(ws.graph, ws.canvas, "50", false).canvas;
    return ws;
}

// What the file leaves out: the last pass's results, and what the next zoom sets before using.
Workspace withoutPassState(Workspace ws) {
    for (SeriesRecord& r : ws.document.records) {
        r.fitText.clear();
        r.fitDetails.clear();
    }
    ws.graph.rescaleRatio = 1.0f;
    ws.sheetCurrent = {};
    ws.styles.currentRow = ws.styles.currentColumn = 0;
    ws.styles.currentStyleRow = 0;
    ws.document.state.modified = false;
    return ws;
}

// Both sides are stripped of pass state first. Cells are compared by state, by sign bit and by
// value, with two NaNs counted as equal.
void expectSameWorkspace(const Workspace& expected, const Workspace& actual) {
    const Workspace a = withoutPassState(expected);
    const Workspace b = withoutPassState(actual);
    EXPECT_EQ(a.document.table.lastColumn, b.document.table.lastColumn);
    EXPECT_EQ(a.document.table.lastRow, b.document.table.lastRow);
    for (std::size_t i = 0; i < a.document.table.cells.size(); ++i) {
        const Cell& x = a.document.table.cells[i];
        const Cell& y = b.document.table.cells[i];
        // The ASSERTs stop at the first differing cell, instead of reporting every cell after a
        // shifted table.
        ASSERT_EQ(int(x.state), int(y.state)) << "cell " << i;
        if (x.isNumber()) {
            // The sign bit is checked because -0.0 == 0.0 is true, so the value comparison alone
            // would miss a lost negative zero.
            ASSERT_EQ(std::signbit(x.value), std::signbit(y.value)) << "cell " << i;
            ASSERT_TRUE(x.value == y.value || (std::isnan(x.value) && std::isnan(y.value))) << "cell " << i;
        }
    }
    // The records of the document's columns; those beyond are not part of the graph.
    for (std::size_t k = 1; k <= std::size_t(a.document.table.lastColumn) + 1; ++k) {
        const SeriesRecord& x = a.document.records[k];
        const SeriesRecord& y = b.document.records[k];
        EXPECT_EQ(x.axis, y.axis) << k;
        EXPECT_EQ(x.mark, y.mark) << k;
        EXPECT_EQ(x.style, y.style) << k;
        EXPECT_EQ(x.pattern, y.pattern) << k;
        EXPECT_EQ(x.color, y.color) << k;
        EXPECT_EQ(x.lineWidth, y.lineWidth) << k;
        EXPECT_EQ(x.userFit.formula, y.userFit.formula) << k;
        ASSERT_EQ(x.userFit.parameters.size(), y.userFit.parameters.size()) << k;
        for (std::size_t p = 0; p < x.userFit.parameters.size(); ++p) {
            EXPECT_EQ(x.userFit.parameters[p].name, y.userFit.parameters[p].name);
            EXPECT_EQ(x.userFit.parameters[p].start, y.userFit.parameters[p].start);
            EXPECT_EQ(x.userFit.parameters[p].low, y.userFit.parameters[p].low);
            EXPECT_EQ(x.userFit.parameters[p].high, y.userFit.parameters[p].high);
        }
    }
    EXPECT_EQ(a.document.state.fileName, b.document.state.fileName);
    // Only the read side is checked against -1, whatever the expected workspace holds.
    EXPECT_EQ(b.document.state.appendBase, -1);
    EXPECT_TRUE(a.graph == b.graph);
    EXPECT_EQ(a.graph.sheetText, b.graph.sheetText);
    EXPECT_EQ(a.graph.pageFrame, b.graph.pageFrame);
    EXPECT_EQ(a.graph.paperIndex, b.graph.paperIndex);
    EXPECT_EQ(a.styles.cells, b.styles.cells);
    EXPECT_EQ(a.canvas.widthTwips, b.canvas.widthTwips);
    EXPECT_EQ(a.canvas.heightTwips, b.canvas.heightTwips);
}

// Reads back on the same machine settings as the writer, so papers and printer offsets match and
// the frame does not move.
GraphFileRead reread(const std::string& bytes, const Workspace& machineOf) {
    return readGraphFile(bytes, machineOf.graph);
}

// Besides coming back whole, writing the read workspace again must give the very same bytes.
TEST(GraphFile, UserGraphComesBackAsItWas) {
    const Workspace ws = userGraph();
    ASSERT_TRUE(ws.graph.xLog);
    ASSERT_EQ(ws.graph.paperIndex, kStandardPaperCount + 1);
    const std::string bytes = writeGraphFile(ws);
    const GraphFileRead read = reread(bytes, ws);
    ASSERT_TRUE(read.ok) << read.message.text;
    EXPECT_FALSE(read.addedPaper);
    expectSameWorkspace(ws, read.workspace);
    EXPECT_EQ(writeGraphFile(read.workspace), bytes);
}

TEST(GraphFile, StartingWorkspaceComesBackAsItWas) {
    Workspace ws;
    initializeWorkspace(ws);
    writeSheetCaptions(ws);
    const std::string bytes = writeGraphFile(ws);
    const GraphFileRead read = readGraphFile(bytes, ws.graph);
    ASSERT_TRUE(read.ok) << read.message.text;
    expectSameWorkspace(ws, read.workspace);
    EXPECT_EQ(writeGraphFile(read.workspace), bytes);
}

// The other machine knows only the first user paper. The read must add the catalogue sheet with
// its numbers, report it in addedPaper, and give it the same index. The 1.5 mm left offset here is
// kept, and the frame shifts by it.
TEST(GraphFile, CataloguePaperMissingHereIsAddedWithItsNumbers) {
    const Workspace ws = userGraph();
    GraphSettings otherMachine;
    otherMachine.papers = {PaperRecord{"別の用紙", 100, 100, RulingKind::Logarithmic, 1, 1, 1, 1, 3, 3}};
    otherMachine.printerOffsetLeftMm = 1.5f;
    const GraphFileRead read = readGraphFile(writeGraphFile(ws), otherMachine);
    ASSERT_TRUE(read.ok) << read.message.text;
    ASSERT_TRUE(read.addedPaper);
    EXPECT_EQ(*read.addedPaper, catalogueSheet());
    ASSERT_EQ(read.workspace.graph.papers.size(), 2u);
    EXPECT_EQ(read.workspace.graph.papers[1], catalogueSheet());
    EXPECT_EQ(read.workspace.graph.paperIndex, kStandardPaperCount + 1);
    EXPECT_EQ(read.workspace.graph.printerOffsetLeftMm, 1.5f);
    EXPECT_EQ(read.workspace.canvas.widthTwips, ws.canvas.widthTwips);
    // The frame as written, measured from this machine's left offset (GraphFileOffsets).
    PageFrame frameHere = ws.graph.pageFrame;
    // The file was written with a left offset of 0. The frame of record therefore moves left by
    // this machine's 1.5 mm, so the typed margin lands in the same place on the paper.
    frameHere.left -= 1.5 * kTwipsPerMm;
    frameHere.right -= 1.5 * kTwipsPerMm;
    EXPECT_EQ(read.workspace.graph.pageFrame, frameHere);
}

// A graph written where the printer offsets are (4, 5) mm, its margins typed as 25 and 30 mm,
// opened where they are others: the frame of record moves by the difference, so that the typed
// margins land on this machine's paper as they did on the writer's.
struct OffsetsCase {
    const char* name;
    PaperOrientation orientation;                              // the graph's
    bool keyKept;                                              // the writer's offsets left in the file
    float machineLeftMm, machineTopMm;                         // the machine's GraphSettings
    std::optional<PrinterOffsetsByOrientation> byOrientation;  // given to the read
    double movedLeftMm, movedTopMm;                            // how far the frame moves
};

// The writer's printer offsets, left then top, in millimetres.
constexpr float kWriterLeftMm = 4, kWriterTopMm = 5;

// The offsets are set before the margins are committed, so the typed 25 and 30 mm are taken
// against 4 and 5 mm of offset. Choice 1 of the orientation row makes the paper landscape.
Workspace graphWrittenWithOffsets(PaperOrientation orientation) {
    Workspace ws = userGraph();
    ws.graph.printerOffsetLeftMm = kWriterLeftMm;
    ws.graph.printerOffsetTopMm = kWriterTopMm;
    if (orientation == PaperOrientation::Landscape) {
        EXPECT_TRUE(commitSheetChoice(ws, kRowOrientation, 1).accepted);
    }
    commit(ws, kRowMarginLeft, "25");
    commit(ws, kRowMarginTop, "30");
    return ws;
}

class GraphFileOffsets : public ::testing::TestWithParam<OffsetsCase> {};

TEST_P(GraphFileOffsets, FrameFollowsTheOffsetsHere) {
    const OffsetsCase& c = GetParam();
    const Workspace ws = graphWrittenWithOffsets(c.orientation);
    std::string bytes = writeGraphFile(ws);
    // Removes the writer's offsets line to imitate a file that does not name them. The text must
    // match the writer's layout exactly, key order and indent included.
    if (!c.keyKept) {
        const std::string key = "  \"printerOffsets\": [4, 5],\n";
        const std::size_t at = bytes.find(key);
        // On a miss, the start of the file is printed so the actual layout can be seen.
        ASSERT_NE(at, std::string::npos) << bytes.substr(0, 1200);
        bytes.erase(at, key.size());
    }
    GraphSettings machine;
    machine.papers = ws.graph.papers;
    machine.printerOffsetLeftMm = c.machineLeftMm;
    machine.printerOffsetTopMm = c.machineTopMm;
    const GraphFileRead read = readGraphFile(bytes, machine, c.byOrientation);
    ASSERT_TRUE(read.ok) << read.message.text;
    const GraphSettings& graph = read.workspace.graph;
    // QueueOffsets takes top first, then left. When offsets by orientation are given, the graph's
    // orientation picks them and the machine's own pair is not used.
    const QueueOffsets here = c.byOrientation ? (*c.byOrientation)[std::size_t(c.orientation)]
                                              : QueueOffsets{c.machineTopMm, c.machineLeftMm};
    EXPECT_EQ(graph.printerOffsetLeftMm, here.leftMm);
    EXPECT_EQ(graph.printerOffsetTopMm, here.topMm);

    // The expected frame is the written one, shifted by the difference between the writer's
    // offsets and the offsets here.
    PageFrame expected = ws.graph.pageFrame;
    if (c.movedLeftMm != 0) {
        expected.left += c.movedLeftMm * kTwipsPerMm;
        expected.right += c.movedLeftMm * kTwipsPerMm;
    }
    if (c.movedTopMm != 0) {
        expected.top += c.movedTopMm * kTwipsPerMm;
        expected.bottom += c.movedTopMm * kTwipsPerMm;
    }
    EXPECT_EQ(graph.pageFrame, expected);  // to the bit, unmoved where nothing moves
    // The canvas frame must be the one frameAtZoom gives from the page frame at the read zoom.
    const FrameRect atZoom = frameAtZoom(expected, graph.zoom);
    EXPECT_EQ(graph.frameLeft, atZoom.left);
    EXPECT_EQ(graph.frameTop, atZoom.top);
    EXPECT_EQ(graph.frameRight, atZoom.right);
    EXPECT_EQ(graph.frameBottom, atZoom.bottom);
    // The sheet keeps the typed margins. Only the frame of record moves.
    EXPECT_EQ(graph.sheetText, ws.graph.sheetText);
    EXPECT_EQ(graph.sheetText[kRowMarginLeft], "25");
    EXPECT_EQ(graph.sheetText[kRowMarginTop], "30");
    if (c.keyKept) {
        // The typed margins are the frame's distances from the paper's edges here.
        EXPECT_NEAR(graph.pageFrame.left / kTwipsPerMm + here.leftMm, 25, 1e-9);
        EXPECT_NEAR(graph.pageFrame.top / kTwipsPerMm + here.topMm, 30, 1e-9);
    }

    // Written back, the file names the offsets it is measured from now, and the writer's machine
    // opens it where it was.
    const nlohmann::json again = nlohmann::json::parse(writeGraphFile(read.workspace));
    // The offsets are written left first, then top.
    EXPECT_EQ(again["printerOffsets"], nlohmann::json::array({here.leftMm, here.topMm}));
    GraphSettings writer;
    writer.papers = ws.graph.papers;
    writer.printerOffsetLeftMm = kWriterLeftMm;
    writer.printerOffsetTopMm = kWriterTopMm;
    // Reading the rewritten file on the writer's settings checks that the named offsets carry the
    // frame back across machines.
    const GraphFileRead back = readGraphFile(writeGraphFile(read.workspace), writer);
    ASSERT_TRUE(back.ok) << back.message.text;
    const PageFrame& returned = back.workspace.graph.pageFrame;
    const PageFrame& first = c.keyKept ? ws.graph.pageFrame : expected;
    const double shift = c.keyKept ? 0 : 1;  // a file without the key was taken as measured from here
    EXPECT_NEAR(returned.left, first.left + shift * (here.leftMm - kWriterLeftMm) * kTwipsPerMm, 1e-9);
    EXPECT_NEAR(returned.top, first.top + shift * (here.topMm - kWriterTopMm) * kTwipsPerMm, 1e-9);
    // Only the position shifts, never the width.
    EXPECT_NEAR(returned.right - returned.left, ws.graph.pageFrame.right - ws.graph.pageFrame.left, 1e-9);
}

// Portrait: top 5, left 4, the same as the writer's. Landscape: top 7, left 6.
const PrinterOffsetsByOrientation kPortrait4x5Landscape6x7{QueueOffsets{5, 4}, QueueOffsets{7, 6}};

// The frame moves by the writer's offset minus the one here. With 6 and 7 here that is −2 and −2,
// and with 3 and 3 it is +1 and +2. When the key is missing, nothing moves. Offsets by orientation
// take the place of the machine's pair: 9 and 9 are ignored in portrait, and landscape's 6 and 7
// move the frame by −2 and −2.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphFileOffsets,
    ::testing::Values(
        OffsetsCase{"same_offsets", PaperOrientation::Portrait, true, 4, 5, std::nullopt, 0, 0},
        OffsetsCase{"other_offsets", PaperOrientation::Portrait, true, 6, 7, std::nullopt, -2, -2},
        OffsetsCase{"smaller_offsets", PaperOrientation::Portrait, true, 3, 3, std::nullopt, 1, 2},
        OffsetsCase{"only_top_differs", PaperOrientation::Portrait, true, 4, 2.5f, std::nullopt, 0, 2.5},
        OffsetsCase{"no_key_other_offsets", PaperOrientation::Portrait, false, 6, 7, std::nullopt, 0, 0},
        OffsetsCase{"portrait_takes_its_own", PaperOrientation::Portrait, true, 9, 9, kPortrait4x5Landscape6x7, 0, 0},
        OffsetsCase{"landscape_takes_its_own", PaperOrientation::Landscape, true, 4, 5, kPortrait4x5Landscape6x7, -2,
                    -2},
        OffsetsCase{"no_key_landscape", PaperOrientation::Landscape, false, 4, 5, kPortrait4x5Landscape6x7, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A paper with the same name but a different left margin does not count as a match. The written
// paper is added beside it and keeps the catalogue sheet's index.
TEST(GraphFile, SameNameWithOtherNumbersIsAnotherPaper) {
    const Workspace ws = userGraph();
    GraphSettings otherMachine;
    PaperRecord changed = catalogueSheet();
    changed.marginLeft = 16;
    otherMachine.papers = {changed};
    const GraphFileRead read = readGraphFile(writeGraphFile(ws), otherMachine);
    ASSERT_TRUE(read.ok) << read.message.text;
    ASSERT_EQ(read.workspace.graph.papers.size(), 2u);
    EXPECT_EQ(read.workspace.graph.paperIndex, kStandardPaperCount + 1);
    EXPECT_EQ(read.workspace.graph.papers[1], catalogueSheet());
}

// Every kind of cell, and numbers at the edges of the double range.
struct CellCase {
    const char* name;
    Cell cell;
};

class GraphFileCells : public ::testing::TestWithParam<CellCase> {};

// Only cell (1, 2) changes, so each case checks one value in an otherwise written table.
TEST_P(GraphFileCells, ComeBackBitForBit) {
    Workspace ws = userGraph();
    ws.document.table.at(1, 2) = GetParam().cell;
    const GraphFileRead read = reread(writeGraphFile(ws), ws);
    ASSERT_TRUE(read.ok) << read.message.text;
    const Cell& back = read.workspace.document.table.at(1, 2);
    EXPECT_EQ(int(back.state), int(GetParam().cell.state));
    if (back.isNumber()) {
        const double v = GetParam().cell.value;
        // NaN is compared as NaN. Any other value must match exactly and in sign, so -0.0 must not
        // come back as 0.0.
        EXPECT_TRUE(std::isnan(v) ? std::isnan(back.value)
                                  : back.value == v && std::signbit(back.value) == std::signbit(v));
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The values include ones whose text must keep every digit (a third, one tenth) and integers past
// 2^53 and 2^64. They also cover the largest, lowest and smallest subnormal doubles, both
// infinities and NaN.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphFileCells,
    ::testing::Values(
        CellCase{"empty", Cell{}}, CellCase{"null", Cell{CellState::Null, 0}},
        CellCase{"zero", Cell{CellState::Number, 0.0}}, CellCase{"negative_zero", Cell{CellState::Number, -0.0}},
        CellCase{"one_tenth", Cell{CellState::Number, 0.1}},
        CellCase{"largest", Cell{CellState::Number, std::numeric_limits<double>::max()}},
        CellCase{"smallest_subnormal", Cell{CellState::Number, std::numeric_limits<double>::denorm_min()}},
        CellCase{"lowest", Cell{CellState::Number, std::numeric_limits<double>::lowest()}},
        CellCase{"above_2_to_53", Cell{CellState::Number, 9007199254740994.0}},
        CellCase{"above_2_to_64", Cell{CellState::Number, 36893488147419103232.0}},
        CellCase{"third", Cell{CellState::Number, 1.0 / 3}}, CellCase{"infinity", Cell{CellState::Number, kInf}},
        CellCase{"minus_infinity", Cell{CellState::Number, -kInf}},
        CellCase{"nan", Cell{CellState::Number, std::numeric_limits<double>::quiet_NaN()}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each replace with a length of 0 inserts text. The new keys go in at the top level and inside
// nested objects, before the first "name", "face" and "axis" keys.
TEST(GraphFile, UnknownKeysAreIgnored) {
    const Workspace ws = userGraph();
    std::string bytes = writeGraphFile(ws);
    bytes.replace(bytes.find("\"version\""), 0, "\"comment\": {\"by\": [1, 2]}, ");
    bytes.replace(bytes.find("\"name\""), 0, "\"origin\": \"lab\", ");
    bytes.replace(bytes.find("\"face\""), 0, "\"shadow\": true, ");
    bytes.replace(bytes.find("\"axis\""), 0, "\"legend\": null, ");
    const GraphFileRead read = reread(bytes, ws);
    ASSERT_TRUE(read.ok) << read.message.text;
    expectSameWorkspace(ws, read.workspace);
}

// Another writer's layout: keys in another order, other blanks, other number texts.
TEST(GraphFile, AnyJsonLayoutReadsAlike) {
    // nlohmann's dump writes keys sorted, with indents -1 (compact), 0 and 4. The rewrite from
    // each must still give the original bytes, so the writer's output does not follow the layout
    // it read.
    const Workspace ws = userGraph();
    const std::string bytes = writeGraphFile(ws);
    const nlohmann::json parsed = nlohmann::json::parse(bytes);
    for (const int indent : {-1, 0, 4}) {
        std::string other = parsed.dump(indent);  // keys sorted: "data" first, "rows" last in it
        const GraphFileRead read = reread(other, ws);
        ASSERT_TRUE(read.ok) << indent << ": " << read.message.text;
        expectSameWorkspace(ws, read.workspace);
        EXPECT_EQ(writeGraphFile(read.workspace), bytes);
    }
    // A UTF-8 byte order mark before the text must be skipped.
    const GraphFileRead marked = reread("\xEF\xBB\xBF" + bytes, ws);  // a byte order mark first
    ASSERT_TRUE(marked.ok) << marked.message.text;
    expectSameWorkspace(ws, marked.workspace);
    std::string spaced = bytes;
    // 11 is the length of "[1,2.5,0.1]". The replacement writes the same three numbers with other
    // spacing and other forms, and they must read alike.
    spaced.replace(spaced.find("[1,2.5,0.1]"), 11, " [ 1.0E0 ,\t2.50 , 1e-1 ] ");
    const GraphFileRead read = reread(spaced, ws);
    ASSERT_TRUE(read.ok) << read.message.text;
    expectSameWorkspace(ws, read.workspace);
}

// The first 64 bytes are enough to recognise a graph file. A byte order mark and spaces around the
// colon are allowed, but the format value must be the graph file's own.
TEST(GraphFile, ContentDecidesNotTheName) {
    const std::string bytes = writeGraphFile(userGraph());
    EXPECT_TRUE(looksLikeGraphFile(bytes.substr(0, 64)));
    EXPECT_TRUE(looksLikeGraphFile("\xEF\xBB\xBF { \"format\" : \"kelvaro-graph\""));
    EXPECT_FALSE(looksLikeGraphFile("x,y\r\n1,2\r\n"));
    EXPECT_FALSE(looksLikeGraphFile("{\"format\": \"other\"}"));
    EXPECT_FALSE(looksLikeGraphFile(""));
}

// Saves to a path with non-ASCII characters and opens it from there. A missing file gives a
// message instead of a workspace.
TEST(GraphFile, SavedThroughTheAtomicWriterAndOpenedFromItsPath) {
    ScratchFolder folder;
    const Workspace ws = userGraph();
    const std::string path = folder.file("グラフ.kelvaro");
    ASSERT_TRUE(saveGraphFile(path, ws).ok);
    const GraphFileRead read = openGraphFile(path, ws.graph);
    ASSERT_TRUE(read.ok) << read.message.text;
    expectSameWorkspace(ws, read.workspace);
    const GraphFileRead missing = openGraphFile(folder.file("none.kelvaro"), ws.graph);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message.text, "ファイルが見つかりません。");
}

// A file this version wrote keeps opening in later versions.
TEST(GraphFile, KeptVersionOneFileOpens) {
    GraphSettings machine;
    // The kept file is read on default machine settings. The catalogue paper therefore comes back
    // as added, and a 25 mm margin with a zero offset gives a left frame of 25 mm.
    const GraphFileRead read = openGraphFile(std::string(KELVARO_TEST_DATA) + "/graph_v1.kelvaro", machine);
    ASSERT_TRUE(read.ok) << read.message.text;
    const Workspace& ws = read.workspace;
    EXPECT_EQ(ws.graph.titleText[kTitleGraph], "温度と圧力");
    EXPECT_TRUE(ws.graph.xLog);
    EXPECT_TRUE(ws.graph.titleFonts[kTitleGraph].bold);
    EXPECT_EQ(ws.graph.titleFonts[kTitleGraph].sizePt, 14.0f);
    EXPECT_EQ(ws.document.records[2].style, LineStyle::QuadraticFit);
    EXPECT_EQ(ws.document.records[3].axis, SeriesAxis::Y2);
    EXPECT_EQ(ws.document.records[3].pattern, LinePattern::Dash);
    EXPECT_EQ(ws.graph.titleOffset[kTitleGraph], (TitleOffset{1234, -567}));
    ASSERT_TRUE(read.addedPaper);
    EXPECT_EQ(*read.addedPaper, catalogueSheet());
    EXPECT_EQ(ws.graph.pageFrame.left, 25 * kTwipsPerMm);
    EXPECT_EQ(ws.document.table.lastRow, 4);
    EXPECT_EQ(int(ws.document.table.at(1, 1).state), int(CellState::Null));
    EXPECT_EQ(ws.document.table.at(2, 2).value, 1e-300);
    // Written before the bands were kept: none shown.
    EXPECT_FALSE(ws.graph.confidenceBands);
}

// What the series and the view keep beside the styles: a series' own fit model and the fits'
// confidence bands, from this writer and from a file written before they were kept.
struct KeptFitCase {
    // leaveOut is compared by its first character, so an empty text means nothing is removed.
    const char* name;
    bool bands;            // the workspace's switch before the write
    UserFitModel fit;      // record 2's model before the write
    const char* leaveOut;  // a line taken out of the written file; empty: none
    bool expectedBands;
    UserFitModel expectedFit;
};

class GraphFileKeptFit : public ::testing::TestWithParam<KeptFitCase> {};

TEST_P(GraphFileKeptFit, ComeBackAsWritten) {
    Workspace ws = userGraph();
    ws.graph.confidenceBands = GetParam().bands;
    ws.document.records[2].userFit = GetParam().fit;
    std::string bytes = writeGraphFile(ws);
    // The removed text must match one whole line of the written layout, trailing newline included.
    if (*GetParam().leaveOut) {
        const std::size_t at = bytes.find(GetParam().leaveOut);
        ASSERT_NE(at, std::string::npos);
        bytes.erase(at, std::strlen(GetParam().leaveOut));
    }
    const GraphFileRead read = reread(bytes, ws);
    ASSERT_TRUE(read.ok) << read.message.text;
    EXPECT_EQ(read.workspace.graph.confidenceBands, GetParam().expectedBands);
    EXPECT_TRUE(read.workspace.document.records[2].userFit == GetParam().expectedFit);
    // The model of the series the file did not touch stays as the user graph has it.
    EXPECT_TRUE(read.workspace.document.records[3].userFit == ws.document.records[3].userFit);
    // A byte-for-byte rewrite is expected only when the file was left whole.
    if (!*GetParam().leaveOut) {
        EXPECT_EQ(writeGraphFile(read.workspace), bytes);
    }
}

// Covers every way a bound can be given: a both bounded, k with only a lower bound, c with only an
// upper bound.
const UserFitModel kBoundedFit{"a/(1+exp(-k*(x-c)))", {{"a", 10, 0.0, 100.0}, {"k", 0.5, -1.0, {}}, {"c", 3, {}, 8.0}}};

// older_file_without_bands removes the confidenceBands line from a file written with bands on. It
// must read as off, while the fit with bounds still comes back.
INSTANTIATE_TEST_SUITE_P(Table, GraphFileKeptFit,
                         ::testing::Values(KeptFitCase{"bands_shown", true, {}, "", true, {}},
                                           KeptFitCase{"bands_hidden_fit_with_bounds", false, kBoundedFit, "", false,
                                                       kBoundedFit},
                                           KeptFitCase{"bands_shown_fit_without_parameters", true,
                                                       UserFitModel{"x^2", {}}, "", true, UserFitModel{"x^2", {}}},
                                           KeptFitCase{"older_file_without_bands", true, kBoundedFit,
                                                       "  \"confidenceBands\": true,\n", false, kBoundedFit}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another data file drawn with a graph's settings: the columns the graph styled keep their
// styles, new ones take their defaults, and the X role stays in the data.
struct TemplateCase {
    // A non-negative xColumnBefore moves X to record xColumnBefore + 1 before the new data is
    // read.
    const char* name;
    const char* csv;
    int xColumnBefore;  // data column the graph's X is moved to first; -1: where it is
    int expectedXRecord;
};

class GraphFileTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(GraphFileTemplate, KeepsStylesOfTheColumnsBoth) {
    Workspace graph = userGraph();
    // Axis item 0 makes that record the X series.
    if (GetParam().xColumnBefore >= 0)
        chooseStyleItem(graph.document, graph.styles, GetParam().xColumnBefore + 1, kStyleColAxis, 0);
    // The graph's document is copied before the new data replaces the workspace's. keepGraphStyles
    // then has the old styles to carry over.
    const Document graphDocument = graph.document;
    Workspace ws = graph;
    ws.document.state.appendBase = -1;
    ws.document.state.fileName = "other.csv";
    const ReadResult read = readDataBytes(ws.document, GetParam().csv);
    ASSERT_TRUE(read.tableRead);
    keepGraphStyles(ws, graphDocument, true);
    EXPECT_EQ(findXRecord(ws.document), GetParam().expectedXRecord);
    EXPECT_EQ(ws.graph.sheetText, graph.graph.sheetText);
    EXPECT_EQ(ws.document.state.appendBase, -1);
    const int columns = ws.document.table.lastColumn + 1;
    for (int k = 1; k <= columns; ++k) {
        const SeriesRecord& r = ws.document.records[std::size_t(k)];
        // Each column's name is rebuilt from the new file's name and the column's zero-based
        // number.
        EXPECT_EQ(ws.styles.cells[std::size_t(k)][kStyleColName], "other.csv_ " + std::to_string(k - 1));
        if (k == GetParam().expectedXRecord) continue;
        EXPECT_EQ(r.axis == SeriesAxis::X, false) << k;
        // The first three records keep the graph's style and colour only when X was left in place.
        // Once X has moved, the case checks only that those columns are not X.
        if (k <= 3 && GetParam().xColumnBefore < 0) {
            EXPECT_EQ(r.style, graph.document.records[std::size_t(k)].style) << k;
            EXPECT_EQ(r.color, graph.document.records[std::size_t(k)].color) << k;
        } else if (k > 3) {
            // Columns the graph never had take the Polyline default.
            EXPECT_EQ(r.style, LineStyle::Polyline) << k;  // a new column's default
        }
    }
    // The file of the result opens again as it is.
    const GraphFileRead again = readGraphFile(writeGraphFile(ws), ws.graph);
    ASSERT_TRUE(again.ok) << again.message.text;
    expectSameWorkspace(ws, again.workspace);
}

// In x_beyond_the_new_data, X was moved to the graph's third column, but the new data has only
// two. X falls back to record 1. In x_kept_in_column_2, the new data has that column, and X stays
// at record 3.
INSTANTIATE_TEST_SUITE_P(Table, GraphFileTemplate,
                         ::testing::Values(TemplateCase{"same_columns", "1,2,3\r\n2,3,4\r\n", -1, 1},
                                           TemplateCase{"more_columns", "1,2,3,4,5\r\n2,3,4,5,6\r\n", -1, 1},
                                           TemplateCase{"fewer_columns", "1,2\r\n2,3\r\n", -1, 1},
                                           TemplateCase{"x_beyond_the_new_data", "1,2\r\n2,3\r\n", 2, 1},
                                           TemplateCase{"x_kept_in_column_2", "1,2,3,4\r\n2,3,4,5\r\n", 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bad files: each gives a message that says what is wrong, and no workspace.
struct BadFileCase {
    const char* name;
    std::string bytes;
    std::string messagePart;
};

// The user graph's file with `from` (its first occurrence) replaced by `to`.
std::string edited(const std::string& from, const std::string& to) {
    std::string bytes = writeGraphFile(userGraph());
    const std::size_t at = bytes.find(from);
    if (at == std::string::npos) return "edit not found: " + from;
    return bytes.replace(at, from.size(), to);
}

// rowsOf(3) gives "[1],[1],[1]", one single-cell row each.
std::string rowsOf(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) rows += i ? ",[1]" : "[1]";
    return rows;
}

// Cuts the user graph's file at "series" and ends it with an empty series list and a data object.
// The column count and rows are given as raw JSON text.
std::string withRows(const std::string& columns, const std::string& rows) {
    std::string bytes = writeGraphFile(userGraph());
    bytes = bytes.substr(0, bytes.find("\"series\"")) +
            "\"series\": [],\n  \"data\": {\"name\": \"\", \"columns\": " + columns + ", \"rows\": [" + rows +
            "]}\n}\n";
    return bytes;
}

class GraphFileBadInput : public ::testing::TestWithParam<BadFileCase> {};

// The title and text of the message must both be present, and the text must name what is wrong.
TEST_P(GraphFileBadInput, GivesAMessageAndNoWorkspace) {
    const GraphFileRead read = readGraphFile(GetParam().bytes, GraphSettings{});
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.message.text.find(GetParam().messagePart), std::string::npos) << read.message.text;
    EXPECT_FALSE(read.message.title.empty());
}

const std::string kBroken = "壊れているか、途中で切れています";
const std::string kNotGraph = "グラフファイルではありません";

// Messages for table faults name the place as a path, such as data.rows[0][1]. Some cell texts
// that are not JSON are still named as cells: a leading plus, the word inf, and an escaped
// spelling of a word. Faults in the JSON itself give the broken-file message instead: a leading
// zero, "1.", hexadecimal, a missing comma, a raw control character. A newer version is named with
// its number. Sheet entries are named by their row index, for example sheet[10] for the Y1 maximum
// and sheet[20] for the graph width.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphFileBadInput,
    ::testing::Values(
        BadFileCase{"empty", "", kBroken},
        BadFileCase{"truncated", writeGraphFile(userGraph()).substr(0, 700), kBroken},
        BadFileCase{"truncated_in_the_table",
                    [] {
                        const std::string bytes = writeGraphFile(userGraph());
                        // The cut falls right after "[100,", inside a data row.
                        return bytes.substr(0, bytes.find("[100,") + 5);
                    }(),
                    kBroken},
        BadFileCase{"last_bytes_cut",
                    [] {
                        const std::string bytes = writeGraphFile(userGraph());
                        return bytes.substr(0, bytes.size() - 3);
                    }(),
                    kBroken},
        BadFileCase{"malformed", "{\"format\": \"kelvaro-graph\",, }", kBroken},
        BadFileCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), kBroken},
        BadFileCase{"not_an_object", "[1, 2]", kNotGraph},
        BadFileCase{"other_format", "{\"format\": \"csv\", \"version\": 1}", kNotGraph},
        BadFileCase{"newer_version_named", edited("\"version\": 1", "\"version\": 7"), "版 7"},
        BadFileCase{"version_as_text", edited("\"version\": 1", "\"version\": \"1\""), "version"},
        BadFileCase{"version_zero", edited("\"version\": 1", "\"version\": 0"), "version"},
        BadFileCase{"confidence_bands_as_text", edited("\"confidenceBands\": false", "\"confidenceBands\": \"false\""),
                    "confidenceBands"},
        BadFileCase{"too_many_rows", withRows("1", rowsOf(3001)), "data.rows"},
        BadFileCase{"too_many_columns", withRows("101", "[1]"), "data.columns"},
        BadFileCase{"row_wider_than_columns", withRows("1", "[1,2]"), "data.rows[0]"},
        BadFileCase{"cell_of_wrong_type", withRows("2", "[1,true]"), "data.rows[0][1]"},
        BadFileCase{"cell_of_unknown_text", withRows("2", "[1,\"abc\"]"), "data.rows[0][1]"},
        BadFileCase{"no_rows", withRows("1", ""), "data.rows"},
        BadFileCase{"row_not_an_array", withRows("1", "[1],2"), "data.rows[1]"},
        BadFileCase{"cell_an_array", withRows("2", "[1,[2]]"), "data.rows[0][1]"},
        BadFileCase{"cell_an_object", withRows("2", "[1,{\"a\": 2}]"), "data.rows[0][1]"},
        BadFileCase{"cell_an_escaped_token", withRows("1", "[\"\\u0069nf\"]"), "data.rows[0][0]"},
        // Not JSON, but the cell is named.
        BadFileCase{"number_with_plus", withRows("1", "[+1]"), "data.rows[0][0]"},
        BadFileCase{"number_with_leading_zero", withRows("1", "[01]"), kBroken},
        BadFileCase{"number_cut_after_dot", withRows("1", "[1.]"), kBroken},
        BadFileCase{"number_hexadecimal", withRows("1", "[0x10]"), kBroken},
        BadFileCase{"number_infinity_word", withRows("1", "[inf]"), "data.rows[0][0]"},
        BadFileCase{"row_without_comma", withRows("2", "[1 2]"), kBroken},
        BadFileCase{"rows_end_missing", withRows("1", "[1]").substr(0, withRows("1", "[1]").size() - 6), kBroken},
        BadFileCase{"control_character_in_cell", withRows("1", "[\"\x01\"]"), kBroken},
        BadFileCase{"rows_not_an_array", edited("\"rows\": [", "\"rows\": {\"a\": ["), kBroken},
        BadFileCase{"missing_paper", edited("\"paper\"", "\"papier\""), "paper"},
        BadFileCase{"unknown_standard_paper", edited("\"catalogue\": \"方眼紙 1mm A4\"", "\"standard\": \"A9\""),
                    "paper.standard"},
        BadFileCase{"paper_width_text", edited("\"width\": 210", "\"width\": \"210\""), "paper.width"},
        BadFileCase{"sheet_too_short", edited("\"sheet\": [\n    \"温度と圧力\",", "\"sheet\": ["), "sheet"},
        BadFileCase{"limit_no_number", edited("\"20\"", "\"twenty\""), "sheet[10]"},
        BadFileCase{"axis_kind_not_in_list", edited("\"対数目盛り\"", "\"log\""), "sheet[1]"},
        BadFileCase{"marker_size_beyond_10", edited("\"2.5\"", "\"25\""), "sheet[15]"},
        BadFileCase{"paper_row_other_paper", edited("    \"方眼紙 1mm A4\",", "    \"A4 210ｘ297mm\","), "sheet[16]"},
        BadFileCase{"frame_row_zero", edited("    \"100\",", "    \"0\","), "sheet[20]"},
        BadFileCase{"zoom_too_large", edited("\"zoom\": 0.5", "\"zoom\": 5"), "zoom"},
        BadFileCase{"zoom_too_small", edited("\"zoom\": 0.5", "\"zoom\": 0.01"), "zoom"},
        BadFileCase{"frame_upside_down", edited("\"frame\": [", "\"frame\": [1e9, 1e9, "), "frame"},
        BadFileCase{"frame_beyond_range", edited("\"frame\": [", "\"frame\": [1e300, "), "frame"},
        BadFileCase{"printer_offset_text", edited("\"printerOffsets\": [0", "\"printerOffsets\": [\"0\""),
                    "printerOffsets[0]"},
        BadFileCase{"printer_offsets_one_number", edited("\"printerOffsets\": [0, 0]", "\"printerOffsets\": [0]"),
                    "printerOffsets"},
        BadFileCase{"printer_offsets_move_the_frame_beyond_range",
                    edited("\"printerOffsets\": [0, 0]", "\"printerOffsets\": [1e30, 0]"), "printerOffsets"},
        BadFileCase{"font_size_text", edited("\"size\": 14", "\"size\": \"14\""), "titles[0].font.size"},
        BadFileCase{"font_flag_number", edited("\"bold\": true", "\"bold\": 1"), "titles[0].font.bold"},
        BadFileCase{"place_unknown", edited("\"place\": \"default\"", "\"place\": \"left\""), "titles[3].place"},
        BadFileCase{"titles_not_an_array", edited("\"titles\": [", "\"titles\": 4, \"x\": ["), "titles"},
        BadFileCase{"series_axis_3", edited("\"axis\": 2", "\"axis\": 3"), "series[2].axis"},
        BadFileCase{"series_color_large", edited("\"color\": 4", "\"color\": 40000"), "series[2].color"},
        BadFileCase{"series_count_other_than_columns", edited("\"columns\": 3", "\"columns\": 4"), "series"},
        BadFileCase{"fit_start_text", edited("\"start\": 2", "\"start\": \"2\""), "series[2].fit.parameters[0].start"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvaro
