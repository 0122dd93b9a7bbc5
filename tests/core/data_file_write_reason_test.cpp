// A failed save of the data file says why: the system's words for the command line, a sentence of
// the window's, and nothing changes in the document.
#include "document/data_file_writer.h"
#include "document/file_write_reason.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <functional>
#include <system_error>

#include "document/data_file_reader.h"
#include "scratch_folder.h"
#include "row_name.h"

namespace kelvaro {
namespace {

struct ReasonCase {
    const char* name;
    std::function<std::string(const ScratchFolder&)> arrange;  // returns the path to save to; "" skips
    int errorNumber;
    const char* reason;
};

class DataFileWriteReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(DataFileWriteReason, FailureSaysWhy) {
    ScratchFolder folder;
    const std::string path = GetParam().arrange(folder);
    if (path.empty()) GTEST_SKIP() << "mknod needs root";
    Document d;
    readDataBytes(d, "1,2\r\n");
    d.state.modified = true;
    const FileWriteResult written = writeDataFile(d, path);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.errorNumber, GetParam().errorNumber);
    EXPECT_EQ(written.error, std::generic_category().message(GetParam().errorNumber));
    EXPECT_EQ(fileWriteReason(written), GetParam().reason);
    EXPECT_TRUE(d.state.modified);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileWriteReason,
                         ::testing::Values(ReasonCase{"a full disk",
                                                      [](const ScratchFolder& f) {
                                                          const std::string full = f.file("full.csv");
                                                          return ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) ==
                                                                         0
                                                                     ? full
                                                                     : std::string();
                                                      },
                                                      ENOSPC, "ディスクの空き容量が足りません。"},
                                           ReasonCase{"a folder of the name",
                                                      [](const ScratchFolder& f) {
                                                          ::mkdir(f.file("a.csv").c_str(), 0755);
                                                          return f.file("a.csv");
                                                      },
                                                      EISDIR, "同じ名前のフォルダがあります。"},
                                           ReasonCase{"no such folder",
                                                      [](const ScratchFolder& f) { return f.file("missing/a.csv"); },
                                                      ENOENT, "保存先のフォルダが見つかりません。"},
                                           ReasonCase{"a file where a folder should be",
                                                      [](const ScratchFolder& f) {
                                                          ScratchFolder::write(f.file("plain"), "x");
                                                          return f.file("plain/a.csv");
                                                      },
                                                      ENOTDIR, "保存先のフォルダが見つかりません。"}),
                         [](const auto& row) { return describedRowName(row.param.name); });

TEST(FileWriteReason, NoneForSuccessAndTheSystemsWordsOtherwise) {
    EXPECT_EQ(fileWriteReason(FileWriteResult{true, {}, 0}), "");
    EXPECT_EQ(fileWriteReason(FileWriteResult{false, {}, 0}), "");
    EXPECT_EQ(fileWriteReason(FileWriteResult{false, "Too many open files", EMFILE}), "Too many open files");
    EXPECT_EQ(fileWriteReason(FileWriteResult{false, "Permission denied", EACCES}), "書き込む権限がありません。");
}

}  // namespace
}  // namespace kelvaro
