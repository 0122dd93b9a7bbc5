// The choice of the configuration folder and its first preparation.
#include "config/config_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "document/atomic_file.h"
#include "paper/paper_catalogue.h"

// The build sets this from the install layout (bin and share/kelvaro).
#ifndef KELVARO_DATA_FROM_BIN
#define KELVARO_DATA_FROM_BIN "../share/kelvaro"
#endif

namespace kelvaro {
namespace fs = std::filesystem;

namespace {

// An unset variable comes back as an empty string, which isAbsolute rejects, so an unset variable
// is skipped like a relative one.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Only a leading slash makes a path absolute, and an empty value never does.
bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

}  // namespace

ConfigEnvironment processConfigEnvironment() { return {variable("XDG_CONFIG_HOME"), variable("HOME")}; }

// XDG_CONFIG_HOME wins whenever it is absolute; with xdgConfigHome "cfg" and home "/home/u" the
// result is "/home/u/.config/kelvaro", and with neither absolute it is empty.
std::string userConfigFolder(const ConfigEnvironment& environment) {
    if (isAbsolute(environment.xdgConfigHome)) return (fs::path(environment.xdgConfigHome) / "kelvaro").string();
    if (isAbsolute(environment.home)) return (fs::path(environment.home) / ".config" / "kelvaro").string();
    return std::string();
}

// The user's folder is tried only for an installed program or an unwritable program folder. When
// userConfigFolder is empty, even those fall back to the program folder with perUser false.
ConfigFolder chooseConfigFolder(const std::string& programDir, bool installed, bool programDirWritable,
                                const ConfigEnvironment& environment) {
    if (installed || !programDirWritable) {
        std::string user = userConfigFolder(environment);
        if (!user.empty()) return {user, true};
    }
    return {programDir, false};
}

std::string installedDataFolder(const std::string& programDir) {
    // lexically_normal folds the ".." without touching the disk, so "/opt/k/bin" with the default
    // layout gives "/opt/k/share/kelvaro".
    return (fs::path(programDir) / KELVARO_DATA_FROM_BIN).lexically_normal().string();
}

std::string programDataFolder(const std::string& programDir) {
    std::error_code ec;
    const std::string installed = installedDataFolder(programDir);
    // The error_code keeps a failing status query from throwing; an error reads as no installed
    // folder, so the program folder is used.
    return fs::is_directory(installed, ec) ? installed : programDir;
}

ConfigFolder locateConfigFolder(const std::string& programDir, const ConfigEnvironment& environment) {
    std::error_code ec;
    // Whether the program is installed is judged only by the installed data folder existing on
    // disk.
    const bool installed = fs::is_directory(installedDataFolder(programDir), ec);
    // W_OK asks whether this process may write into the program folder itself, which decides where
    // the files of a portable copy go.
    const bool writable = ::access(programDir.c_str(), W_OK) == 0;
    return chooseConfigFolder(programDir, installed, writable, environment);
}

bool prepareUserConfigFolder(const std::string& folder, const std::string& settingsFileName,
                             const std::string& defaultCataloguePath) {
    std::error_code ec;
    const fs::path path(folder);
    // An existing folder is used as it is, whatever its mode.
    if (!fs::is_directory(path, ec)) {
        // The parents are made first so that mkdir gives mode 0700 to the last folder only. A
        // failure here is left for the mkdir below to reveal.
        fs::create_directories(path.parent_path(), ec);
        // A mkdir that fails because the folder appeared meanwhile still counts as success, since
        // the folder is there.
        if (::mkdir(folder.c_str(), 0700) != 0 && !fs::is_directory(path, ec)) return false;
    }
    const std::string settingsPath = (path / settingsFileName).string();
    const std::string cataloguePath = paperCataloguePath(folder);
    // Each file on its own: a start that could write only one of them (a full disk) leaves the
    // other to the next start.
    if (pathIsMissing(cataloguePath)) {
        // A missing or unreadable default catalogue leaves the user without one, and the function
        // still returns true.
        if (std::optional<std::string> catalogue = readWholeFile(defaultCataloguePath))
            writeWholeFile(cataloguePath, *catalogue);
    }
    // Write results are not checked: only the folder's creation decides the return value.
    if (pathIsMissing(settingsPath)) writeWholeFile(settingsPath, std::string());
    return true;
}

ConfigFolder startConfigFolder(const std::string& programDir, const std::string& settingsFileName) {
    // Only the user's folder is prepared. If it cannot be made, the result is the program folder
    // with perUser false.
    ConfigFolder folder = locateConfigFolder(programDir, processConfigEnvironment());
    if (folder.perUser &&
        !prepareUserConfigFolder(folder.path, settingsFileName, paperCataloguePath(installedDataFolder(programDir))))
        return {programDir, false};
    return folder;
}

}  // namespace kelvaro
