// Numbers in PDF files: their text in content streams, and arrays of reals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPDFObjectHandle;

namespace kelvaro {

inline constexpr double kPointsPerTwip = 1.0 / 20;

// An integer as it is.
void appendPdfInt(std::string& out, std::int64_t v);
// A number rounded to three decimals, without trailing zeros; a non-finite value is 0.
void appendPdfNumber(std::string& out, double v);
// An array of reals in the text of appendPdfNumber.
QPDFObjectHandle pdfRealArray(const std::vector<double>& values);

}  // namespace kelvaro
