// Writing numbers. Formatting goes through std::to_chars so that the locale that Qt installs at
// start-up can never turn the decimal point into a comma.
#include "document/number_format.h"

#include "document/exact_powers_of_ten.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace kelvaro {
namespace {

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

void upperCaseExponent(NumberBuffer& b) {
    for (int i = 0; i < b.length; ++i)
        if (b.text[i] == 'e') b.text[i] = 'E';
}

// "%.15G"-like text with 'E'; exponent form below 1E-4 and from 1E+15 on.
NumberBuffer generalDigits(double value) {
    NumberBuffer b;
    int precision = 15;
    // Fifteen digits would round the largest doubles up beyond the range; seventeen read back.
    if (std::fabs(value) > 1.7976931348623e308) precision = 17;
    auto r = std::to_chars(b.text, b.text + sizeof b.text, value, std::chars_format::general, precision);
    b.length = static_cast<int>(r.ptr - b.text);
    upperCaseExponent(b);
    return b;
}

// A decimal integer / 10^decimals.
struct ShortDecimal {
    std::uint64_t integer = 0;
    int decimals = 0;
};

// The decimal with at most 15 significant digits that reads back to the magnitude: rounding it
// to 15 digits gives that decimal too (for normal doubles), so it is what the CSV notation asks
// for. Most data have a few decimals; their decimal is found by trying n / 10^d for d = 0, 1,
// ..., which is exact arithmetic but for the one rounding checked.
std::optional<ShortDecimal> shortDecimal(double magnitude) {
    for (int d = 0; d <= 15; ++d) {
        double scaled = magnitude * kExactPowersOfTen[d];
        if (scaled >= 1e15) return std::nullopt;
        // Truncating after adding a half rounds well enough here: the checks below decide.
        double n = static_cast<double>(static_cast<std::uint64_t>(scaled + 0.5));
        // The right d leaves scaled within a few units of its last bit from n; the division
        // decides, and is skipped where n is plainly too far.
        if (std::fabs(n - scaled) <= scaled * 1e-15 && n / kExactPowersOfTen[d] == magnitude)
            return ShortDecimal{static_cast<std::uint64_t>(n), d};
    }
    return std::nullopt;
}

// A decimal's significant digits without trailing zeros, and the decimal exponent of the first.
struct SignificantDigits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

SignificantDigits significantDigits(ShortDecimal decimal) {
    SignificantDigits s;
    s.count = static_cast<int>(std::to_chars(s.digits, s.digits + sizeof s.digits, decimal.integer).ptr - s.digits);
    s.exponent = s.count - 1 - decimal.decimals;
    while (s.count > 1 && s.digits[s.count - 1] == '0') --s.count;
    return s;
}

// "1E-05", "1.5E+20": at least two exponent digits.
char* writeExponentForm(char* t, const SignificantDigits& s) {
    *t++ = s.digits[0];
    if (s.count > 1) {
        *t++ = '.';
        for (int i = 1; i < s.count; ++i) *t++ = s.digits[i];
    }
    *t++ = 'E';
    *t++ = s.exponent < 0 ? '-' : '+';
    int exponentDigits = s.exponent < 0 ? -s.exponent : s.exponent;
    if (exponentDigits < 10) *t++ = '0';
    return std::to_chars(t, t + 4, exponentDigits).ptr;
}

// "120", "12.5": the value is 1 or more.
char* writeWholeForm(char* t, const SignificantDigits& s) {
    for (int i = 0; i <= s.exponent; ++i) *t++ = i < s.count ? s.digits[i] : '0';
    if (s.count > s.exponent + 1) {
        *t++ = '.';
        for (int i = s.exponent + 1; i < s.count; ++i) *t++ = s.digits[i];
    }
    return t;
}

// ".05": the value is below 1.
char* writeFractionForm(char* t, const SignificantDigits& s) {
    *t++ = '.';
    for (int i = -1; i > s.exponent; --i) *t++ = '0';
    for (int i = 0; i < s.count; ++i) *t++ = s.digits[i];
    return t;
}

// The CSV notation through shortDecimal; nullptr where that finds no decimal.
char* writeShortCsvNumber(char* out, double value) {
    const bool negative = value < 0;
    const std::optional<ShortDecimal> decimal = shortDecimal(negative ? -value : value);
    if (!decimal || decimal->integer == 0) return nullptr;
    const SignificantDigits s = significantDigits(*decimal);
    char* t = out;
    if (negative) *t++ = '-';
    if (s.exponent < -4 || s.exponent >= 15) return writeExponentForm(t, s);
    if (s.exponent >= 0) return writeWholeForm(t, s);
    return writeFractionForm(t, s);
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
    upperCaseExponent(b);
    return std::string(b.view());
}

}  // namespace kelvaro
