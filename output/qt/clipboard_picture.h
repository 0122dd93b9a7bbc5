// The clipboard image: one picture offered as an enhanced metafile, a classic metafile and a
// bitmap, so that other programs paste whichever they understand.
#pragma once

#include <QMimeData>

#include <memory>
#include <optional>

#include "document/user_message.h"
#include "output/picture_conversion.h"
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
// picture as an SVG file. Nothing for a picture that is no enhanced metafile. A bitmap copy beyond
// the raster limit (or beyond the memory there is) is left out, and `bitmapLeftOut` says so.
std::unique_ptr<QMimeData> clipboardPictureData(const Picture& picture, const TextMeasurer& measurer,
                                                bool* bitmapLeftOut = nullptr);

// What became of a copy: the bitmap formats may have been left out.
struct ClipboardCopy {
    bool bitmapLeftOut = false;
    PixelSize bitmapSize;  // the size the bitmap copy would have had
};

// Empties the clipboard and puts the picture on it; after a range error (no picture) the
// clipboard stays empty.
ClipboardCopy putPictureOnClipboard(QClipboard& clipboard, const std::optional<Picture>& picture,
                                    const TextMeasurer& measurer);

// The window's message for a copy without its bitmap formats.
UserMessage bitmapLeftOutMessage(const ClipboardCopy& copy);

}  // namespace kelvaro
