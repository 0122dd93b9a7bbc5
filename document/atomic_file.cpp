// Reading and safe writing of whole files with POSIX calls, so that fsync, the permission bits and
// the kind of the target are under our control.
#include "document/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kelvaro {
namespace {

std::string errorText(int error) { return std::generic_category().message(error); }

FileWriteResult failure(int error) { return FileWriteResult{false, errorText(error), error}; }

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
// may point at a name that does not exist yet. Textual, so that it works for dangling links too.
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

FileWriteResult replaceRegularFile(const std::string& target, const FileProducer& produce) {
    std::filesystem::path targetPath(target);
    std::filesystem::path folder = targetPath.parent_path();
    if (folder.empty()) folder = ".";
    std::string name = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return failure(errno);

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    mode_t mode;
    if (replacing) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0) error = errno;
    // Root replacing someone else's file leaves it theirs; for anyone else this is a no-op or fails.
    if (!error && replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    if (!error) error = writePieces(fd, produce);
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(name.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(name.c_str());
        return failure(error);
    }
    // Make the rename itself durable.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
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

FileWriteResult writeWholeFile(const std::string& path, std::string_view bytes) {
    return writeFileInPieces(path, [bytes](const FilePieceWriter& write) { return write(bytes); });
}

FileWriteResult writeFileInPieces(const std::string& path, const FileProducer& produce) {
    if (path == "-") return writeStream(STDOUT_FILENO, produce);
    if (path.empty()) return failure(ENOENT);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failure(EISDIR);
        // Through the path itself: /dev/stdout ends at a pipe that has no name to resolve.
        if (!S_ISREG(st.st_mode)) return writeToDevice(path, produce);
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved)) return failure(errno);
        return replaceRegularFile(resolved, produce);
    }
    if (errno != ENOENT) return failure(errno);
    int error = 0;
    std::optional<std::string> target = linkChainEnd(path, error);
    if (!target) return failure(error);
    return replaceRegularFile(*target, produce);
}

FileWriteResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kelvaro
