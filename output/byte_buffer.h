// Little-endian byte output for the picture file writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kelvaro {

// Append-only little-endian output; the patch calls overwrite bytes already written, such as sizes
// known only at the end.
class ByteBuffer {
public:
    void reserve(std::size_t n) { bytes_.reserve(n); }
    std::size_t size() const { return bytes_.size(); }

    void u8(std::uint8_t v) { bytes_.push_back(v); }
    // Low byte first: 0x1234 becomes 34 12.
    void u16(std::uint16_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    // Low half first, so 0x11223344 becomes 44 33 22 11.
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Writes the float's bit pattern unchanged, copied through memcpy.
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void append(const std::uint8_t* data, std::size_t n) { bytes_.insert(bytes_.end(), data, data + n); }
    // Zeros until the size is a multiple of alignment: size 6 with padTo(4) becomes 8.
    void padTo(std::size_t alignment) {
        while (bytes_.size() % alignment != 0) bytes_.push_back(0);
    }

    // Overwrites two existing bytes without a bounds check, so at + 1 must be below size().
    void patchU16(std::size_t at, std::uint16_t v) {
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void patchU32(std::size_t at, std::uint32_t v) {
        patchU16(at, static_cast<std::uint16_t>(v));
        patchU16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    std::uint16_t readU16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }

    std::vector<std::uint8_t>& bytes() { return bytes_; }
    // Moves the bytes out, so the buffer is not to be reused afterwards.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace kelvaro
