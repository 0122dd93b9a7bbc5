// Number texts. Parsing and formatting go through std::from_chars / std::to_chars so that the
// locale that Qt installs at start-up can never turn the decimal point into a comma.
#include "document/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kelvaro {
namespace {

bool isSkippedInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Walks a text while skipping blanks, tabs and line feeds; peek() is 0 at the end, and a NUL in
// the text stops a number just as well as the end does.
class SkippingCursor {
public:
    explicit SkippingCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
    char peek() {
        while (p_ < end_ && isSkippedInNumber(*p_)) ++p_;
        return p_ < end_ ? *p_ : '\0';
    }
    void advance() { ++p_; }

private:
    const char* p_;
    const char* end_;
};

// Enough significant digits for correct rounding of every double; further ones only move the
// decimal exponent.
constexpr int kMaxSignificantDigits = 780;
// Exponents are clamped far beyond the double range so that no sum can overflow.
constexpr long long kExponentClamp = 1000000;

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double radixValue(SkippingCursor& cursor, int radix) {
    double value = 0.0;
    for (;;) {
        int d = hexDigitValue(cursor.peek());
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
        cursor.advance();
    }
    return value;
}

double decimalValue(SkippingCursor& cursor) {
    bool negative = false;
    char c = cursor.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        cursor.advance();
    }
    char digits[kMaxSignificantDigits + 32];
    int count = 0;
    std::uint64_t mantissa = 0;  // the digits as an integer while they fit
    long long exponent = 0;  // value = digits * 10^exponent
    bool anyDigit = false;
    // Keeps a significant digit; false when there are enough of them already. Leading zeros
    // are no significant digits.
    auto keepDigit = [&](char d) {
        anyDigit = true;
        if (count >= kMaxSignificantDigits) return false;
        if (count > 0 || d != '0') {
            if (count < 19) mantissa = mantissa * 10 + static_cast<unsigned>(d - '0');
            digits[count++] = d;
        }
        return true;
    };
    for (c = cursor.peek(); isDigit(c); c = cursor.peek()) {
        if (!keepDigit(c) && exponent < kExponentClamp) ++exponent;
        cursor.advance();
    }
    if (c == '.') {
        cursor.advance();
        for (c = cursor.peek(); isDigit(c); c = cursor.peek()) {
            if (keepDigit(c) && exponent > -kExponentClamp) --exponent;
            cursor.advance();
        }
    }
    if (!anyDigit) return 0.0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        cursor.advance();
        bool negativeExponent = false;
        c = cursor.peek();
        if (c == '+' || c == '-') {
            negativeExponent = c == '-';
            cursor.advance();
        }
        long long written = 0;
        for (c = cursor.peek(); isDigit(c); c = cursor.peek()) {
            if (written < kExponentClamp) written = written * 10 + (c - '0');
            cursor.advance();
        }
        exponent += negativeExponent ? -written : written;
    }
    if (count == 0) return 0.0;
    // The decimal exponent of the leading digit decides overflow and underflow outright.
    long long magnitude = exponent + count;
    double value;
    if (count <= 19 && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
        // Both the integer and the power of ten are exact doubles: one rounding, the correct one.
        value = static_cast<double>(mantissa);
        value = exponent < 0 ? value / kExactPowersOfTen[-exponent] : value * kExactPowersOfTen[exponent];
    } else if (magnitude > 400) {
        value = std::numeric_limits<double>::infinity();
    } else if (magnitude < -400) {
        value = 0.0;
    } else {
        digits[count] = 'e';
        auto written = std::to_chars(digits + count + 1, digits + sizeof digits, exponent);
        auto result = std::from_chars(digits, written.ptr, value);
        if (result.ec == std::errc::result_out_of_range)
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        else if (result.ec != std::errc()) value = 0.0;
    }
    return negative ? -value : value;
}

// Characters of a formatted number, without allocation; every pattern fits.
struct NumberBuffer {
    char text[400];
    int length = 0;
    std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
};

// "%.*f": fixed with `decimals` digits after the point.
NumberBuffer fixedDigits(double value, int decimals) {
    NumberBuffer b;
    auto r = std::to_chars(b.text, b.text + sizeof b.text, value, std::chars_format::fixed, decimals);
    b.length = static_cast<int>(r.ptr - b.text);
    return b;
}

// A fixed pattern "#.##..": trailing decimal zeros dropped, the point kept, no lone "0" before it.
std::string fixedPattern(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    if (value == 0.0) value = 0.0;  // no "-" for a negative zero
    NumberBuffer b = fixedDigits(value, decimals);
    std::string_view s = b.view();
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    std::string out;
    bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.size() >= 2 && s[0] == '0' && s[1] == '.') s.remove_prefix(1);
    if (negative && s != ".") out += '-';
    out += s;
    return out;
}

