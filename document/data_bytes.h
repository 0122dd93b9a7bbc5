// The byte sources of the data file reader: bytes in memory and a file's bytes through a buffer.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace kelvaro {

// Both sources show a window [p, end) that refill() moves on; get() gives the next byte or -1 at
// the end.
class MemoryBytes {
public:
    // `cutAtBudget`: the bytes are a file's first FileBytes::kByteBudget, so a scan that needs
    // them all is over budget as the file's own would be.
    explicit MemoryBytes(std::string_view bytes, bool cutAtBudget = false)
        : p(reinterpret_cast<const unsigned char*>(bytes.data())), end(p + bytes.size()), cutAtBudget_(cutAtBudget) {}
    int get() { return p < end ? *p++ : -1; }
    int peek() const { return p < end ? *p : -1; }
    bool failed() const { return false; }
    bool overBudget() const { return cutAtBudget_ && p == end; }

    const unsigned char* p;
    const unsigned char* end;

private:
    bool cutAtBudget_;
};

// A file's bytes up to kByteBudget: enough for 3000 lines of 100 generous fields, and the end of
// a file that would otherwise be read for minutes. The file stays the caller's.
class FileBytes {
public:
    static constexpr std::size_t kByteBudget = std::size_t{64} << 20;

    explicit FileBytes(std::FILE* file) : file_(file), buffer_(1 << 16) {}
    int get() {
        if (p == end && !refill()) return -1;
        return *p++;
    }
    int peek() {
        if (p == end && !refill()) return -1;
        return *p;
    }
    bool failed() const { return failed_; }
    bool overBudget() const { return overBudget_; }

    const unsigned char* p = nullptr;
    const unsigned char* end = nullptr;

private:
    bool refill();

    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    std::size_t taken_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    bool overBudget_ = false;
};

}  // namespace kelvaro
