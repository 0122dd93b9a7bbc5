// The recent files' list in the settings file.
#include "config/recent_files.h"

#include <algorithm>

namespace kelvaro {

namespace {

// Zero-based index to one-based key: 0 gives "File1" and 7 gives "File8".
std::string keyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> rememberRecentFile(const std::vector<std::string>& recent, const std::string& path) {
    if (path.empty()) return recent;
    // The new path is the first entry, and the find below skips every later copy of it.
    std::vector<std::string> result{path};
    for (const std::string& entry : recent) {
        // The list is cut at the limit. With eight entries and a new path, the first seven old
        // entries are kept and the last is dropped.
        if (result.size() == kRecentFilesLength) break;
        if (!entry.empty() && std::find(result.begin(), result.end(), entry) == result.end()) result.push_back(entry);
    }
    return result;
}

std::vector<std::string> forgetRecentFile(const std::vector<std::string>& recent, const std::string& path) {
    std::vector<std::string> result;
    std::copy_if(recent.begin(), recent.end(), std::back_inserter(result),
                 [&path](const std::string& entry) { return entry != path; });
    return result;
}

std::vector<std::string> readRecentFiles(const SettingsFile& file) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kRecentFilesLength; ++i) {
        // The empty default makes a missing key yield "", which is then skipped.
        std::string path = file.readPath(kRecentFilesSection, kRecentFilesBytesSection, keyOf(i), "");
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

bool writeRecentFiles(const SettingsFile& file, const std::vector<std::string>& paths) {
    bool written = true;
    for (std::size_t i = 0; i < kRecentFilesLength; ++i) {
        const std::string path = i < paths.size() ? paths[i] : std::string();
        // writePath runs before the && test, so every key is still written after an earlier
        // failure.
        written = file.writePath(kRecentFilesSection, kRecentFilesBytesSection, keyOf(i), path) && written;
    }
    return written;
}

}  // namespace kelvaro
