// Code page conversions through iconv.
#include "document/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace kelvaro {
namespace {

// Converts with iconv, replacing what cannot be converted and skipping one input byte at a time.
std::string convert(const char* to, const char* from, const std::string& input, const std::string& replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return input;
    std::string out;
    out.reserve(input.size() * 2);
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one whole UTF-8 character (or one byte) and mark it.
            out += replacement;
            size_t skip = 1;
            if (std::string(from) == "UTF-8") {
                unsigned char c = static_cast<unsigned char>(*in);
                if (c >= 0xF0) skip = 4;
                else if (c >= 0xE0) skip = 3;
                else if (c >= 0xC0) skip = 2;
                if (skip > inLeft) skip = inLeft;
            }
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string utf8ToCp932(const std::string& utf8) { return convert("CP932", "UTF-8", utf8, "?"); }

std::string cp932ToUtf8(const std::string& cp932) { return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD"); }

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::string bytes = convert("UTF-16LE", "UTF-8", utf8, std::string("\xFD\xFF", 2));
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

}  // namespace kelvaro
