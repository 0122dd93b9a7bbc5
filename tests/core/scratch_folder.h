// A fresh folder for one test's files, removed afterwards; unique, so that test programs of
// several checkouts can run at the same time.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvaro {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro_test_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
};

// A test of one file, `path_`, named `fileName` inside a fresh scratch folder `dir_`.
class ScratchFileTest : public ::testing::Test {
protected:
    explicit ScratchFileTest(const std::string& fileName) : path_(folder_.file(fileName)) {}

    void writeFile(const std::string& bytes) const { ScratchFolder::write(path_, bytes); }
    std::string fileBytes() const { return ScratchFolder::read(path_); }

    ScratchFolder folder_;
    const std::filesystem::path& dir_ = folder_.path();
    std::string path_;
};

}  // namespace kelvaro
