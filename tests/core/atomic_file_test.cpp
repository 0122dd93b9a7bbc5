// The one file writer: what it replaces, what it streams into, and what a failure leaves behind.
#include "document/atomic_file.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "private_tmpfs.h"
#include "scratch_folder.h"

namespace kelvaro {
namespace {

// The new bytes are shorter than the old ones, so a write in place that did not truncate would
// leave the old tail and fail the comparisons.
const std::string kNew = "new bytes\r\n";
const std::string kOld = "the old contents, longer than the new\r\n";

class AtomicFileTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return folder_.file(name); }
    // lstat looks at the link itself, so this tells whether a link is still a link after the
    // write.
    bool isLink(const std::string& path) const {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    // Names in the folder, so that a left temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            list.push_back(entry.path().filename().string());
        std::sort(list.begin(), list.end());
        return list;
    }
    // A private character device node (major, minor) in the scratch folder; false when we may not.
    bool makeDevice(const std::string& path, unsigned major, unsigned minor) const {
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
    }

    ScratchFolder folder_;
};

// Where the bytes must land for each way of naming a regular file.
struct RegularCase {
    const char* name;
    // The lambda builds the files and links for the case inside the scratch folder.
    std::function<std::string(const ScratchFolder&)> arrange;  // returns the path to write
    // This path is relative to the scratch folder and may name a file that does not exist until
    // the write.
    const char* landsIn;                                       // file whose bytes must be kNew
    const char* link;                                          // must still be a link, or ""
};

class RegularTargets : public AtomicFileTest, public ::testing::WithParamInterface<RegularCase> {};

TEST_P(RegularTargets, BytesLandInTheFileAndLinksStay) {
    const RegularCase& c = GetParam();
    const std::string path = c.arrange(folder_);
    FileWriteResult result = writeWholeFile(path, kNew);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ScratchFolder::read(file(c.landsIn)), kNew);
    if (*c.link) {
        EXPECT_TRUE(isLink(file(c.link))) << c.link << " was replaced";
    }
    // Any name starting with '.' is treated as a temporary file the writer failed to remove.
    for (const std::string& n : names()) EXPECT_NE(n[0], '.') << "temporary file " << n << " left";
}

