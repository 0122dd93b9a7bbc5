// Placeable Windows Metafile (WMF) files: the classic metafile made from a recording, as older
// programs read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

enum WmfFunction : std::uint16_t {
    kWmfEof = 0x0000,
    kWmfSetBkMode = 0x0102,
    kWmfSetMapMode = 0x0103,
    kWmfSelectObject = 0x012D,
    kWmfDeleteObject = 0x01F0,
    kWmfSetBkColor = 0x0201,
    kWmfSetTextColor = 0x0209,
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfLineTo = 0x0213,
    kWmfMoveTo = 0x0214,
    kWmfCreatePenIndirect = 0x02FA,
    kWmfCreateFontIndirect = 0x02FB,
    kWmfCreateBrushIndirect = 0x02FC,
    kWmfEllipse = 0x0418,
    kWmfRectangle = 0x041B,
    kWmfTextOut = 0x0521,
};

constexpr std::uint32_t kWmfPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kWmfPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;

struct WmfResult {
    std::vector<std::uint8_t> bytes;
    // Set when a coordinate or size did not fit the format's 16 bits and was clamped.
    bool clamped = false;
    std::string warning;  // UTF-8; empty unless clamped
};

// The metafile of a picture xExtTwips x yExtTwips twips (the classic metafile picture's extents):
// map mode MM_ANISOTROPIC, window origin (0, 0) and extent (xExtTwips, yExtTwips), one logical
// unit per twip, the recording's frame mapped onto that window. Texts and face names in CP932.
WmfResult writeWmf(const Recording& recording, std::int32_t xExtTwips, std::int32_t yExtTwips);

}  // namespace kelvaro
