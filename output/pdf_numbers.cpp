// Text of numbers for content streams and PDF objects.
#include "output/pdf_numbers.h"

// qpdf's smart pointers as std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/QPDFObjectHandle.hh>

#include <charconv>
#include <cmath>
#include <string_view>

namespace kelvaro {

void appendPdfInt(std::string& out, std::int64_t v) {
    char buf[24];
    // 24 bytes hold any int64, whose longest text, sign included, is 20 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendPdfNumber(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    // Rounded to thousandths first: 1.23456 becomes 1.235, and 2.0004 becomes 2 and takes the
    // integer path.
    const double rounded = std::round(v * 1000) / 1000;
    // The 9e15 bound keeps the value exact in a double and within range for the cast; -0.0004
    // rounds to -0 and prints as 0.
    if (rounded == std::round(rounded) && std::abs(rounded) < 9e15) {
        appendPdfInt(out, static_cast<std::int64_t>(rounded));
        return;
    }
    char buf[32];
    // Fixed notation writes no exponent; any trailing zeros and then a bare point are trimmed
    // below.
    auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
    std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    while (!text.empty() && text.back() == '0') text.remove_suffix(1);
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    out.append(text);
}

QPDFObjectHandle pdfRealArray(const std::vector<double>& values) {
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (double v : values) {
        std::string text;
        appendPdfNumber(text, v);
        // The real is made from this text, so the file holds exactly these digits.
        array.appendItem(QPDFObjectHandle::newReal(text));
    }
    return array;
}

}  // namespace kelvaro
