// The recovery files' folder and the search for a copy that an ended program left behind.
#include "config/recovery_files.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

namespace kelvaro {
namespace {

// One row of the table below: the two texts handed to userStateFolder, the folder it must return,
// and the name that ends the test's name.
struct StateFolderCase {
    const char* name;
    std::string xdgStateHome;
    std::string home;
    std::string expected;
};

class RecoveryStateFolder : public ::testing::TestWithParam<StateFolderCase> {};

TEST_P(RecoveryStateFolder, FollowsTheVariables) {
    const StateFolderCase& c = GetParam();
    EXPECT_EQ(userStateFolder(c.xdgStateHome, c.home), c.expected);
}

// An absolute first text gets "/kelvaro" added; an empty or relative one falls back to the second
// text plus "/.local/state/kelvaro"; with both empty the result is empty. The lambda names each
// instance after its row.
INSTANTIATE_TEST_SUITE_P(Cases, RecoveryStateFolder,
                         ::testing::Values(StateFolderCase{"xdg_state_home", "/s", "/h", "/s/kelvaro"},
                                           StateFolderCase{"home_when_unset", "", "/h", "/h/.local/state/kelvaro"},
                                           StateFolderCase{"relative_xdg_is_ignored", "rel", "/h",
                                                           "/h/.local/state/kelvaro"},
                                           StateFolderCase{"none", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pid that no process has now: a child that has ended and been reaped.
long endedPid() {
    // The child leaves at once through _exit, which skips atexit handlers and stdio flushing in
    // the copied process; waitpid then reaps it, since a zombie keeps holding its pid until it is
    // reaped.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(RecoveryFiles, OnlyAnEndedProgramsFileIsOffered) {
    ScratchFolder folder;
    const std::string dir = folder.path().string();
    const long own = ::getpid();
    EXPECT_EQ(orphanedRecoveryFile(dir, own), std::nullopt);
    // The parent process is alive, so its file must not be offered.
    ScratchFolder::write(recoveryFilePath(dir, ::getppid()), "running");  // a program still running
    // Names that do not fit the recovery pattern, one with a non-numeric id and one without the
    // prefix, are passed over.
    ScratchFolder::write(dir + "/recovery-12x.kelvaro", "not ours");
    ScratchFolder::write(dir + "/notes.kelvaro", "not ours");
    EXPECT_EQ(orphanedRecoveryFile(dir, own), std::nullopt);

    const std::string ended = recoveryFilePath(dir, endedPid());
    ScratchFolder::write(ended, "ended");
    EXPECT_EQ(orphanedRecoveryFile(dir, own), ended);
    // This process's own name counts as ended: a new start may have the killed one's pid.
    const std::string reused = recoveryFilePath(dir, own);
    ScratchFolder::write(reused, "reused");
    // With two candidates the newer one is expected, so the reused file is made five seconds
    // younger than the ended one.
    std::filesystem::last_write_time(reused, std::filesystem::last_write_time(ended) + std::chrono::seconds(5));
    EXPECT_EQ(orphanedRecoveryFile(dir, own), reused);
    // A folder that is not there gives nothing rather than an error.
    EXPECT_EQ(orphanedRecoveryFile(dir + "/missing", own), std::nullopt);
}

TEST(RecoveryFiles, FolderIsMadeWithItsParentsAndPrivate) {
    ScratchFolder folder;
    const std::string dir = folder.file("state/kelvaro");
    ASSERT_TRUE(makeRecoveryFolder(dir));
    // Asking a second time must also succeed: a folder that already exists counts as made.
    ASSERT_TRUE(makeRecoveryFolder(dir));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ScratchFolder::write(folder.file("plain"), "x");
    // A path whose parent is a plain file cannot be made.
    EXPECT_FALSE(makeRecoveryFolder(folder.file("plain/kelvaro")));
}

}  // namespace
}  // namespace kelvaro
