// The configuration folder: which folder is chosen, and what the first start puts there.
#include "config/config_folder.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "private_tmpfs.h"
#include "scratch_folder.h"

namespace kelvaro {
namespace {

// Inputs to chooseConfigFolder (whether the program is installed, whether its folder is writable,
// and the XDG config and home values, in that order) with the folder and per-user flag it must
// return.
struct ChoiceCase {
    const char* name;
    bool installed;
    bool writable;
    ConfigEnvironment environment;
    const char* folder;
    bool perUser;
};

class ConfigFolderChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ConfigFolderChoiceTest, PicksTheFolder) {
    const ChoiceCase& c = GetParam();
    // The program's folder is fixed, so a row that stays beside the program expects
    // "/opt/kelvaro/bin" back.
    ConfigFolder got = chooseConfigFolder("/opt/kelvaro/bin", c.installed, c.writable, c.environment);
    EXPECT_EQ(got.path, c.folder);
    EXPECT_EQ(got.perUser, c.perUser);
}

// The rows give the rules: a portable program with a writable folder keeps its settings beside
// itself. Otherwise an absolute XDG folder gets "/kelvaro" appended, or else home gets
// "/.config/kelvaro". A relative XDG or home value counts as unset, and with no usable home the
// choice falls back beside the program and is not per-user.
const ChoiceCase kChoiceCases[] = {
    {"PortableWritable", false, true, {"/x/cfg", "/home/u"}, "/opt/kelvaro/bin", false},
    {"InstalledUsesXdg", true, true, {"/x/cfg", "/home/u"}, "/x/cfg/kelvaro", true},
    {"InstalledWithoutXdgUsesHome", true, false, {"", "/home/u"}, "/home/u/.config/kelvaro", true},
    {"RelativeXdgIgnored", true, false, {"cfg", "/home/u"}, "/home/u/.config/kelvaro", true},
    {"ReadOnlyPortableUsesHome", false, false, {"", "/home/u"}, "/home/u/.config/kelvaro", true},
    {"NoHomeStaysBesideTheProgram", true, false, {"", ""}, "/opt/kelvaro/bin", false},
    {"RelativeHomeStaysBesideTheProgram", true, false, {"", "u"}, "/opt/kelvaro/bin", false},
};

INSTANTIATE_TEST_SUITE_P(Choices, ConfigFolderChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

// The last "bin" component is replaced by "share/kelvaro", and a trailing slash on the program's
// folder gives the same result.
TEST(ConfigFolderTest, InstalledDataFolderIsBesideTheProgramsFolder) {
    EXPECT_EQ(installedDataFolder("/usr/bin"), "/usr/share/kelvaro");
    EXPECT_EQ(installedDataFolder("/tmp/prefix/bin/"), "/tmp/prefix/share/kelvaro");
}

// The two program folders differ only in whether a "share/kelvaro" folder sits beside them. That
// alone decides between the installed, per-user choice and the portable one, and also which data
// folder programDataFolder returns.
TEST(ConfigFolderTest, LocatesTheFilesOfInstalledAndPortablePrograms) {
    ScratchFolder scratch;
    const ConfigEnvironment environment{"", scratch.file("home")};
    std::filesystem::create_directories(scratch.path() / "prefix" / "bin");
    std::filesystem::create_directories(scratch.path() / "prefix" / "share" / "kelvaro");
    std::filesystem::create_directories(scratch.path() / "portable");

    // The environment has no XDG value, so the installed program falls back to the home folder.
    // The expected path is computed even though "home/.config" does not exist yet.
    ConfigFolder installed = locateConfigFolder(scratch.file("prefix/bin"), environment);
    EXPECT_TRUE(installed.perUser);
    EXPECT_EQ(installed.path, scratch.file("home/.config/kelvaro"));
    ConfigFolder portable = locateConfigFolder(scratch.file("portable"), environment);
    EXPECT_FALSE(portable.perUser);
    EXPECT_EQ(portable.path, scratch.file("portable"));
    EXPECT_EQ(programDataFolder(scratch.file("prefix/bin")), scratch.file("prefix/share/kelvaro"));
    EXPECT_EQ(programDataFolder(scratch.file("portable")), scratch.file("portable"));
}

// The constructor body runs after the members are initialized, and scratch_ is declared first, so
// scratch_.file can be used in the member initializers. folder_ and its parents do not exist until
// prepareUserConfigFolder creates them.
class PrepareUserConfigTest : public ::testing::Test {
protected:
    PrepareUserConfigTest() { ScratchFolder::write(defaultCatalogue_, kCatalogue); }

    // The CRLF line end is kept so the copy can be compared byte for byte with this text.
    static constexpr const char* kCatalogue = "\"A4 sheet\",210,297,0,15,20,10,17.5,17,25\r\n";
    ScratchFolder scratch_;
    std::string defaultCatalogue_ = scratch_.file("GraphPaper.default");
    std::string folder_ = scratch_.file("home/.config/kelvaro");
};

TEST_F(PrepareUserConfigTest, FirstStartCreatesThePrivateFolderWithBothFiles) {
    ASSERT_TRUE(prepareUserConfigFolder(folder_, "kelvaro.ini", defaultCatalogue_));
    // The mode's permission bits are masked so that only the owner-only 0700 is compared, not the
    // file-type bits.
    struct stat info {};
    ASSERT_EQ(::stat(folder_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ScratchFolder::read(folder_ + "/GraphPaper.dat"), kCatalogue);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ + "/kelvaro.ini"));
    EXPECT_EQ(std::filesystem::file_size(folder_ + "/kelvaro.ini"), 0u);
}

TEST_F(PrepareUserConfigTest, LaterStartsTouchNothing) {
    // The second call sees an edited settings file and an emptied catalogue. Both survive, so only
    // whether a file exists decides whether it is written, not what it holds.
    ASSERT_TRUE(prepareUserConfigFolder(folder_, "kelvaro.ini", defaultCatalogue_));
    ScratchFolder::write(folder_ + "/kelvaro.ini", "[Main]\r\nAutoFill=2\r\n");
    ScratchFolder::write(folder_ + "/GraphPaper.dat", "");
    ASSERT_TRUE(prepareUserConfigFolder(folder_, "kelvaro.ini", defaultCatalogue_));
    EXPECT_EQ(ScratchFolder::read(folder_ + "/kelvaro.ini"), "[Main]\r\nAutoFill=2\r\n");
    EXPECT_EQ(ScratchFolder::read(folder_ + "/GraphPaper.dat"), "");
}

// A missing catalogue comes back from the default whatever else is there; the settings stay.
TEST_F(PrepareUserConfigTest, MissingCatalogueIsCopiedAgain) {
    ASSERT_TRUE(prepareUserConfigFolder(folder_, "kelvaro.ini", defaultCatalogue_));
    ScratchFolder::write(folder_ + "/kelvaro.ini", "[Main]\r\nAutoFill=2\r\n");
    // Only the catalogue is removed, so the next call must copy it again while leaving the
    // settings edited above untouched.
    std::filesystem::remove(folder_ + "/GraphPaper.dat");
    ASSERT_TRUE(prepareUserConfigFolder(folder_, "kelvaro.ini", defaultCatalogue_));
    EXPECT_EQ(ScratchFolder::read(folder_ + "/GraphPaper.dat"), kCatalogue);
    EXPECT_EQ(ScratchFolder::read(folder_ + "/kelvaro.ini"), "[Main]\r\nAutoFill=2\r\n");
}

// A first start on a full disk gets only the empty settings file; the next start with room copies
// the catalogue. In a child with its own mount namespace and a small tmpfs.
TEST_F(PrepareUserConfigTest, FirstStartOnAFullDiskGetsTheCatalogueLater) {
    const std::string mountPoint = scratch_.file("small");
    std::filesystem::create_directory(mountPoint);
    // The default catalogue grows to 32 KiB, twice the 16 KiB tmpfs, so its copy cannot fit while
    // the empty settings file can.
    ScratchFolder::write(defaultCatalogue_, std::string(32 * 1024, 'x'));
    // The lambda runs in a child process, and its return value comes back as status: 0 if both
    // starts behaved, 1 or 2 for the step that did not, or kNoPrivateMount.
    const int status = runInSmallTmpfs(mountPoint, "size=16k", [&] {
        const std::string folder = mountPoint + "/kelvaro";
        const bool first = prepareUserConfigFolder(folder, "kelvaro.ini", defaultCatalogue_) &&
                           std::filesystem::exists(folder + "/kelvaro.ini") &&
                           !std::filesystem::exists(folder + "/GraphPaper.dat");
        // Remounting at 1 MiB makes room for the copy. If the remount itself fails, the child
        // reports kNoPrivateMount, so the test is skipped rather than failed.
        if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT, "size=1m") != 0) return kNoPrivateMount;
        const bool later = prepareUserConfigFolder(folder, "kelvaro.ini", defaultCatalogue_) &&
                           ScratchFolder::read(folder + "/GraphPaper.dat") == std::string(32 * 1024, 'x');
        // The first start must have succeeded while lacking only the catalogue; the later start
        // must have copied it in full.
        return first ? (later ? 0 : 2) : 1;
    });
    if (status == kNoPrivateMount) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0) << "1: the first start, 2: the later start";
}

TEST_F(PrepareUserConfigTest, MissingDefaultCatalogueGivesOnlyTheSettingsFile) {
    // A default catalogue that does not exist is not a failure: the call still returns true and
    // creates the settings file alone.
    ASSERT_TRUE(prepareUserConfigFolder(folder_, "kelvaro.ini", scratch_.file("none.dat")));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/GraphPaper.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/kelvaro.ini"));
}

TEST_F(PrepareUserConfigTest, FolderThatCannotBeMadeFails) {
    // A plain file where the "home" folder should be blocks creating the configuration folder, so
    // the call must return false.
    ScratchFolder::write(scratch_.file("home"), "a file where the folder should be");
    EXPECT_FALSE(prepareUserConfigFolder(folder_, "kelvaro.ini", defaultCatalogue_));
}

}  // namespace
}  // namespace kelvaro
