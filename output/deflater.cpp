// zlib's deflate in pieces.
#include "output/deflater.h"

namespace kelvaro {

// Uses level 1. If deflateInit fails, ok_ stays false and every deflate call returns false.
Deflater::Deflater() : piece_(kPiece) { ok_ = deflateInit(&zs_, 1) == Z_OK; }

Deflater::~Deflater() { deflateEnd(&zs_); }

bool Deflater::deflate(const void* data, std::size_t size, bool finish, const Sink& sink) {
    if (!ok_) return false;
    const int flush = finish ? Z_FINISH : Z_NO_FLUSH;
    zs_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    zs_.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    do {
        zs_.next_out = piece_.data();
        zs_.avail_out = static_cast<uInt>(piece_.size());
        status = ::deflate(&zs_, flush);
        // A stream error clears ok_ for good, so later calls refuse at once.
        if (status == Z_STREAM_ERROR) {
            ok_ = false;
            return false;
        }
        const std::size_t made = piece_.size() - zs_.avail_out;
        if (made > 0) sink(piece_.data(), made);
    } while (zs_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
}

}  // namespace kelvaro
