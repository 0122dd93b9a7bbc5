// A read that fails puts back every cell it changed, also cells outside the counts (left by an
// earlier, larger read) and the records' numbers that the replacing read cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/data_file_reader.h"
#include "same_cells.h"
#include "row_name.h"

namespace kelvaro {
namespace {

struct RollbackCase {
    const char* name;
    std::int16_t appendBase;
    std::string bytes;
    ReadOutcome outcome;
};

class DataFileRollback : public ::testing::TestWithParam<RollbackCase> {};

TEST_P(DataFileRollback, LeavesEveryCellAsItWas) {
    Document d;
    ASSERT_TRUE(readDataBytes(d, "1,2,3\r\n4,,6\r\n7,8,9\r\n").tableRead);
    // A smaller read after a larger one leaves the larger one's cells beyond the counts.
    d.state.appendBase = -1;
    ASSERT_TRUE(readDataBytes(d, "10,20\r\n").tableRead);
    d.records[1].mark = MarkerKind::Diamond;
    d.records[2].fitText = "y = x";
    d.state.fileName = "a.csv";
    d.state.modified = true;
    d.state.appendBase = GetParam().appendBase;
    const std::vector<Cell> before = d.table.cells;

    ReadResult r = readDataBytes(d, GetParam().bytes);
    EXPECT_EQ(r.outcome, GetParam().outcome) << GetParam().name;
    EXPECT_FALSE(r.tableRead);
    EXPECT_TRUE(sameCells(d.table.cells, before)) << GetParam().name;
    EXPECT_EQ(d.table.lastColumn, 1);
    EXPECT_EQ(d.table.lastRow, 0);
    EXPECT_EQ(d.records[1].mark, MarkerKind::Diamond);
    EXPECT_EQ(d.records[2].fitText, "y = x");
    EXPECT_EQ(d.state.fileName, "a.csv");
    EXPECT_TRUE(d.state.modified);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileRollback,
    ::testing::Values(
        RollbackCase{"replacing, a number beyond double range", -1, "5,5,5\r\n1e400,1\r\n", ReadOutcome::ReadError},
        RollbackCase{"replacing, past the cells of before", -1,
                     "5,5,5,5,5\r\n5,5,5,5,5\r\n5,5,5,5,5\r\n5,5,5,5,5\r\n1e400,1\r\n", ReadOutcome::ReadError},
        RollbackCase{"adding, a number beyond double range", 1, "5,5\r\n1e400,1\r\n", ReadOutcome::ReadError},
        RollbackCase{"adding, no complete line", 1, "5,5", ReadOutcome::Normal}),
    [](const auto& row) { return describedRowName(row.param.name); });

}  // namespace
}  // namespace kelvaro
