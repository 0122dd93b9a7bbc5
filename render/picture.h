// A finished drawing as it travels through the program: a recorded vector drawing (enhanced or
// classic metafile) or a bitmap, with its size in hundredths of a millimetre.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

enum class PictureKind : std::int16_t { Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };

// 24-bit pixels, top row first, each 0x00RRGGBB.
struct Raster {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// Owns its drawing; copies share it.
struct Picture {
    PictureKind kind = PictureKind::EnhMetafile;
    std::shared_ptr<const Recording> recording;  // kinds 2 and 4
    std::shared_ptr<const Raster> raster;        // kind 1
    std::int32_t widthHmm = 0;
    std::int32_t heightHmm = 0;
    std::int32_t xExt = 0;  // kind 2: extents of the classic metafile
    std::int32_t yExt = 0;
};

// Wraps a finished recording as an enhanced-metafile picture; nothing for a missing recording.
std::optional<Picture> pictureFromRecording(std::shared_ptr<const Recording> recording);

}  // namespace kelvaro
