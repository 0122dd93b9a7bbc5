// The clipboard image: one picture offered as an enhanced metafile, a classic metafile and a
// bitmap, so that other programs paste whichever they understand.
#pragma once

#include <QMimeData>

#include <memory>
#include <optional>

#include "render/picture.h"

class QClipboard;

namespace kelvaro {

class TextMeasurer;

// MIME types of the two metafile formats (with the x- variants that older programs ask for).
inline constexpr const char* kEmfMimeType = "image/emf";
inline constexpr const char* kEmfMimeTypeX = "image/x-emf";
inline constexpr const char* kWmfMimeType = "image/wmf";
inline constexpr const char* kWmfMimeTypeX = "image/x-wmf";
inline constexpr const char* kBmpMimeType = "image/bmp";
// What most Linux programs paste: the bitmap copy as PNG and the picture as SVG.
inline constexpr const char* kPngMimeType = "image/png";
inline constexpr const char* kSvgMimeType = "image/svg+xml";

// The three formats of an enhanced-metafile picture: its EMF file, its classic metafile as a
// placeable WMF file, and its bitmap copy (as image data, a BMP file and a PNG file); and the
// picture as an SVG file. Nothing for a picture that is no enhanced metafile.
std::unique_ptr<QMimeData> clipboardPictureData(const Picture& picture, const TextMeasurer& measurer);

// Empties the clipboard and puts the picture on it; after a range error (no picture) the
// clipboard stays empty.
void putPictureOnClipboard(QClipboard& clipboard, const std::optional<Picture>& picture, const TextMeasurer& measurer);

}  // namespace kelvaro