// ChainOfLinks mixes an absolute link and a relative one. In DanglingLink the folder exists but
// the file does not, so the write must create the link's target rather than replace the link.
const RegularCase kRegularCases[] = {
    {"NewFile", [](const ScratchFolder& f) { return f.file("new.csv"); }, "new.csv", ""},
    {"ExistingFile",
     [](const ScratchFolder& f) {
         ScratchFolder::write(f.file("old.csv"), kOld);
         return f.file("old.csv");
     },
     "old.csv", ""},
    {"LinkToFile",
     [](const ScratchFolder& f) {
         ScratchFolder::write(f.file("target.png"), kOld);
         ::symlink("target.png", f.file("link.png").c_str());
         return f.file("link.png");
     },
     "target.png", "link.png"},
    {"ChainOfLinks",
     [](const ScratchFolder& f) {
         ScratchFolder::write(f.file("target.svg"), kOld);
         ::symlink(f.file("target.svg").c_str(), f.file("second.svg").c_str());
         ::symlink("second.svg", f.file("first.svg").c_str());
         return f.file("first.svg");
     },
     "target.svg", "first.svg"},
    {"DanglingLink",
     [](const ScratchFolder& f) {
         std::filesystem::create_directory(f.path() / "sub");
         ::symlink("sub/later.pdf", f.file("link.pdf").c_str());
         return f.file("link.pdf");
     },
     "sub/later.pdf", "link.pdf"},
};
INSTANTIATE_TEST_SUITE_P(, RegularTargets, ::testing::ValuesIn(kRegularCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The 07777 mask keeps the special bits as well as rwx, so a replaced file must keep all of them.
TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissionBits) {
    ScratchFolder::write(file("old.csv"), kOld);
    ::chmod(file("old.csv").c_str(), 0640);
    ASSERT_TRUE(writeWholeFile(file("old.csv"), kNew).ok);
    struct stat st {};
    ASSERT_EQ(::stat(file("old.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A folder, a path under a missing folder and an empty path must each fail. The folder's contents
// must stay untouched, and no temporary file may be left beside it.
TEST_F(AtomicFileTest, RefusesFoldersAndMissingFolders) {
    std::filesystem::create_directory(folder_.path() / "folder");
    ScratchFolder::write(file("folder/inside"), kOld);
    FileWriteResult folder = writeWholeFile(file("folder"), kNew);
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.error.empty());
    EXPECT_FALSE(writeWholeFile(file("missing/out.csv"), kNew).ok);
    EXPECT_FALSE(writeWholeFile("", kNew).ok);
    EXPECT_EQ(ScratchFolder::read(file("folder/inside")), kOld);
    EXPECT_EQ(names(), std::vector<std::string>{"folder"});
}

// A device reached directly or through a link is written into and stays the device it was.
TEST_F(AtomicFileTest, DevicesAreWrittenAsStreams) {
    // The write goes once to the device itself and once through a link to it. Afterwards the node
    // must still be a character device, the link must still be a link, and no other name may
    // appear.
    if (!makeDevice(file("null"), 1, 3)) GTEST_SKIP() << "mknod needs root";
    ::symlink("null", file("out.csv").c_str());
    for (const std::string& path : {file("null"), file("out.csv")}) {
        FileWriteResult result = writeWholeFile(path, kNew);
        EXPECT_TRUE(result.ok) << path << ": " << result.error;
    }
    struct stat st {};
    ASSERT_EQ(::stat(file("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(isLink(file("out.csv")));
    EXPECT_EQ(names(), (std::vector<std::string>{"null", "out.csv"}));
}

TEST_F(AtomicFileTest, FullDeviceIsAReportedFailure) {
    if (!makeDevice(file("full"), 1, 7)) GTEST_SKIP() << "mknod needs root";
    FileWriteResult result = writeWholeFile(file("full"), kNew);
    EXPECT_FALSE(result.ok);
    // The error text must be exactly the generic category's message for ENOSPC.
    EXPECT_EQ(result.error, std::generic_category().message(ENOSPC));
}

TEST_F(AtomicFileTest, FifoBehindALinkGetsTheBytes) {
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    ::symlink("pipe", file("out.csv").c_str());
    std::string received;
    // The reader thread opens the fifo while the writer opens it. Without a reader, opening the
    // fifo for writing would block, so the join comes after the write.
    std::thread reader([&] { received = ScratchFolder::read(file("pipe")); });
    FileWriteResult result = writeWholeFile(file("out.csv"), kNew);
    reader.join();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(received, kNew);
    EXPECT_TRUE(isLink(file("out.csv")));
}

// A file system that fills up: run in a child with its own mount namespace and a 16 KB tmpfs.
TEST_F(AtomicFileTest, FullFileSystemKeepsTheOldFile) {
    const std::string mountPoint = file("small");
    std::filesystem::create_directory(mountPoint);
    // The lambda runs in a child whose tmpfs holds 16 KB. It writes 64 KB, so the write must fail.
    // The child returns 0 only if the old contents survive and the mount holds just the one file.
    const int status = runInSmallTmpfs(mountPoint, "size=16k", [&] {
        const std::string target = mountPoint + "/out.bmp";
        ScratchFolder::write(target, kOld);
        FileWriteResult result = writeWholeFile(target, std::string(64 * 1024, 'x'));
        bool intact = !result.ok && ScratchFolder::read(target) == kOld;
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(mountPoint)) ++entries;
        return intact && entries == 1 ? 0 : 1;
    });
    // kNoPrivateMount means the child could not get its own mount namespace, so the test is
    // skipped instead of failing.
    if (status == kNoPrivateMount) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0) << "the old file changed or a temporary file stayed";
}

// A second name of the file still names the new content: the file is written in place.
TEST_F(AtomicFileTest, HardLinkedFileKeepsItsLink) {
    ScratchFolder::write(file("data.csv"), kOld);
    ASSERT_EQ(::link(file("data.csv").c_str(), file("second.csv").c_str()), 0);
    FileWriteResult result = writeWholeFile(file("data.csv"), kNew);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ScratchFolder::read(file("second.csv")), kNew);
    struct stat st {};
    ASSERT_EQ(::stat(file("data.csv").c_str(), &st), 0);
    // A link count of 2 after the write, together with second.csv showing the new bytes, means the
    // file was written in place. A new file renamed over data.csv would have left second.csv with
    // the old bytes.
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(names(), (std::vector<std::string>{"data.csv", "second.csv"}));
    // A producer that fails leaves the linked file as it was.
    ScratchFolder::write(file("data.csv"), kOld);
    // The producer writes "half" and then returns false. The test requires that neither name shows
    // that half.
    result = writeFileInPieces(file("data.csv"), [](const FilePieceWriter& write) { return write("half") && false; });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ScratchFolder::read(file("second.csv")), kOld);
}

// The signals that end a program during a write: the old file stays and the temporary file goes,
// and the program ends as the signal ends it.
class EndingSignals : public AtomicFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignals, LeaveTheOldFileAndNoTemporaryFile) {
    const int sig = GetParam();
    const std::string target = file("out.svg");
    ScratchFolder::write(target, kOld);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Default handling is restored, so the raised signal ends the child instead of being
        // caught by anything inherited from the test runner.
        std::signal(sig, SIG_DFL);
        const std::string piece(1 << 20, 'x');
        writeFileInPieces(target, [&](const FilePieceWriter& write) {
            for (int i = 0; i < 8; ++i) {
                if (!write(piece)) return false;
                // The signal is raised after the fifth 1 MiB piece, so the write is cut off
                // partway.
                if (i == 4) ::raise(sig);
            }
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child reached _exit(0), the signal did not end it and the checks below would mean
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished instead of ending";
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(ScratchFolder::read(target), kOld);
    EXPECT_EQ(names(), std::vector<std::string>{"out.svg"});
}

// The signals' short names become the test names.
INSTANTIATE_TEST_SUITE_P(, EndingSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& row) { return std::string(sigabbrev_np(row.param)); });

// A file in a folder deeper than PATH_MAX, reached by relative names, is written and replaced.
TEST_F(AtomicFileTest, FolderDeeperThanPathMaxIsWrittenAgain) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chdir(folder_.path().c_str()) != 0) ::_exit(2);
        const std::string level(200, 'd');
        // Two levels more than PATH_MAX / 200 make the full path longer than PATH_MAX. For
        // example, PATH_MAX 4096 gives 22 levels of 201 characters, 4422 in all.
        const int depth = PATH_MAX / 200 + 2;
        for (int i = 0; i < depth; ++i)
            if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0) ::_exit(2);
        // The first write creates the file and the second replaces it, so both paths are tried at
        // this depth.
        const bool first = writeWholeFile("out.csv", kOld).ok;
        const FileWriteResult second = writeWholeFile("out.csv", kNew);
        const bool ok = first && second.ok && readWholeFile("out.csv") == kNew;
        // Removed here: the whole path is too long for the scratch folder's own removal.
        ::unlink("out.csv");
        for (int i = 0; i < depth; ++i)
            if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0) ::_exit(3);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 1 comes from the writes, 2 from building the folders and 3 from removing them.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the second write failed, 2 or 3: the folders";
}

