// Lossless path texts: invalid bytes travel as lone surrogates.
#include "app/path_text.h"

#include <QStringList>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvaro {
namespace {

// Length of the valid UTF-8 sequence at s[i] (1..4), or 0 when there is none.
std::size_t validSequence(const std::string& s, std::size_t i) {
    // A sequence is valid only when it is complete, has no overlong form, stays at or below
    // U+10FFFF and encodes no surrogate, so a surrogate in the text can only come from an escaped
    // byte or a real pair.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n;
    char32_t min;
    // 0xC0 and 0xC1 are left out here because they could only start an overlong two-byte form;
    // 0x80..0xBF and 0xF5..0xFF start nothing and also fall to the else branch.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string counts as invalid, so its lead byte gets escaped
    // alone.
    if (i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits: the mask is 0x1F for n = 2, 0x0F for n = 3 and 0x07 for
    // n = 4.
    char32_t code = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // For example, E0 80 80 decodes to 0, below the 0x800 minimum; F4 90 80 80 decodes to
    // 0x110000; and ED A0 80 decodes to 0xD800. All three are rejected.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

QString pathText(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = validSequence(bytes, i);
        if (n == 0) {
            // Every byte below 0x80 is valid, so an escaped byte is 0x80..0xFF and becomes
            // U+DC80..U+DCFF; for example, 0x93 becomes U+DC93.
            text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        text += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n));
        i += n;
    }
    return text;
}

// Runs of ordinary text go out as UTF-8 through flush; each unpaired U+DC80..U+DCFF becomes the
// single byte it stands for.
std::string pathBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end > start) bytes += text.mid(start, end - start).toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A low surrogate right after a high one is the second half of a real supplementary
        // character from a valid four-byte sequence, and it must stay UTF-8.
        const bool pairedLow = i > 0 && text.at(i - 1).isHighSurrogate();
        if (c >= 0xDC80 && c <= 0xDCFF && !pairedLow) {
            flush(i);
            // c - 0xDC00 is 0x80..0xFF, the byte that pathText escaped.
            bytes += static_cast<char>(c - 0xDC00);
            start = i + 1;
        }
    }
    // Writes out the text after the last escaped byte.
    flush(text.size());
    return bytes;
}

namespace {

// A byte that pathText carried as a lone surrogate.
bool holdsForeignByte(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && name.at(i - 1).isHighSurrogate())) return true;
    }
    return false;
}

}  // namespace

// For example, "/home/u/X/f.txt", where X holds a foreign byte, splits into "", "home", "u", X and
// "f.txt". That gives first = 3 and "/home/u/", and then "f.txt" is added because it is UTF-8.
// When the foreign name is the last one, only the folder part is returned.
QString dialogStartPath(const QString& path) {
    const QStringList names = path.split(QLatin1Char('/'));
    qsizetype first = 0;
    while (first < names.size() && !holdsForeignByte(names[first])) ++first;
    if (first == names.size()) return path;
    QString start = names.mid(0, first).join(QLatin1Char('/')) + QLatin1Char('/');
    const qsizetype last = names.size() - 1;
    if (first < last && !holdsForeignByte(names[last])) start += names[last];
    return start;
}

std::string absolutePathBytes(const std::string& path) {
    // An empty or already absolute path is returned as it stands.
    if (path.empty() || path.front() == '/') return path;
    std::string folder(4096, '\0');
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles until the
    // folder fits; any other failure gives back the relative path.
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) return path;
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    // When the current folder is "/", this avoids a doubled slash.
    return folder == "/" ? "/" + path : folder + "/" + path;
}

}  // namespace kelvaro
