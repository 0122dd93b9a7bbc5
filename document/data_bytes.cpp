// A file's bytes for the data file reader.
#include "document/data_bytes.h"

namespace kelvaro {

bool FileBytes::refill() {
    if (atEnd_) return false;
    if (taken_ >= kByteBudget) {
        atEnd_ = overBudget_ = true;
        return false;
    }
    std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (n == 0) {
        atEnd_ = true;
        failed_ = std::ferror(file_) != 0;
        return false;
    }
    taken_ += n;
    p = buffer_.data();
    end = p + n;
    return true;
}

}  // namespace kelvaro
