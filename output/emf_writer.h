// Enhanced Metafile (EMF) files of a recording, for other programs to open and for the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

class TextMeasurer;

// The record types written.
enum EmfRecordType : std::uint32_t {
    kEmrHeader = 1,
    kEmrPolyBezier = 2,
    kEmrPolylineTo = 6,
    kEmrSetWindowExtEx = 9,
    kEmrSetWindowOrgEx = 10,
    kEmrSetViewportExtEx = 11,
    kEmrSetViewportOrgEx = 12,
    kEmrEof = 14,
    kEmrSetMapMode = 17,
    kEmrSetBkMode = 18,
    kEmrSetTextColor = 24,
    kEmrSetBkColor = 25,
    kEmrMoveToEx = 27,
    kEmrSaveDc = 33,
    kEmrRestoreDc = 34,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrEllipse = 42,
    kEmrBeginPath = 59,
    kEmrEndPath = 60,
    kEmrCloseFigure = 61,
    kEmrStrokeAndFillPath = 63,
    kEmrRectangle = 43,
    kEmrLineTo = 54,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutW = 84,
    kEmrPolyBezier16 = 85,
    kEmrPolylineTo16 = 89,
    kEmrExtCreatePen = 95,
};

// Stock objects are selected as 0x80000000 | id.
constexpr std::uint32_t kEmfStockWhiteBrush = 0x80000000u;
constexpr std::uint32_t kEmfStockBlackBrush = 0x80000004u;
constexpr std::uint32_t kEmfStockNullBrush = 0x80000005u;
constexpr std::uint32_t kEmfStockWhitePen = 0x80000006u;
constexpr std::uint32_t kEmfStockBlackPen = 0x80000007u;
constexpr std::uint32_t kEmfStockNullPen = 0x80000008u;
constexpr std::uint32_t kEmfStockSystemFont = 0x8000000Du;

// A wider pen is written as the geometric pen GDI makes of it: solid, round ends and joins.
constexpr std::uint32_t kEmfGeometricPenStyle = 0x00010000u;

constexpr std::size_t kEmfHeaderSize = 108;  // with the pixel format and micrometre extensions

// The whole file. The header carries the frame as the pass set it (hundredths of a millimetre),
// the bounds of what is drawn in reference-device pixels, the reference device, a description and
// the size of the object table ("Kelvaro", "Graph"). Texts get their character advances from the measurer, so that a
// player with other fonts keeps each text as wide as ours.
std::vector<std::uint8_t> writeEmf(const Recording& recording, const TextMeasurer& measurer);

}  // namespace kelvaro
