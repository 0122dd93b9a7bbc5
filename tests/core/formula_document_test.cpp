// The converter's table in the document: the state a read of the same numbers
// leaves, appending beside the same X, and the appends that are refused.
#include "formula/formula_document.h"

#include "same_cells.h"
#include "settings/workspace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvaro {
namespace {

// Builds a table with one X column and one vector per series, each series matching x index for
// index.
FormulaTable tableOf(std::vector<double> x, std::vector<std::vector<double>> series) {
    FormulaTable table;
    table.x = std::move(x);
    table.series = std::move(series);
    return table;
}

// A table put as a new document must leave the same cells, series records and flags as reading the
// same numbers from CSV. The NaN in the table stands where the CSV has an empty field.
TEST(FormulaDocument, NewDocumentIsWhatAReadOfTheSameNumbersGives) {
    const double nan = std::nan("");
    Workspace read;
    initializeWorkspace(read);
    // -1 is the append base that the NewDocument put reports (checked below), so both documents
    // settle the same way.
    read.document.state.appendBase = -1;
    // Three rows with X -1, 0, 1. The first series is -1, empty, 1 and the second is 2 in every
    // row.
    const ReadResult readResult = readDataBytes(read.document, "-1,-1,2\r\n0,,2\r\n1,1,2\r\n");
    settleAfterRead(read, readResult);

    Workspace made;
    initializeWorkspace(made);
    // A file name is set so the test can show that a new document drops it.
    made.document.state.fileName = "old.csv";
    const ReadResult madeResult =
        putFormulaTable(made.document, tableOf({-1, 0, 1}, {{-1, nan, 1}, {2, 2, 2}}), FormulaTarget::NewDocument);
    settleAfterRead(made, madeResult);

    EXPECT_TRUE(madeResult.tableRead);
    EXPECT_TRUE(madeResult.documentCleared);
    EXPECT_EQ(madeResult.appendBase, -1);
    // Both indices are zero-based: the X column plus two series gives column 2, and three rows
    // give row 2.
    EXPECT_EQ(made.document.table.lastColumn, 2);
    EXPECT_EQ(made.document.table.lastRow, 2);
    EXPECT_TRUE(sameCells(made.document.table.cells, read.document.table.cells));
    for (int k = 0; k < kSeriesRecords; ++k) {
        EXPECT_EQ(made.document.records[k].axis, read.document.records[k].axis) << k;
        EXPECT_EQ(made.document.records[k].mark, read.document.records[k].mark) << k;
        EXPECT_EQ(made.document.records[k].style, read.document.records[k].style) << k;
    }
    // at takes the column first, then the row. Column 1, row 1 is the NaN, which becomes a Null
    // cell just as the empty CSV field does.
    EXPECT_EQ(made.document.table.at(1, 1).state, CellState::Null);
    EXPECT_TRUE(made.document.state.fileName.empty());
    EXPECT_TRUE(made.document.state.modified);
}

TEST(FormulaDocument, AppendsBesideTheSameX) {
    Workspace workspace;
    initializeWorkspace(workspace);
    // Reading with append base -1 yields a fresh two-column document, X and one series, for the
    // append to extend.
    workspace.document.state.appendBase = -1;
    settleAfterRead(workspace, readDataBytes(workspace.document, "0,5\r\n0.1,6\r\n0.2,7\r\n"));

    // 0.1 and 0.2 computed rather than read differ from the read doubles in their
    // last bits at most.
    const ReadResult result = putFormulaTable(workspace.document, tableOf({0.0, 1 * 0.2 / 2, 2 * 0.2 / 2}, {{1, 2, 3}}),
                                              FormulaTarget::Append);
    EXPECT_TRUE(result.tableRead);
    // The append base is the last column before the append (1), so the new series goes into column
    // 2.
    EXPECT_EQ(result.appendBase, 1);
    settleAfterRead(workspace, result);
    EXPECT_EQ(workspace.document.table.lastColumn, 2);
    // Column 2, row 2 holds the new series' third value (3), and column 1, row 2 still holds the
    // read value 7.
    EXPECT_EQ(workspace.document.table.at(2, 2).value, 3.0);
    EXPECT_EQ(workspace.document.table.at(1, 2).value, 7.0);
    EXPECT_EQ(workspace.document.records[3].axis, SeriesAxis::Y1);
}

// bytes are read first. x, plus seriesCount copies of x as the series, make the table that is then
// offered for appending.
struct RefusedAppend {
    const char* name;
    std::string bytes;
    std::vector<double> x;
    std::size_t seriesCount;
    const char* message;
};

class FormulaAppendRefused : public ::testing::TestWithParam<RefusedAppend> {};

TEST_P(FormulaAppendRefused, LeavesTheDocumentAsItWas) {
    const RefusedAppend& c = GetParam();
    Document document;
    readDataBytes(document, c.bytes);
    // Copy taken before the append, so the checks below can show that nothing in the document
    // moved.
    const Document before = document;
    const ReadResult result = putFormulaTable(
        document, tableOf(c.x, std::vector<std::vector<double>>(c.seriesCount, c.x)), FormulaTarget::Append);
    EXPECT_EQ(result.outcome, ReadOutcome::Abandoned);
    EXPECT_FALSE(result.tableRead);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text, c.message);
    EXPECT_TRUE(sameCells(document.table.cells, before.table.cells));
    EXPECT_EQ(document.table.lastColumn, before.table.lastColumn);
    EXPECT_EQ(document.state.modified, before.state.modified);
}

// Builds one CSV row with the given number of fields: "1" followed by columns - 1 copies of ",2".
// wideRow(3) is "1,2,2\r\n".
std::string wideRow(int columns) {
    std::string row = "1";
    for (int i = 1; i < columns; ++i) row += ",2";
    return row + "\r\n";
}

const char kOtherX[] =
    "Ｘのデータが今のデータと一致しないため追加できません。"
    "新しいデータとして作成してください。";

// other_values offers X {0, 2} against the read {0, 1}; other_count offers three X values for two
// rows; an empty document has no X to match. no_room offers two series to a 99-column row and gets
// a different message.
INSTANTIATE_TEST_SUITE_P(Cases, FormulaAppendRefused,
                         ::testing::Values(RefusedAppend{"other_values", "0,1\r\n1,1\r\n", {0, 2}, 1, kOtherX},
                                           RefusedAppend{"other_count", "0,1\r\n1,1\r\n", {0, 0.5, 1}, 1, kOtherX},
                                           RefusedAppend{"empty_document", "", {0, 1}, 1, kOtherX},
                                           RefusedAppend{
                                               "no_room", wideRow(99), {1}, 2, "これ以上データを格納できません。"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvaro
