// A file in a folder of its own under /tmp for the benchmarks that write and read files; both go
// when the benchmark ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace kelvaro {

class ScratchFile {
public:
    explicit ScratchFile(const char* name) {
        char pattern[] = "/tmp/kelvaro_bench_XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        path_ = folder_ + "/" + name;
    }
    ~ScratchFile() {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace kelvaro
