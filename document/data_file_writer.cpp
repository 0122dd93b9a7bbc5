// The CSV writer. The text is built in memory; the file is replaced in one rename.
#include "document/data_file_writer.h"

#include "document/number_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace kelvaro {
namespace {

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Follows a symbolic link so that the file it names is replaced, not the link.
std::string resolvedTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) return resolved;
    }
    return path;
}

}  // namespace

std::string buildCsvText(const DataTable& table) {
    std::string text;
    const int lastRow = std::min<int>(table.lastRow, kTableRows - 1);
    const int lastColumn = std::min<int>(table.lastColumn, kTableColumns - 1);
    if (lastRow < 0 || lastColumn < 0) return text;
    text.reserve(static_cast<std::size_t>(lastRow + 1) * (lastColumn + 1) * 12);
    // One line at a time in a buffer that holds the longest line.
    std::vector<char> line(static_cast<std::size_t>(kTableColumns) * (kCsvNumberMaxChars + 1) + 2);
    for (int row = 0; row <= lastRow; ++row) {
        char* p = line.data();
        for (int column = 0; column <= lastColumn; ++column) {
            if (column > 0) *p++ = ',';
            const Cell& cell = table.at(column, row);
            if (cell.isNumber()) p = writeCsvNumber(p, cell.value);
        }
        *p++ = '\r';
        *p++ = '\n';
        text.append(line.data(), static_cast<std::size_t>(p - line.data()));
    }
    return text;
}

bool writeDataFile(Document& document, const std::string& path) {
    const std::string text = buildCsvText(document.table);
    const std::string target = resolvedTarget(path);

    std::string temporary = target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;

    // The new file gets the former file's permissions, or those a new file would get.
    struct stat st;
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fdatasync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    document.state.modified = false;
    return true;
}

std::string csvSaveName(const std::string& chosenName) {
    if (chosenName.size() >= 4) {
        std::string ending = chosenName.substr(chosenName.size() - 4);
        for (char& c : ending)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (ending == ".csv") return chosenName;
    }
    return chosenName + ".csv";
}

}  // namespace kelvaro