// A symbolic link and a hard link both count as the same file. A separate file with equal contents
// does not, and neither does a missing path.
TEST_F(AtomicFileTest, SameFileFollowsLinks) {
    ScratchFolder::write(file("data.csv"), kOld);
    ScratchFolder::write(file("other.csv"), kOld);
    ::symlink("data.csv", file("link.csv").c_str());
    ASSERT_EQ(::link(file("data.csv").c_str(), file("hard.csv").c_str()), 0);
    EXPECT_TRUE(sameFile(file("data.csv"), file("link.csv")));
    EXPECT_TRUE(sameFile(file("data.csv"), file("hard.csv")));
    EXPECT_FALSE(sameFile(file("data.csv"), file("other.csv")));
    EXPECT_FALSE(sameFile(file("data.csv"), file("missing.csv")));
}

TEST_F(AtomicFileTest, ReadingRefusesWhatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_.path() / "folder");
    ScratchFolder::write(file("big"), std::string(100, 'x'));
    EXPECT_FALSE(readWholeFile(file("pipe")));  // no writer: must not block
    EXPECT_FALSE(readWholeFile(file("folder")));
    EXPECT_FALSE(readWholeFile(file("missing")));
    // The second argument is a size limit. A 100-byte file is refused under a limit of 99 and read
    // whole under a limit of 100.
    EXPECT_FALSE(readWholeFile(file("big"), 99));
    EXPECT_EQ(readWholeFile(file("big"), 100), std::string(100, 'x'));
}

}  // namespace
}  // namespace kelvaro
