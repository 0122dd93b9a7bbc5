// Reading and safe writing of whole files with POSIX calls, so that fsync, the permission bits and
// the kind of the target are under our control.
#include "document/atomic_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

namespace kelvaro {
namespace {

std::string errorText(int error) { return std::generic_category().message(error); }

FileWriteResult failure(int error) { return FileWriteResult{false, errorText(error), error}; }

// The signals that end a program at the user's word; a temporary file must not outlive them.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// 0 when every byte went out, else the errno of the failed write.
int writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The name a new file should take for `path`: the end of its chain of links, where the last link
// may point at a name that does not exist yet. Textual, so that it works for dangling links and
// for folders deeper than PATH_MAX (reached through a relative path).
std::optional<std::string> linkChainEnd(const std::string& path, int& error) {
    std::filesystem::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT) return p.string();
            error = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return p.string();
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) {
            error = ec.value();
            return std::nullopt;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    error = ELOOP;
    return std::nullopt;
}

// Runs the producer with a writer of its pieces to fd; the error of the first failed write, or EIO
// when the producer gave up by itself.
int writePieces(int fd, const FileProducer& produce) {
    int error = 0;
    const bool produced = produce([&](std::string_view piece) {
        if (!error) error = writeAll(fd, piece);
        return error == 0;
    });
    if (!error && !produced) error = EIO;
    return error;
}

FileWriteResult writeStream(int fd, const FileProducer& produce) {
    if (int error = writePieces(fd, produce)) return failure(error);
    return FileWriteResult{true, {}, 0};
}

FileWriteResult writeToDevice(const std::string& path, const FileProducer& produce) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    FileWriteResult result = writeStream(fd, produce);
    if (::close(fd) != 0 && result.ok) result = failure(errno);
    return result;
}

// A file descriptor closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that the close's error can be reported; the errno, or 0.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// SIGINT, SIGTERM and SIGHUP held back while a file is in a state that must not be seen: a
// temporary file not yet known to the signal handler, or a file being copied over in place.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : kCleanupSignals) sigaddset(&held, sig);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_{};
};

// The temporary file of the replacement under way, which the handler of an ending signal removes
// before the signal takes its course. One at a time: a second writer meanwhile goes unguarded.
struct PendingTemporary {
    int folderFd = -1;
    char name[NAME_MAX + 1] = {};
    struct sigaction previous[std::size(kCleanupSignals)] = {};
    bool installed[std::size(kCleanupSignals)] = {};
};
PendingTemporary pending;
volatile sig_atomic_t pendingArmed = 0;
std::atomic<bool> pendingTaken{false};

extern "C" void removePendingTemporary(int sig) {
    const int savedErrno = errno;
    if (pendingArmed) ::unlinkat(pending.folderFd, pending.name, 0);
    pendingArmed = 0;
    // Back to what the signal did before, and again: the default ends the program with the
    // conventional status once this handler returns.
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
        if (kCleanupSignals[i] == sig && pending.installed[i]) {
            ::sigaction(sig, &pending.previous[i], nullptr);
            pending.installed[i] = false;
        }
    }
    ::raise(sig);
    errno = savedErrno;
}

// Registers a temporary file with the handler for as long as it lives; the signals are held
// while this is made and undone.
class TemporaryGuard {
public:
    TemporaryGuard(int folderFd, const std::string& name) {
        if (name.size() > NAME_MAX || pendingTaken.exchange(true)) return;
        owner_ = true;
        pending.folderFd = folderFd;
        std::memcpy(pending.name, name.c_str(), name.size() + 1);
        pendingArmed = 1;
        struct sigaction action {};
        action.sa_handler = removePendingTemporary;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
            struct sigaction current {};
            ::sigaction(kCleanupSignals[i], nullptr, &current);
            // An ignored signal (nohup) stays ignored.
            if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
            pending.previous[i] = current;
            pending.installed[i] = ::sigaction(kCleanupSignals[i], &action, nullptr) == 0;
        }
    }
    ~TemporaryGuard() {
        if (!owner_) return;
        HeldSignals held;
        pendingArmed = 0;
        for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
            if (pending.installed[i]) ::sigaction(kCleanupSignals[i], &pending.previous[i], nullptr);
            pending.installed[i] = false;
        }
        pendingTaken = false;
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

private:
    bool owner_ = false;
};

// Creates ".<name>.XXXXXX" in the folder, as mkostemp does but relative to the open folder.
int makeTemporary(int folderFd, const std::string& targetName, std::string& name) {
    static std::atomic<unsigned> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // A long name is shortened so that the temporary name still fits.
    const std::string stem = "." + targetName.substr(0, std::min<std::size_t>(targetName.size(), NAME_MAX - 8)) + ".";
    std::uint64_t seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull + counter++;
        name = stem;
        std::uint64_t bits = seed >> 16;
        for (int i = 0; i < 6; ++i, bits /= 62) name += kLetters[bits % 62];
        const int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file of our own that no one sees, for the complete new content before it is copied in place.
int makeStagingFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    std::string name = folder + "/kelvaro_XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// 0 when the first `size` bytes of `from` went to the start of `to`, else the errno.
int copyContent(int from, int to, off_t size) {
    char buffer[65536];
    off_t offset = 0;
    while (offset < size) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, buffer + done, static_cast<std::size_t>(n - done), offset + done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w < 0 ? errno : EIO;
            done += w;
        }
        offset += n;
    }
    return 0;
}