// A scientific pattern "#.##E+": one digit, at most `decimals` decimals without trailing zeros,
// the point kept, the exponent without leading zeros.
std::string scientificPattern(double value, int decimals, ExponentSign sign) {
    if (!std::isfinite(value)) return {};
    if (value == 0.0) value = 0.0;  // no "-" for a negative zero
    NumberBuffer b;
    auto r = std::to_chars(b.text, b.text + sizeof b.text, value, std::chars_format::scientific, decimals);
    b.length = static_cast<int>(r.ptr - b.text);
    std::string_view s = b.view();
    std::size_t e = s.find('e');
    std::string_view mantissa = s.substr(0, e);
    std::string_view exponent = s.substr(e + 1);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.remove_suffix(1);
    bool negativeExponent = exponent.front() == '-';
    exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    std::string out(mantissa);
    out += 'E';
    if (negativeExponent) out += '-';
    else if (sign == ExponentSign::Always) out += '+';
    out += exponent;
    return out;
}

// "%.15G"-like text with 'E'; exponent form below 1E-4 and from 1E+15 on.
NumberBuffer generalDigits(double value) {
    NumberBuffer b;
    int precision = 15;
    // Fifteen digits would round the largest doubles up beyond the range; seventeen read back.
    if (std::fabs(value) > 1.7976931348623e308) precision = 17;
    auto r = std::to_chars(b.text, b.text + sizeof b.text, value, std::chars_format::general, precision);
    b.length = static_cast<int>(r.ptr - b.text);
    for (int i = 0; i < b.length; ++i)
        if (b.text[i] == 'e') b.text[i] = 'E';
    return b;
}

}  // namespace

namespace {

// A plain decimal [-]digits[.digits] of at most 19 digits whose integer fits 53 bits: one exact
// integer and one exact power of ten, so the single division rounds correctly. Most cells of a
// data file are such numbers.
bool plainDecimal(std::string_view text, double& value) {
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    for (; p < end && isDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p != end || digits == 0 || digits > 19 || decimals > 22 || mantissa > (std::uint64_t{1} << 53)) return false;
    value = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
    if (negative) value = -value;
    return true;
}

}  // namespace

double numericPrefix(std::string_view text) {
    double plain;
    if (plainDecimal(text, plain)) return plain;
    // Other numbers without blanks are taken whole by from_chars; its forms are a subset of
    // ours once "inf" and "nan" are kept out by the first and last characters.
    if (!text.empty()) {
        std::size_t first = text[0] == '-' ? 1 : 0;
        char last = text.back();
        if (first < text.size() && (isDigit(text[first]) || text[first] == '.') && (isDigit(last) || last == '.')) {
            double value;
            auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return value;
        }
    }
    SkippingCursor cursor(text);
    if (cursor.peek() == '&') {
        cursor.advance();
        char kind = cursor.peek();
        if (kind == 'H' || kind == 'h') {
            cursor.advance();
            return radixValue(cursor, 16);
        }
        if (kind == 'O' || kind == 'o') {
            cursor.advance();
            return radixValue(cursor, 8);
        }
        return 0.0;
    }
    return decimalValue(cursor);
}

bool isNumeric(std::string_view text) {
    auto isEdgeBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isEdgeBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isEdgeBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;

    std::size_t i = 0;
    const std::size_t n = text.size();
    if (text[0] == '&') {
        if (n < 3) return false;
        int radix = (text[1] == 'H' || text[1] == 'h') ? 16 : (text[1] == 'O' || text[1] == 'o') ? 8 : 0;
        if (radix == 0) return false;
        for (i = 2; i < n; ++i) {
            int d = hexDigitValue(text[i]);
            if (d < 0 || d >= radix) return false;
        }
        return std::isfinite(numericPrefix(text));
    }
    if (text[i] == '+' || text[i] == '-') ++i;
    bool anyDigit = false;
    bool groupSeparators = false;
    while (i < n) {
        if (isDigit(text[i])) {
            anyDigit = true;
        } else if (text[i] == ',' && anyDigit && i + 1 < n && isDigit(text[i + 1])) {
            groupSeparators = true;
        } else {
            break;
        }
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit) return false;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == n || !isDigit(text[i])) return false;
        while (i < n && isDigit(text[i])) ++i;
    }
    if (i != n) return false;
    if (!groupSeparators) return std::isfinite(numericPrefix(text));
    std::string withoutSeparators;
    withoutSeparators.reserve(n);
    for (char c : text)
        if (c != ',') withoutSeparators += c;
    return std::isfinite(numericPrefix(withoutSeparators));
}

