// Writing picture files.
#include "output/byte_buffer.h"

#include <cstdio>

namespace kelvaro {

// True only when every byte is written and the close succeeds; a failed file is removed. An empty
// vector skips fwrite and leaves an empty file.
bool writeBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace kelvaro
