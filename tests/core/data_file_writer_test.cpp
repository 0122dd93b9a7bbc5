// The CSV writer: its text, the safe replacement of the file, the save-as name, and the round trip
// through the reader.
#include "document/data_file_writer.h"

#include "document/data_file_reader.h"

#include "scratch_folder.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

namespace kelvaro {
namespace {

void setNumber(DataTable& t, int column, int row, double v) { t.at(column, row) = Cell{CellState::Number, v}; }

TEST(DataFileWriterText, WritesCellsInTheCsvNotation) {
    DataTable t;
    setNumber(t, 0, 0, 1);
    setNumber(t, 1, 0, 2);
    setNumber(t, 0, 1, 3);
    t.at(1, 1) = Cell{CellState::Null, 0};
    setNumber(t, 0, 2, -0.25);
    setNumber(t, 1, 2, 1e-20);
    t.lastColumn = 1;
    t.lastRow = 2;
    EXPECT_EQ(buildCsvText(t), "1,2\r\n3,\r\n-.25,1E-20\r\n");
}

TEST(DataFileWriterText, EdgesOfTheTable) {
    DataTable t;
    t.lastRow = -1;
    EXPECT_EQ(buildCsvText(t), "") << "no row";
    t.lastRow = 0;
    t.lastColumn = 0;
    EXPECT_EQ(buildCsvText(t), "\r\n") << "one Empty cell";
    t.lastColumn = 2;
    setNumber(t, 2, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(buildCsvText(t), ",,\r\n") << "Empty cells and a NaN are empty fields";
    t.lastColumn = 500;
    t.lastRow = 32000;
    EXPECT_EQ(buildCsvText(t).size(), static_cast<std::size_t>(kTableRows) * (kTableColumns - 1 + 2))
        << "counts beyond the table are held to it";
}

struct SaveNameCase {
    const char* chosen;
    const char* written;
};

class DataFileWriterSaveName : public ::testing::TestWithParam<SaveNameCase> {};

TEST_P(DataFileWriterSaveName, AppendsCsvUnlessPresent) {
    EXPECT_EQ(csvSaveName(GetParam().chosen), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileWriterSaveName,
                         ::testing::Values(SaveNameCase{"data", "data.csv"}, SaveNameCase{"DATA.CSV", "DATA.CSV"},
                                           SaveNameCase{"name.txt", "name.txt.csv"}, SaveNameCase{"a.Csv", "a.Csv"},
                                           SaveNameCase{"csv", "csv.csv"}, SaveNameCase{".csv", ".csv"},
                                           SaveNameCase{"データ", "データ.csv"}),
                         [](const auto& row) { return textRowName(row.param.chosen); });

class DataFileWriterFiles : public ::testing::Test {
protected:
    static std::string contents(const std::string& path) { return ScratchFolder::read(path); }
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_.path())) ++n;
        return n;
    }
    ScratchFolder scratch_;
    const std::string dir_ = scratch_.path().string();
};

TEST_F(DataFileWriterFiles, ReplacesTheFileAndClearsModified) {
    Document d;
    readDataBytes(d, "1,2\r\n3,4\r\n");
    d.state.modified = true;
    d.state.listEdited = true;
    d.state.fileName = "keep.csv";
    const std::string path = dir_ + "/out.csv";
    std::ofstream(path) << "old contents that are longer than the new ones\r\n";
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(writeDataFile(d, path).ok);
    EXPECT_EQ(contents(path), "1,2\r\n3,4\r\n");
    EXPECT_FALSE(d.state.modified);
    EXPECT_TRUE(d.state.listEdited);
    EXPECT_EQ(d.state.fileName, "keep.csv");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(entries(), 1) << "no temporary file is left behind";
}

TEST_F(DataFileWriterFiles, FailedWriteKeepsWhatWasThere) {
    Document d;
    readDataBytes(d, "1,2\r\n");
    d.state.modified = true;
    const std::string folderTarget = dir_ + "/folder";
    ASSERT_EQ(mkdir(folderTarget.c_str(), 0755), 0);
    std::ofstream(folderTarget + "/inside.csv") << "x";
    EXPECT_FALSE(writeDataFile(d, folderTarget).ok);
    EXPECT_EQ(contents(folderTarget + "/inside.csv"), "x");
    EXPECT_FALSE(writeDataFile(d, dir_ + "/missing/out.csv").ok);
    EXPECT_TRUE(d.state.modified);
    EXPECT_EQ(entries(), 1) << "no temporary file is left behind";
}

TEST_F(DataFileWriterFiles, WritesThroughASymbolicLink) {
    Document d;
    readDataBytes(d, "5\r\n");
    const std::string target = dir_ + "/target.csv";
    const std::string link = dir_ + "/link.csv";
    std::ofstream(target) << "old";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(writeDataFile(d, link).ok);
    EXPECT_EQ(contents(target), "5\r\n");
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(DataFileWriterFiles, RoundTripKeepsTheTable) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    Document d;
    d.table.lastColumn = 99;
    d.table.lastRow = 2999;
    for (int column = 0; column <= 99; ++column)
        for (int row = 0; row <= 2999; ++row) {
            if (random() % 17 == 0) d.table.at(column, row) = Cell{CellState::Null, 0};
            else setNumber(d.table, column, row, mantissa(random) * std::pow(10.0, exponent(random)));
        }
    setNumber(d.table, 0, 0, std::numeric_limits<double>::max());
    setNumber(d.table, 1, 0, std::numeric_limits<double>::denorm_min());
    setNumber(d.table, 2, 0, -0.0);
    d.table.at(0, 1) = Cell{CellState::Null, 0};   // a Null field before the first separator
    d.table.at(99, 2) = Cell{CellState::Null, 0};  // and before CR LF
    const std::string path = dir_ + "/round.csv";
    ASSERT_TRUE(writeDataFile(d, path).ok);

    Document back;
    ReadResult r = readDataFile(back, path);
    EXPECT_EQ(r.outcome, ReadOutcome::TooManyRows) << "3000 lines reach the row limit";
    EXPECT_EQ(back.table.lastColumn, 99);
    EXPECT_EQ(back.table.lastRow, 2999);
    int mismatches = 0;
    for (int column = 0; column <= 99; ++column)
        for (int row = 0; row <= 2999; ++row) {
            const Cell& a = d.table.at(column, row);
            const Cell& b = back.table.at(column, row);
            bool same = a.state == b.state &&
                        (a.state != CellState::Number || std::fabs(a.value - b.value) <= std::fabs(a.value) * 1e-14);
            if (!same && ++mismatches < 5)
                ADD_FAILURE() << "cell (" << column << ", " << row << ") " << a.value << " read back as " << b.value;
        }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kelvaro
