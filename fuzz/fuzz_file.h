// A scratch file for targets whose code under test reads and writes by path.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kelvaro {

// One folder per fuzzing process, removed at exit; in memory where there is a tmpfs, as the
// writer's fsync on a disk would take most of a run.
inline const std::string& fuzzFolder() {
    static const std::string folder = [] {
        std::string pattern =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/kelvaro_fuzz_XXXXXX" : "/tmp/kelvaro_fuzz_XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        static std::string removal = "rm -rf '" + pattern + "'";
        std::atexit([] { (void)!std::system(removal.c_str()); });
        return pattern;
    }();
    return folder;
}

// Writes the bytes to `name` in the folder and returns its path.
inline std::string fuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzFolder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

}  // namespace kelvaro
