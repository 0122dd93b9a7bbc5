// Units of the page and the screen. Lengths are twips (1/1440 inch) unless a name says otherwise;
// the recording's frame is in hundredths of a millimetre.
#pragma once

#include <cstdint>

namespace kelvaro {

// The program's millimetre: rows 18..21, the papers and the printer offsets convert with it.
inline constexpr double kTwipsPerMm = 56.7;
// A hundredth of a millimetre as the picture's frame and the bitmap size count it.
inline constexpr double kTwipsPerHmm = 0.5669292;
inline constexpr int kTwipsPerPoint = 20;
inline constexpr int kTwipsPerInch = 1440;
// The screen at 96 dots per inch; also the units per point of the fonts a pass creates.
inline constexpr int kScreenTwipsPerPixel = 15;

// The recording's map mode: logical twips stretched onto the device area on each axis apart.
inline constexpr std::int32_t kMapModeAnisotropic = 8;

}  // namespace kelvaro
