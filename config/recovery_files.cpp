// The recovery files' folder, names and the search for one left behind.
#include "config/recovery_files.h"

#include "config/graph_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>

namespace kelvaro {

namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "recovery-";
constexpr std::string_view kSuffix = kGraphFileExtension;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The pid in a recovery file's name; nothing for any other name.
std::optional<long> pidOfName(const std::string& name) {
    const std::string prefix = kPrefix;
    const std::string suffix(kSuffix);
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // With at most nine digits the value stays below 10^9, so stol cannot overflow. The size check
    // above already rules out empty digits.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stol(digits);
}

bool isRunning(long pid, long ownPid) {
    // A pid of zero or below is rejected, because kill would then address a process group.
    if (pid == ownPid || pid <= 0) return false;
    // Signal 0 only tests whether the process exists. EPERM means it exists under another user, so
    // it still counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string userStateFolder(const std::string& xdgStateHome, const std::string& home) {
    // An absolute XDG_STATE_HOME wins. A relative one falls through to HOME.
    if (isAbsolute(xdgStateHome)) return (fs::path(xdgStateHome) / "kelvaro").string();
    if (isAbsolute(home)) return (fs::path(home) / ".local" / "state" / "kelvaro").string();
    return std::string();
}

std::string processStateFolder() { return userStateFolder(variable("XDG_STATE_HOME"), variable("HOME")); }

std::string recoveryFilePath(const std::string& folder, long pid) {
    return (fs::path(folder) / (kPrefix + std::to_string(pid) + std::string(kSuffix))).string();
}

std::optional<std::string> orphanedRecoveryFile(const std::string& folder, long ownPid) {
    std::error_code ec;
    std::optional<std::string> newest;
    fs::file_time_type newestTime;
    // An error opening or advancing the folder ends the scan and returns the newest file found so
    // far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<long> pid = pidOfName(it->path().filename().string());
        // A failing is_regular_file yields false, so that entry is skipped.
        if (!pid || !it->is_regular_file(ec) || isRunning(*pid, ownPid)) continue;
        const fs::file_time_type time = it->last_write_time(ec);
        if (ec) continue;
        // The strict comparison keeps the first entry seen when write times tie.
        if (!newest || time > newestTime) {
            newest = it->path().string();
            newestTime = time;
        }
    }
    return newest;
}

bool makeRecoveryFolder(const std::string& folder) {
    std::error_code ec;
    // An existing folder is accepted as is, with its permissions untouched.
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec) return false;
    (void)::chmod(folder.c_str(), 0700);
    return true;
}

}  // namespace kelvaro
