// Conversions of an enhanced-metafile picture for the clipboard and the image files: the classic
// metafile picture and the size of the bitmap, and the choice of the file format by name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "output/output_kind.h"
#include "render/picture.h"
#include "settings/units.h"

namespace kelvaro {

// The classic metafile picture of an enhanced one: the same drawing, with the extents
// picture width and height x 0.5669292 (twips), rounded. Nothing unless the picture is kind 4.
std::optional<Picture> toClassicMetafile(const Picture& picture);

struct PixelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The bitmap copy's size: the picture's width and height in twips over the twips per pixel,
// rounded. Zero for a picture that is neither an enhanced nor a classic metafile.
PixelSize bitmapSize(const Picture& picture, double twipsPerPixelX = kScreenTwipsPerPixel,
                     double twipsPerPixelY = kScreenTwipsPerPixel);

// The save dialog's filters: the three picture formats, then the three that most Linux programs open.
inline constexpr std::array<OutputKind, 6> kImageFileKinds = {OutputKind::Emf, OutputKind::Wmf, OutputKind::Bmp,
                                                              OutputKind::Png, OutputKind::Svg, OutputKind::Pdf};

struct ImageFileChoice {
    OutputKind format = OutputKind::None;
    std::string fileName;  // with the extension appended when the filter chose the format
};

// The save command's choice: by the last four characters of the name (".EMF", ".WMF", ".BMP",
// ".PNG", ".SVG", ".PDF", any case), else by the filter entry (1 EMF, 2 WMF, 3 BMP, 4 PNG, 5 SVG,
// 6 PDF), which appends its extension; any other entry saves nothing.
ImageFileChoice chooseImageFileFormat(const std::string& fileName, int filterIndex);

}  // namespace kelvaro