namespace {

// The CSV notation of a decimal with at most 15 significant digits that reads back to `value`:
// rounding the value to 15 digits gives that decimal too (for normal doubles), so it is what
// the notation asks for. Most data have a few decimals; their decimal is found by trying
// n / 10^d for d = 0, 1, ..., which is exact arithmetic but for the one rounding checked.
char* writeShortCsvNumber(char* out, double value) {
    const bool negative = value < 0;
    const double magnitude = negative ? -value : value;
    std::uint64_t integer = 0;
    int decimals = -1;
    for (int d = 0; d <= 15; ++d) {
        double scaled = magnitude * kExactPowersOfTen[d];
        if (scaled >= 1e15) return nullptr;
        // Truncating after adding a half rounds well enough here: the checks below decide.
        double n = static_cast<double>(static_cast<std::uint64_t>(scaled + 0.5));
        // The right d leaves scaled within a few units of its last bit from n; the division
        // decides, and is skipped where n is plainly too far.
        if (std::fabs(n - scaled) <= scaled * 1e-15 && n / kExactPowersOfTen[d] == magnitude) {
            integer = static_cast<std::uint64_t>(n);
            decimals = d;
            break;
        }
    }
    if (decimals < 0 || integer == 0) return nullptr;
    char digits[24];
    int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, integer).ptr - digits);
    const int exponent = count - 1 - decimals;
    while (count > 1 && digits[count - 1] == '0') --count;

    char* t = out;
    if (negative) *t++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *t++ = digits[0];
        if (count > 1) {
            *t++ = '.';
            for (int i = 1; i < count; ++i) *t++ = digits[i];
        }
        *t++ = 'E';
        *t++ = exponent < 0 ? '-' : '+';
        int exponentDigits = exponent < 0 ? -exponent : exponent;
        if (exponentDigits < 10) *t++ = '0';
        t = std::to_chars(t, t + 4, exponentDigits).ptr;
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) *t++ = i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            *t++ = '.';
            for (int i = exponent + 1; i < count; ++i) *t++ = digits[i];
        }
    } else {
        *t++ = '.';
        for (int i = -1; i > exponent; --i) *t++ = '0';
        for (int i = 0; i < count; ++i) *t++ = digits[i];
    }
    return t;
}

}  // namespace

char* writeCsvNumber(char* out, double value) {
    if (!std::isfinite(value)) return out;
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    // Subnormal values carry fewer bits than the argument of the short path needs.
    if (std::fabs(value) >= std::numeric_limits<double>::min())
        if (char* end = writeShortCsvNumber(out, value)) return end;
    NumberBuffer b = generalDigits(value);
    std::string_view s = b.view();
    if (s[0] == '-') {
        *out++ = '-';
        s.remove_prefix(1);
    }
    if (s.size() >= 2 && s[0] == '0' && s[1] == '.') s.remove_prefix(1);
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

void appendCsvNumber(std::string& out, double value) {
    char text[kCsvNumberMaxChars];
    out.append(text, static_cast<std::size_t>(writeCsvNumber(text, value) - text));
}

std::string formatCsvNumber(double value) {
    std::string out;
    appendCsvNumber(out, value);
    return out;
}

std::string formatMillimetres(double value) { return fixedPattern(value, 2); }

std::string formatFitNumber(double value) { return scientificPattern(value, 4, ExponentSign::Always); }

std::string formatCoordinate(double value) { return fixedPattern(value, 4); }

std::string formatCoordinateExp(double value, ExponentSign sign) { return scientificPattern(value, 3, sign); }

std::string formatMonitorValue(double u, bool logarithmic) {
    const float magnitude = std::fabs(static_cast<float>(u));
    const double shown = logarithmic ? std::pow(10.0, u) : static_cast<double>(static_cast<float>(u));
    if (magnitude > 9999.0f) return formatCoordinateExp(shown, ExponentSign::Always);
    if (magnitude < 0.0001f) return formatCoordinateExp(shown, ExponentSign::NegativeOnly);
    return formatCoordinate(shown);
}

std::string labelProbeText(double value) {
    std::string out;
    if (value >= 0.0) out += ' ';
    appendCsvNumber(out, value);
    return out;
}

bool labelsNeedCommonFactor(double firstTick, double lastTick) {
    return labelProbeText(firstTick).size() > 4 || labelProbeText(lastTick).size() > 4;
}

std::string tickLabelText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0.0) return "0";
    NumberBuffer b = generalDigits(value);
    return std::string(b.view());
}

std::string scaledTickLabelText(double value, int p) { return tickLabelText(value / std::pow(10.0, p)); }

std::string exponentLabelText(int exponent) { return std::to_string(exponent); }

std::string shortestDecimal(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0.0) return "0";
    NumberBuffer b;
    auto r = std::to_chars(b.text, b.text + sizeof b.text, value);
    b.length = static_cast<int>(r.ptr - b.text);
    for (int i = 0; i < b.length; ++i)
        if (b.text[i] == 'e') b.text[i] = 'E';
    return std::string(b.view());
}

namespace {

// Rounds half to even without depending on the floating-point rounding mode.
template <typename Int>
Int saturatingRound(double value) {
    if (std::isnan(value)) return 0;
    // The default rounding mode rounds halves to even; nothing in the program changes it.
    double r = std::nearbyint(value);
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

}  // namespace

std::int32_t roundHalfEven(double value) { return saturatingRound<std::int32_t>(value); }

std::int16_t roundHalfEven16(double value) { return saturatingRound<std::int16_t>(value); }

}  // namespace kelvaro
