// The recent files' list: order, length, repeats, and the round trip of path bytes through the
// settings file in sections of their own.
#include "config/recent_files.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// Builds "/d/f1.csv" up to "/d/f<count>.csv", oldest last when used as a recent list.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) paths.push_back("/d/f" + std::to_string(i) + ".csv");
    return paths;
}

struct RememberCase {
    const char* name;
    std::vector<std::string> recent;
    std::string path;
    std::vector<std::string> expected;
};

class RecentFilesRemember : public ::testing::TestWithParam<RememberCase> {};

// rememberRecentFile returns a new list rather than changing its input.
TEST_P(RecentFilesRemember, PutsThePathOnTop) {
    const RememberCase& c = GetParam();
    EXPECT_EQ(rememberRecentFile(c.recent, c.path), c.expected);
}

// The newest path comes first. A repeat moves to the top without a duplicate, and the list keeps
// eight at most, so the oldest falls off. Paths compare as raw bytes, so the same name in two
// encodings counts twice, and an empty path leaves the list as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFilesRemember,
    ::testing::Values(RememberCase{"first", {}, "/a.csv", {"/a.csv"}},
                      RememberCase{"newest_first", {"/a.csv", "/b.kgr"}, "/c.csv", {"/c.csv", "/a.csv", "/b.kgr"}},
                      RememberCase{"repeat_moves_to_top", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
                      RememberCase{"top_again_stays", {"/a", "/b"}, "/a", {"/a", "/b"}},
                      RememberCase{"eight_at_most",
                                   numbered(8),
                                   "/new",
                                   {"/new", "/d/f1.csv", "/d/f2.csv", "/d/f3.csv", "/d/f4.csv", "/d/f5.csv",
                                    "/d/f6.csv", "/d/f7.csv"}},
                      RememberCase{"repeat_of_the_eighth_keeps_seven_others",
                                   numbered(8),
                                   "/d/f8.csv",
                                   {"/d/f8.csv", "/d/f1.csv", "/d/f2.csv", "/d/f3.csv", "/d/f4.csv", "/d/f5.csv",
                                    "/d/f6.csv", "/d/f7.csv"}},
                      RememberCase{"bytes_compare_exactly",
                                   {"/d/\x83\x66.csv"},
                                   "/d/\xE3\x83\x87.csv",
                                   {"/d/\xE3\x83\x87.csv", "/d/\x83\x66.csv"}},
                      RememberCase{"empty_path_changes_nothing", {"/a"}, "", {"/a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentFilesForget, TakesOnlyThatPath) {
    // Only an exact match is removed; an absent path leaves the list unchanged.
    EXPECT_EQ(forgetRecentFile({"/a", "/b", "/c"}, "/b"), (std::vector<std::string>{"/a", "/c"}));
    EXPECT_EQ(forgetRecentFile({"/a"}, "/x"), (std::vector<std::string>{"/a"}));
}

// Each test gets a scratch settings file named kelvaro.ini, reached through path_.
class RecentFilesFile : public ScratchFileTest {
protected:
    RecentFilesFile() : ScratchFileTest("kelvaro.ini") {}
};

TEST_F(RecentFilesFile, PathsComeBackByteForByte) {
    // Covers bytes that are not text in any code page, names CP932 cannot encode, a percent sign
    // and a space, and a path longer than a text value may be. Each must read back byte for byte.
    const std::vector<std::string> paths = {
        "/home/u/データ/グラフ.kgr",
        "/home/u/\x83\x66\x81\x5B\x83\x5E/a.csv",  // Shift_JIS bytes
        "/home/u/\xFF\xFE/b.csv",                  // no text in any code page
        "/home/u/café-데이터/c.csv",               // not in CP932
        "/home/u/50% off/d e.csv",
        "/" + std::string(300, 'x') + "/long.csv",  // longer than a text value may be
    };
    const SettingsFile file(path_);
    ASSERT_TRUE(writeRecentFiles(file, paths));
    EXPECT_EQ(readRecentFiles(SettingsFile(path_)), paths);
    // The readable section says what CP932 can say of the first.
    EXPECT_EQ(file.readSettingText(kRecentFilesSection, "File1", ""), "/home/u/データ/グラフ.kgr");
}

// The second, shorter write must clear the old File2..File8 entries, and the AutoFill key in
// [Main] must survive both writes.
TEST_F(RecentFilesFile, ShorterListEmptiesTheRestAndOtherSectionsStay) {
    writeFile("[Main]\r\nAutoFill=1\r\n");
    const SettingsFile file(path_);
    ASSERT_TRUE(writeRecentFiles(file, numbered(8)));
    ASSERT_TRUE(writeRecentFiles(file, {"/only.csv"}));
    EXPECT_EQ(readRecentFiles(file), (std::vector<std::string>{"/only.csv"}));
    EXPECT_EQ(file.readSettingInt(kMainSection, kAutoFillKey, 0), 1);
}

TEST_F(RecentFilesFile, HandEditedTextWithoutBytesIsRead) {
    // Hand-edited entries are read as text: the empty File2 is skipped, the repeat in File4 is
    // dropped, and the Shift_JIS bytes in File3 come back converted. A settings file that does not
    // exist gives an empty list.
    writeFile("[RecentFiles]\r\nFile1=/a.csv\r\nFile2=\r\nFile3=/\x83\x66.csv\r\nFile4=/a.csv\r\n");
    EXPECT_EQ(readRecentFiles(SettingsFile(path_)), (std::vector<std::string>{"/a.csv", "/デ.csv"}));
    EXPECT_TRUE(readRecentFiles(SettingsFile(folder_.file("none.ini"))).empty());
}

}  // namespace
}  // namespace kelvaro
