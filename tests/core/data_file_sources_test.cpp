// What the data file reader opens: regular files only, never blocking on a FIFO or reading a
// device or an endless file; spreadsheet and old Mac files read as their numbers.
#include "document/data_file_reader.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "scratch_folder.h"

namespace kelvaro {
namespace {

class DataFileSources : public ::testing::Test {
protected:
    // A document of one line, so that a refused read shows it unchanged.
    void SetUp() override { ASSERT_EQ(readDataBytes(document_, "7,8\r\n").outcome, ReadOutcome::Normal); }
    void expectUnchanged() const {
        EXPECT_EQ(document_.table.lastRow, 0);
        EXPECT_EQ(document_.table.at(1, 0).value, 8);
    }

    ScratchFolder folder_;
    Document document_;
};

TEST_F(DataFileSources, FifoWithoutWriterIsRefusedAtOnce) {
    const std::string fifo = folder_.file("data.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ReadResult r = readDataFile(document_, fifo);
    EXPECT_EQ(r.outcome, ReadOutcome::CannotOpen);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.errorDetail, "not a regular file");
    expectUnchanged();
}

TEST_F(DataFileSources, SocketAndDeviceAreRefused) {
    const std::string socketPath = folder_.file("s.csv");
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(readDataFile(document_, socketPath).outcome, ReadOutcome::CannotOpen);
    ::close(s);
    const std::string zero = folder_.file("zero.csv");
    if (::mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
        EXPECT_EQ(readDataFile(document_, zero).outcome, ReadOutcome::CannotOpen);
    }
    expectUnchanged();
}

// Past the byte budget without reaching the 3000th line: a read error, the document as it was.
TEST_F(DataFileSources, EndlessFileStopsAtTheBudget) {
    const std::string path = folder_.file("endless.csv");
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, (std::int64_t{64} << 20) + 1), 0);  // sparse: NUL bytes, no line end
    ::close(fd);
    ReadResult r = readDataFile(document_, path);
    EXPECT_EQ(r.outcome, ReadOutcome::ReadError);
    EXPECT_FALSE(r.errorDetail.empty());
    expectUnchanged();
}

struct FileCase {
    const char* name;
    std::string bytes;
};

class DataFileSourceBytes : public DataFileSources, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DataFileSourceBytes, ReadAsTheirNumbers) {
    const std::string path = folder_.file("data.csv");
    ScratchFolder::write(path, GetParam().bytes);
    ReadResult r = readDataFile(document_, path);
    ASSERT_EQ(r.outcome, ReadOutcome::Normal);
    EXPECT_EQ(document_.table.lastColumn, 1);
    ASSERT_EQ(document_.table.lastRow, 1);
    const double expected[2][2] = {{1, 2}, {3, 4}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(document_.table.at(column, row).state, CellState::Number) << column << "," << row;
            EXPECT_EQ(document_.table.at(column, row).value, expected[row][column]) << column << "," << row;
        }
}

const FileCase kFileCases[] = {
    {"SpreadsheetUtf8",
     "\xEF\xBB\xBF"
     "1,2\r\n3,4\r\n"},
    {"OldMac", "1,2\r3,4\r"},
    {"OldMacBlanks", " 1 2\r 3 4\r"},
    {"Unix", "1\t2\n3\t4\n"},
    {"Windows", "1,2\r\n3,4\r\n"},
};
INSTANTIATE_TEST_SUITE_P(, DataFileSourceBytes, ::testing::ValuesIn(kFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
