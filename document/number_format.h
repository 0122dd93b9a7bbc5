// Every notation in which the program writes a number: CSV cells, millimetres, fit coefficients,
// the coordinate monitor and tick labels, all independent of the C locale.
#pragma once

#include <string>

namespace kelvaro {

// The writer's cell notation: at most 15 significant digits, no "0" before the point (.5, -.25),
// no point for integral values, exponent form "1E-05" / "1.5E+20" below 1E-4 and from 1E+15 on.
// Non-finite values give the empty text.
std::string formatCsvNumber(double value);
// The same, appended to `out` (no allocation of its own).
void appendCsvNumber(std::string& out, double value);
// The same, written to `out`, which has room for kCsvNumberMaxChars; returns the end.
inline constexpr int kCsvNumberMaxChars = 32;
char* writeCsvNumber(char* out, double value);

// Pattern "####.##": at most two decimals, no trailing zeros, the point always written, no digit
// before it below 1 (21.164 "21.16", 20 "20.", 0.5 ".5", 0 "."). Non-finite values give "".
std::string formatMillimetres(double value);

// Pattern "#.####E+" of fitted coefficients: one digit, at most four decimals without trailing
// zeros, the point always written, E, the exponent's sign and digits without leading zeros
// (1234.5 "1.2345E+3", -0.000123 "-1.23E-4", 2.5 "2.5E+0", 2 "2.E+0", 0 "0.E+0").
std::string formatFitNumber(double value);

// Pattern "#.####" of the coordinate monitor: at most four decimals, the point always written,
// no digit before it below 1 (100 "100.", 0.25 ".25").
std::string formatCoordinate(double value);

enum class ExponentSign { Always, NegativeOnly };
// Patterns "#.###E+" (ExponentSign::Always) and "#.###E-" (NegativeOnly): one digit, at most
// three decimals, the point always written (50000 "5.E+4", 0.00005 "5.E-5", 500 "5.E2" for E-).
std::string formatCoordinateExp(double value, ExponentSign sign = ExponentSign::Always);

// The monitor text for the axis position u (data units, or the decimal exponent on a logarithmic
// axis): the value is 10^u when `logarithmic`, else u as a 32-bit float; the pattern is "#.####",
// "#.###E+" when |u| > 9999 or "#.###E-" when |u| < 0.0001, compared as 32-bit floats.
std::string formatMonitorValue(double u, bool logarithmic = false);

// Tick labels of a linear axis. The probe text decides whether the labels need a common factor:
// a leading blank for values not below 0 (a minus sign otherwise), no "0" before the point, at
// most 15 significant digits (1200 " 1200", -100 "-100", 0.25 " .25").
std::string labelProbeText(double value);
// True when the probe text of the first or the last tick is longer than 4 characters.
bool labelsNeedCommonFactor(double firstTick, double lastTick);
// A value label: shortest decimal with at most 15 significant digits and a "0" before the point
// (0.2 "0.2", 12 "12", 1E+20 "1E+20").
std::string tickLabelText(double value);
// A value label under the common factor 10^p: tickLabelText(value / 10^p).
std::string scaledTickLabelText(double value, int p);
// The factor exponent label (p) and a decade's exponent label (k): the integer as text.
std::string exponentLabelText(int exponent);
// The constant texts drawn with them: "×10" before a common factor's exponent, "10" as a decade's base.
inline constexpr const char* kCommonFactorText = "×10";
inline constexpr const char* kDecadeBaseText = "10";

// Shortest decimal text that reads back to the same double (2 "2", 2.5 "2.5", 0.1 "0.1").
std::string shortestDecimal(double value);

}  // namespace kelvaro
