// zlib's deflate for the writers that compress as they write (PDF content, PNG image data).
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelvaro {

// One deflate stream at zlib's fastest level: pages of graph lines are mostly long runs of one
// colour or operator, which that level packs well. The output goes to a sink in pieces of at
// most kPiece bytes, as zlib makes them.
class Deflater {
public:
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;

    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // False when zlib could not start or failed since; nothing more is compressed then.
    bool ok() const { return ok_; }
    // Compresses the bytes; `finish` ends the stream with them.
    bool deflate(const void* data, std::size_t size, bool finish, const Sink& sink);

private:
    z_stream zs_{};
    bool ok_ = false;
    std::vector<std::uint8_t> piece_;
};

}  // namespace kelvaro
