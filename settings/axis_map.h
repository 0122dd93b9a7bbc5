// The map of one axis from axis space to device twips, as a pass laid the axis out.
#pragma once

namespace kelvaro {

// Axis space is the data value on a linear axis and its decimal exponent on a logarithmic one. A
// device coordinate is value x scale + offset across (X) and offset - value x scale down (Y1, Y2).
// A scale of 0 is an axis the pass did not lay out.
struct AxisMap {
    float scale = 0;
    float offset = 0;
    bool isLog = false;

    bool laidOut() const { return scale != 0; }
    // Unrounded device coordinates of an axis-space value.
    double deviceX(double value) const { return value * static_cast<double>(scale) + static_cast<double>(offset); }
    double deviceY(double value) const { return static_cast<double>(offset) - value * static_cast<double>(scale); }
    // The axis-space value at a device coordinate.
    double valueAtX(double x) const { return (x - static_cast<double>(offset)) / static_cast<double>(scale); }
    double valueAtY(double y) const { return -(y - static_cast<double>(offset)) / static_cast<double>(scale); }
};

}  // namespace kelvaro
