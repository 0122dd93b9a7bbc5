// A watched data file read again: only its complete lines, and the new data taken into a
// workspace that keeps its graph.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "same_cells.h"
#include "scratch_folder.h"
#include "settings/workspace.h"

namespace kelvaro {
namespace {

// Bytes as a file may hold them, and the length of the leading part made of complete lines.
struct CompleteLinesCase {
    const char* name;
    std::string bytes;
    std::size_t length;
};

class CompleteLinesLengthTest : public testing::TestWithParam<CompleteLinesCase> {};

// The length runs up to and including the last line end; anything after it may still be growing.
// For "1,2\r\n3," the CRLF ends at byte 5, so the result is 5 and "3," is left out.
TEST_P(CompleteLinesLengthTest, EndsAfterTheLastLineEnd) {
    EXPECT_EQ(completeLinesLength(GetParam().bytes), GetParam().length);
}

// A lone CR ends a line, so "1,2\r" gives 4. Cut between CR and LF, "1,2\r\n3,4\r" gives 9,
// keeping the line whose CR has arrived. In the last case only the CRLF at bytes 2 and 3 ends a
// line, giving 4; no byte of the two-byte pairs is taken for one.
INSTANTIATE_TEST_SUITE_P(
    Bytes, CompleteLinesLengthTest,
    testing::Values(CompleteLinesCase{"empty", "", 0}, CompleteLinesCase{"first_line_unfinished", "1,2", 0},
                    CompleteLinesCase{"crlf", "1,2\r\n", 5}, CompleteLinesCase{"crlf_then_half_line", "1,2\r\n3,", 5},
                    CompleteLinesCase{"lone_cr_ends_a_line", "1,2\r", 4},
                    CompleteLinesCase{"lf_lines_then_a_number_cut", "1,2\n3,4\n5", 8},
                    CompleteLinesCase{"cut_between_cr_and_lf", "1,2\r\n3,4\r", 9},
                    CompleteLinesCase{"cp932_trail_byte_is_no_line_end", "\x83\x5E\r\n\x83\x5E", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The file's bytes as a writer may leave them at any moment, and the rows a watched read takes.
struct PartialFileCase {
    // Bytes on disk, the last row index the read must give, and that row's value in column 1.
    const char* name;
    std::string bytes;
    int lastRow;
    double lastCell;  // column 1 of the last complete row
};

class ReadCompleteLinesTest : public ScratchFileTest, public testing::WithParamInterface<PartialFileCase> {
protected:
    ReadCompleteLinesTest() : ScratchFileTest("watched.csv") {}
};

// The watched read must match readDataBytes on the complete-lines prefix, cell for cell, and
// report a Normal outcome with the table read.
TEST_P(ReadCompleteLinesTest, TakesTheCompleteLinesOnly) {
    const PartialFileCase& c = GetParam();
    writeFile(c.bytes);
    Document document;
    const ReadResult read = readCompleteLines(document, path_);
    ASSERT_EQ(read.outcome, ReadOutcome::Normal);
    ASSERT_TRUE(read.tableRead);
    EXPECT_EQ(document.table.lastRow, c.lastRow);
    EXPECT_EQ(document.table.lastColumn, 1);
    // Column 1 is the second value on each line: "3,4" puts 4 at (1, 1).
    EXPECT_EQ(document.table.at(1, c.lastRow).value, c.lastCell);

    // The same as a read of the complete lines alone, cell for cell.
    Document reference;
    readDataBytes(reference, c.bytes.substr(0, completeLinesLength(c.bytes)));
    EXPECT_TRUE(sameCells(document.table.cells, reference.table.cells));
}

// "3,40" may still be growing, so only row 0 is taken even though "3,4" would parse. The tab and
// blank cases show the same rule with other separators.
INSTANTIATE_TEST_SUITE_P(Files, ReadCompleteLinesTest,
                         testing::Values(PartialFileCase{"whole_lines", "1,2\r\n3,4\r\n", 1, 4.0},
                                         PartialFileCase{"number_cut_short", "1,2\r\n3,40", 0, 2.0},
                                         PartialFileCase{"second_field_missing", "1,2\r\n3,", 0, 2.0},
                                         PartialFileCase{"cr_written_lf_not_yet", "1,2\r\n3,4\r", 1, 4.0},
                                         PartialFileCase{"tab_separated_half_line", "1\t2\n3\t4\n5\t6", 1, 4.0},
                                         PartialFileCase{"blank_separated_half_line", " 1 2\n 3 4\n 5 6", 1, 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name's bytes are not valid UTF-8. A read that succeeds shows the path is opened without
// needing it to be UTF-8.
class ReadCompleteLinesFileTest : public ScratchFileTest {
protected:
    // "ﾃﾞｰﾀ.csv" in CP932: a name that is no UTF-8.
    ReadCompleteLinesFileTest() : ScratchFileTest("\x83\x66\x81\x5B\x83\x5E.csv") {}
};

TEST_F(ReadCompleteLinesFileTest, ReadsAFileNamedInCp932) {
    writeFile("1,2\r\n3,4\r\n");
    Document document;
    const ReadResult read = readCompleteLines(document, path_);
    EXPECT_TRUE(read.tableRead);
    EXPECT_EQ(document.table.lastRow, 1);
}

// A file that is not there must leave the earlier table as it was: last row 1 and 4.0 at (1, 1).
// The read reports no table.
TEST_F(ReadCompleteLinesFileTest, AMissingFileLeavesTheDocumentAlone) {
    Document document;
    readDataBytes(document, "1,2\r\n3,4\r\n");
    const ReadResult read = readCompleteLines(document, path_);
    EXPECT_EQ(read.outcome, ReadOutcome::FileNotFound);
    EXPECT_FALSE(read.tableRead);
    EXPECT_EQ(document.table.lastRow, 1);
    EXPECT_EQ(document.table.at(1, 1).value, 4.0);
}

// A folder path gives CannotOpen, not FileNotFound, and no table.
TEST_F(ReadCompleteLinesFileTest, AFolderIsRefused) {
    Document document;
    const ReadResult read = readCompleteLines(document, dir_.string());
    EXPECT_EQ(read.outcome, ReadOutcome::CannotOpen);
    EXPECT_FALSE(read.tableRead);
}

// A workspace as after opening "w.csv" of `columns` columns and `rows` rows, then the user's
// changes to the graph and the styles.
class TakeWatchedDataTest : public testing::Test {
protected:
    // Comma-separated CRLF lines whose values are r*10+c. For example, csv(3, 2) gives
    // "0,1,2\r\n10,11,12\r\n".
    static std::string csv(int columns, int rows) {
        std::string bytes;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) bytes += (c ? "," : "") + std::to_string(r * 10 + c);
            bytes += "\r\n";
        }
        return bytes;
    }

    // The document is opened as a read settled into the workspace. Then come user edits to the
    // sheet, a title and its font, the frame, series 2's style and series 3's axis, plus the
    // matching style grid cells, so the tests can check which of them a watched read keeps.
    void SetUp() override {
        initializeWorkspace(ws);
        ws.document.state.fileName = "w.csv";
        settleAfterRead(ws, readDataBytes(ws.document, csv(3, 4)));
        ws.graph.sheetText[kRowXMin] = "7";
        ws.graph.titleText[0] = "Temperature";
        ws.graph.titleFonts[0].sizePt = 20.0f;
        ws.graph.titleAtDefault[0] = false;
        ws.graph.pageFrame.left = 900.0;
        ws.document.records[2].style = LineStyle::CubicFit;
        ws.document.records[3].axis = SeriesAxis::Y2;
        ws.styles.cells[2][kStyleColStyle] = std::string(kLineStyleItems[5]);
        ws.styles.cells[3][kStyleColAxis] = std::string(kSeriesAxisItems[2]);
    }

    // The file read again as the watcher does.
    void takeFile(const std::string& bytes) {
        // The fresh document carries the current state, file name included, but with appendBase
        // -1, as the watcher reads.
        Document fresh;
        fresh.state = ws.document.state;
        fresh.state.appendBase = -1;
        const ReadResult read = readDataBytes(fresh, bytes);
        ASSERT_TRUE(read.tableRead);
        // The reference copy is taken before std::move hands fresh over, because fresh's contents
        // are not to be relied on after the move.
        reference = std::make_unique<Document>(fresh);
        ASSERT_TRUE(takeWatchedData(ws, std::move(fresh), read));
    }

    Workspace ws;
    std::unique_ptr<Document> reference;
};

// 50 rows of the same three columns replace the table. The graph, the style grid and series 1 to
// 3's axis, style, mark and color all stay. appendBase stays -1 and listFilled is false.
TEST_F(TakeWatchedDataTest, MoreRowsKeepTheGraphAndTheStyles) {
    const GraphSettings graphBefore = ws.graph;
    const StyleTable stylesBefore = ws.styles;
    const auto recordsBefore = ws.document.records;
    takeFile(csv(3, 50));

    EXPECT_EQ(ws.document.table.lastRow, 49);
    EXPECT_EQ(ws.document.table.lastColumn, 2);
    EXPECT_TRUE(sameCells(ws.document.table.cells, reference->table.cells));
    EXPECT_TRUE(ws.graph == graphBefore);
    EXPECT_EQ(ws.styles.cells, stylesBefore.cells);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ws.document.records[k].axis, recordsBefore[k].axis) << k;
        EXPECT_EQ(ws.document.records[k].style, recordsBefore[k].style) << k;
        EXPECT_EQ(ws.document.records[k].mark, recordsBefore[k].mark) << k;
        EXPECT_EQ(ws.document.records[k].color, recordsBefore[k].color) << k;
    }
    EXPECT_EQ(ws.document.state.fileName, "w.csv");
    EXPECT_EQ(ws.document.state.appendBase, -1);
    EXPECT_FALSE(ws.document.state.listFilled);
}

// The expected styles come from applyDefaultStyles on a copy of the opened document. Its
// appendBase is 2, the last column before the new ones, and its table is the one just taken.
TEST_F(TakeWatchedDataTest, NewSeriesTakeTheStylesAnAddWouldGiveThem) {
    const GraphSettings graphBefore = ws.graph;
    takeFile(csv(5, 4));

    // What adding the two new columns to the opened document gives them.
    Workspace added;
    initializeWorkspace(added);
    added.document.state.fileName = "w.csv";
    settleAfterRead(added, readDataBytes(added.document, csv(3, 4)));
    // With appendBase at 2, the styles applied cover columns 3 and 4 of the table, series 4 and 5.
    added.document.state.appendBase = 2;
    added.document.table = ws.document.table;
    applyDefaultStyles(added.document, added.styles);

    EXPECT_EQ(ws.document.table.lastColumn, 4);
    EXPECT_TRUE(ws.graph == graphBefore);
    for (int k = 4; k <= 5; ++k) {
        EXPECT_EQ(ws.styles.cells[k], added.styles.cells[k]) << k;
        EXPECT_EQ(ws.document.records[k].axis, SeriesAxis::Y1) << k;
        EXPECT_EQ(ws.document.records[k].mark, added.document.records[k].mark) << k;
        EXPECT_EQ(ws.document.records[k].color, added.document.records[k].color) << k;
    }
    EXPECT_EQ(ws.styles.cells[4][kStyleColName], "w.csv_ 3");
    EXPECT_EQ(ws.document.records[2].style, LineStyle::CubicFit);
    EXPECT_EQ(ws.document.records[3].axis, SeriesAxis::Y2);
}

// Series 3 has lost its column, so its style row is blanked and its record reset to the X axis and
// no line. Series 2 still has a column and keeps CubicFit.
TEST_F(TakeWatchedDataTest, SeriesTheFileLostAreEmptied) {
    takeFile(csv(2, 6));

    EXPECT_EQ(ws.document.table.lastColumn, 1);
    EXPECT_EQ(ws.document.table.lastRow, 5);
    for (const std::string& cell : ws.styles.cells[3]) EXPECT_EQ(cell, "");
    EXPECT_EQ(ws.document.records[3].axis, SeriesAxis::X);
    EXPECT_EQ(ws.document.records[3].style, LineStyle::None);
    EXPECT_EQ(ws.document.records[2].style, LineStyle::CubicFit);
}

// Reads that leave the data shown as it is: the workspace does not change.
struct KeptDataCase {
    const char* name;
    std::string bytes;
};

class TakeWatchedDataKeepsTest : public TakeWatchedDataTest, public testing::WithParamInterface<KeptDataCase> {};

// takeWatchedData returns false, and the workspace keeps its cells, last row 3, styles and
// records. The cases are an emptied file, a line the reader rejects, and a first line of 151
// fields from 150 commas.
TEST_P(TakeWatchedDataKeepsTest, TheDataShownStays) {
    const StyleTable stylesBefore = ws.styles;
    const auto cellsBefore = ws.document.table.cells;
    Document fresh;
    fresh.state = ws.document.state;
    // Unlike takeFile, appendBase is left as copied from the workspace.
    const ReadResult read = readDataBytes(fresh, GetParam().bytes);
    EXPECT_FALSE(takeWatchedData(ws, std::move(fresh), read));
    EXPECT_TRUE(sameCells(ws.document.table.cells, cellsBefore));
    EXPECT_EQ(ws.document.table.lastRow, 3);
    EXPECT_EQ(ws.styles.cells, stylesBefore.cells);
    EXPECT_EQ(ws.document.records[2].style, LineStyle::CubicFit);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, TakeWatchedDataKeepsTest,
    testing::Values(KeptDataCase{"emptied_for_a_rewrite", ""}, KeptDataCase{"unsupported_line", "1,2\r\n1,x\r\n"},
                    KeptDataCase{"too_many_columns_in_the_first_line", std::string(150, ',') + "1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Series 1 is set to Y1 and series 3 takes X, which the two-column file then removes. X goes back
// to series 1, and its axis cell shows the first axis item.
TEST_F(TakeWatchedDataTest, AnXRoleLostWithItsColumnGoesBackToTheFirst) {
    ws.document.records[1].axis = SeriesAxis::Y1;
    ws.document.records[3].axis = SeriesAxis::X;
    takeFile(csv(2, 4));

    EXPECT_EQ(findXRecord(ws.document), 1);
    EXPECT_EQ(ws.styles.cells[1][kStyleColAxis], std::string(kSeriesAxisItems[0]));
    EXPECT_EQ(ws.document.records[2].style, LineStyle::CubicFit);
}

// 3001 lines are more than the read keeps, so readCutShort is set. The next read that fits clears
// it, so the flag follows the latest read.
TEST_F(TakeWatchedDataTest, ACutShortReadIsNoted) {
    takeFile(csv(2, 3000) + "1,2\r\n");
    EXPECT_TRUE(ws.document.state.readCutShort);
    takeFile(csv(2, 3));
    EXPECT_FALSE(ws.document.state.readCutShort);
}

}  // namespace
}  // namespace kelvaro
