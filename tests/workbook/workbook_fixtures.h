// The workbooks that LibreOffice Calc wrote for these tests (make_workbooks.sh): made once per
// test run by the ctest fixture, or here when a test program runs alone.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvaro {

inline std::string workbookFixtureFolder() { return KELVARO_WORKBOOK_FIXTURES; }

// The path of `name` in the fixture folder, made first when the folder has not been.
inline std::string workbookFixture(const std::string& name) {
    const std::filesystem::path folder = workbookFixtureFolder();
    if (!std::filesystem::exists(folder / "million.ods")) {
        const std::string command = std::string("bash '") + KELVARO_WORKBOOK_SCRIPT + "' '" + folder.string() + "' '" +
                                    KELVARO_TEST_DATA + "' >&2";
        if (std::system(command.c_str()) != 0) std::fputs("make_workbooks.sh failed\n", stderr);
    }
    return (folder / name).string();
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kelvaro
