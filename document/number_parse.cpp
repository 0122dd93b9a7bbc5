// Reading numbers from texts. Parsing goes through std::from_chars so that the locale that Qt
// installs at start-up can never turn the decimal point into a comma.
#include "document/number_parse.h"

#include "document/exact_powers_of_ten.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kelvaro {
namespace {

bool isSkippedInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The radix after "&": 16 for H, 8 for O, 0 for anything else.
int radixOfMark(char c) {
    if (c == 'H' || c == 'h') return 16;
    if (c == 'O' || c == 'o') return 8;
    return 0;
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

// Takes a sign if one comes next; true for a minus.
bool takeSign(SkippingCursor& cursor) {
    const char c = cursor.peek();
    if (!isSign(c)) return false;
    cursor.advance();
    return c == '-';
}

// The significant digits of a decimal: its value is digits * 10^exponent.
struct DecimalDigits {
    char digits[kMaxSignificantDigits + 32];
    int count = 0;
    std::uint64_t mantissa = 0;  // the digits as an integer while they fit
    long long exponent = 0;
    bool anyDigit = false;

    // Keeps a significant digit; false when there are enough of them already. Leading zeros
    // are no significant digits.
    bool keep(char d) {
        anyDigit = true;
        if (count >= kMaxSignificantDigits) return false;
        if (count > 0 || d != '0') {
            if (count < 19) mantissa = mantissa * 10 + static_cast<unsigned>(d - '0');
            digits[count++] = d;
        }
        return true;
    }
};

// digits [. digits]
void readMantissa(SkippingCursor& cursor, DecimalDigits& d) {
    char c = cursor.peek();
    for (; isDigit(c); c = cursor.peek()) {
        if (!d.keep(c) && d.exponent < kExponentClamp) ++d.exponent;
        cursor.advance();
    }
    if (c != '.') return;
    cursor.advance();
    for (c = cursor.peek(); isDigit(c); c = cursor.peek()) {
        if (d.keep(c) && d.exponent > -kExponentClamp) --d.exponent;
        cursor.advance();
    }
}

// [sign] digits after the E or D, clamped.
long long readExponent(SkippingCursor& cursor) {
    const bool negative = takeSign(cursor);
    long long written = 0;
    for (char c = cursor.peek(); isDigit(c); c = cursor.peek()) {
        if (written < kExponentClamp) written = written * 10 + (c - '0');
        cursor.advance();
    }
    return negative ? -written : written;
}

// The double nearest to the digits, which are not all zeros.
double digitsValue(DecimalDigits& d) {
    if (d.count <= 19 && d.mantissa <= (std::uint64_t{1} << 53) && d.exponent >= -22 && d.exponent <= 22) {
        // Both the integer and the power of ten are exact doubles: one rounding, the correct one.
        const auto value = static_cast<double>(d.mantissa);
        return d.exponent < 0 ? value / kExactPowersOfTen[-d.exponent] : value * kExactPowersOfTen[d.exponent];
    }
    // The decimal exponent of the leading digit decides overflow and underflow outright.
    const long long magnitude = d.exponent + d.count;
    if (magnitude > 400) return std::numeric_limits<double>::infinity();
    if (magnitude < -400) return 0.0;
    d.digits[d.count] = 'e';
    auto written = std::to_chars(d.digits + d.count + 1, d.digits + sizeof d.digits, d.exponent);
    double value;
    auto result = std::from_chars(d.digits, written.ptr, value);
    if (result.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (result.ec != std::errc()) return 0.0;
    return value;
}

double decimalValue(SkippingCursor& cursor) {
    const bool negative = takeSign(cursor);
    DecimalDigits d;
    readMantissa(cursor, d);
    if (!d.anyDigit) return 0.0;
    if (isExponentMark(cursor.peek())) {
        cursor.advance();
        d.exponent += readExponent(cursor);
    }
    if (d.count == 0) return 0.0;
    const double value = digitsValue(d);
    return negative ? -value : value;
}

// "&H" hex digits or "&O" octal digits; anything else after "&" is 0.
double radixPrefixValue(SkippingCursor& cursor) {
    cursor.advance();
    const int radix = radixOfMark(cursor.peek());
    if (radix == 0) return 0.0;
    cursor.advance();
    return radixValue(cursor, radix);
}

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

// Other numbers without blanks are taken whole by from_chars; its forms are a subset of ours
// once "inf" and "nan" are kept out by the first and last characters.
bool wholeFromChars(std::string_view text, double& value) {
    if (text.empty()) return false;
    const std::size_t first = text[0] == '-' ? 1 : 0;
    const char last = text.back();
    if (first >= text.size() || !(isDigit(text[first]) || text[first] == '.') || !(isDigit(last) || last == '.'))
        return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string_view withoutEdgeBlanks(std::string_view text) {
    auto isEdgeBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isEdgeBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isEdgeBlank(text.back())) text.remove_suffix(1);
    return text;
}

// "&H" or "&O" followed by at least one digit of its radix and nothing else.
bool isRadixForm(std::string_view text) {
    if (text.size() < 3) return false;
    const int radix = radixOfMark(text[1]);
    if (radix == 0) return false;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int d = hexDigitValue(text[i]);
        if (d < 0 || d >= radix) return false;
    }
    return true;
}

// How far [sign] digits[,digits] [. digits] reaches from the start of a text.
struct MantissaForm {
    std::size_t end = 0;
    bool anyDigit = false;
    bool groupSeparators = false;
};

MantissaForm scanMantissaForm(std::string_view text) {
    MantissaForm form;
    const std::size_t n = text.size();
    std::size_t i = isSign(text[0]) ? 1 : 0;
    for (; i < n; ++i) {
        if (isDigit(text[i])) form.anyDigit = true;
        else if (text[i] == ',' && form.anyDigit && i + 1 < n && isDigit(text[i + 1])) form.groupSeparators = true;
        else break;
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i) form.anyDigit = true;
    }
    form.end = i;
    return form;
}

// True when the text from `i` on is empty or a whole exponent part E|D [sign] digits.
bool isExponentTail(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    if (i == n) return true;
    if (!isExponentMark(text[i])) return false;
    ++i;
    if (i < n && isSign(text[i])) ++i;
    if (i == n || !isDigit(text[i])) return false;
    while (i < n && isDigit(text[i])) ++i;
    return i == n;
}

bool hasFiniteValue(std::string_view text, bool groupSeparators) {
    if (!groupSeparators) return std::isfinite(numericPrefix(text));
    std::string withoutSeparators;
    withoutSeparators.reserve(text.size());
    for (char c : text)
        if (c != ',') withoutSeparators += c;
    return std::isfinite(numericPrefix(withoutSeparators));
}

}  // namespace

double numericPrefix(std::string_view text) {
    double value;
    if (plainDecimal(text, value)) return value;
    if (wholeFromChars(text, value)) return value;
    SkippingCursor cursor(text);
    if (cursor.peek() == '&') return radixPrefixValue(cursor);
    return decimalValue(cursor);
}

bool isNumeric(std::string_view text) {
    text = withoutEdgeBlanks(text);
    if (text.empty()) return false;
    if (text[0] == '&') return isRadixForm(text) && std::isfinite(numericPrefix(text));
    const MantissaForm form = scanMantissaForm(text);
    if (!form.anyDigit || !isExponentTail(text, form.end)) return false;
    return hasFiniteValue(text, form.groupSeparators);
}

}  // namespace kelvaro
