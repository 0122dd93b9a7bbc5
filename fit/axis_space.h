// Axis space: the values an axis lays out, the decimal logarithm of the data on a logarithmic axis.
#pragma once

namespace kelvaro {

// Decimal logarithm of each coordinate on a logarithmic axis, in place. Returns true when the
// point is rejected: a value not above 0 on a logarithmic axis, or a value that is no finite number.
bool toAxisSpace(double& x, double& y, bool xLog, bool yLog);

}  // namespace kelvaro