// Writes over the file itself, for a file that must stay the same inode (other hard links, a
// folder we may not write, an owner we could not give back): the complete new content goes to a
// staging file first, so a producer that fails leaves the file as it was; the space is reserved
// before the first byte is copied over.
FileWriteResult writeInPlace(int folderFd, const std::string& name, const FileProducer& produce) {
    FileDescriptor staging(makeStagingFile());
    if (staging.get() < 0) return failure(errno);
    if (int error = writePieces(staging.get(), produce)) return failure(error);
    const off_t size = ::lseek(staging.get(), 0, SEEK_END);
    if (size < 0) return failure(errno);
    FileDescriptor target(::openat(folderFd, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (target.get() < 0) return failure(errno);
    struct stat st {};
    if (::fstat(target.get(), &st) != 0) return failure(errno);
    if (!S_ISREG(st.st_mode)) return failure(EINVAL);
    if (size > st.st_size && ::fallocate(target.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
        return failure(errno);
    HeldSignals held;
    int error = copyContent(staging.get(), target.get(), size);
    if (!error && ::ftruncate(target.get(), size) != 0) error = errno;
    if (!error && ::fsync(target.get()) != 0) error = errno;
    if (int closed = target.close(); !error) error = closed;
    if (error) return failure(error);
    return FileWriteResult{true, {}, 0};
}

// The folder and the name of a path, the folder "." for a bare name.
std::pair<std::string, std::string> splitFolder(const std::string& target) {
    std::filesystem::path targetPath(target);
    std::string folder = targetPath.parent_path().string();
    if (folder.empty()) folder = ".";
    return {folder, targetPath.filename().string()};
}

bool mayWriteFolder(int folderFd) { return ::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) == 0; }

// Replaces `target` (the end of its links; `existing` its status, null when it does not exist yet)
// through a temporary file in the same folder, renamed over it: a crash, a signal or a full disk
// leaves the old file as it was. All relative to the opened folder, however deep it lies.
FileWriteResult replaceRegularFile(const std::string& target, const struct stat* existing,
                                   const FileProducer& produce) {
    const auto [folder, name] = splitFolder(target);
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0) return failure(errno);
    if (existing) {
        // As the shell's redirection: a file the user may not write is refused with the reason.
        if (::faccessat(folderFd.get(), name.c_str(), W_OK, AT_EACCESS) != 0) return failure(errno);
        const bool otherOwner = ::geteuid() != 0 && existing->st_uid != ::geteuid();
        if (existing->st_nlink > 1 || otherOwner || !mayWriteFolder(folderFd.get()))
            return writeInPlace(folderFd.get(), name, produce);
    }

    std::string temporary;
    std::optional<HeldSignals> held(std::in_place);
    FileDescriptor fd(makeTemporary(folderFd.get(), name, temporary));
    if (fd.get() < 0) return failure(errno);
    TemporaryGuard guard(folderFd.get(), temporary);
    held.reset();

    mode_t mode;
    if (existing) {
        mode = existing->st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (::fchmod(fd.get(), mode) != 0) error = errno;
    // Root replacing someone else's file leaves it theirs.
    if (!error && existing && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()))
        (void)!::fchown(fd.get(), existing->st_uid, existing->st_gid);
    if (!error) error = writePieces(fd.get(), produce);
    if (!error && ::fsync(fd.get()) != 0) error = errno;
    if (int closed = fd.close(); !error) error = closed;
    HeldSignals renaming;
    if (!error && ::renameat(folderFd.get(), temporary.c_str(), folderFd.get(), name.c_str()) != 0) error = errno;
    if (error) {
        ::unlinkat(folderFd.get(), temporary.c_str(), 0);
        return failure(error);
    }
    // Make the rename itself durable.
    ::fsync(folderFd.get());
    return FileWriteResult{true, {}, 0};
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that a FIFO without a writer cannot hold the open; refused right after.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.emplace();
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || bytes->size() + static_cast<std::size_t>(n) > maxBytes) {
                bytes.reset();
                break;
            }
            if (n == 0) break;
            bytes->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}

bool pathIsMissing(const std::string& path) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    return status.type() == std::filesystem::file_type::not_found;
}

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

FileWriteResult writeWholeFile(const std::string& path, std::string_view bytes) {
    return writeFileInPieces(path, [bytes](const FilePieceWriter& write) { return write(bytes); });
}

FileWriteResult writeFileInPieces(const std::string& path, const FileProducer& produce) {
    if (path == "-") return writeStream(STDOUT_FILENO, produce);
    if (path.empty()) return failure(ENOENT);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return failure(EISDIR);
        // Through the path itself: /dev/stdout ends at a pipe that has no name to resolve.
        if (!S_ISREG(st.st_mode)) return writeToDevice(path, produce);
    } else if (errno != ENOENT) {
        return failure(errno);
    }
    int error = 0;
    std::optional<std::string> target = linkChainEnd(path, error);
    if (!target) return failure(error);
    return replaceRegularFile(*target, exists ? &st : nullptr, produce);
}

FileWriteResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kelvaro
