// The clipboard image: one picture offered as an enhanced metafile, a classic metafile and a
// bitmap, so that other programs paste whichever they understand.
#pragma once

#include <QImage>
#include <QMimeData>

#include <array>
#include <memory>
#include <optional>

#include "document/user_message.h"
#include "output/picture_conversion.h"
#include "render/picture.h"

class QClipboard;

namespace kelvaro {

// MIME types of the two metafile formats (with the x- variants that older programs ask for).
inline constexpr const char* kEmfMimeType = "image/emf";
inline constexpr const char* kEmfMimeTypeX = "image/x-emf";
inline constexpr const char* kWmfMimeType = "image/wmf";
inline constexpr const char* kWmfMimeTypeX = "image/x-wmf";
inline constexpr const char* kBmpMimeType = "image/bmp";
// What most Linux programs paste: the bitmap copy as PNG and the picture as SVG.
inline constexpr const char* kPngMimeType = "image/png";
inline constexpr const char* kSvgMimeType = "image/svg+xml";

// The clipboard's picture: the three formats of an enhanced-metafile picture (its EMF file, its
// classic metafile as a placeable WMF file, its bitmap copy as image data, a BMP file and a PNG
// file) and the picture as an SVG file. Each format is encoded when a program first asks for it
// and kept, so a copy or a save encodes nothing that no one pastes. The data holds the picture's
// recording and measures its texts itself, since the clipboard may outlive the window. A bitmap
// copy beyond the raster limit is not offered.
class PictureMimeData : public QMimeData {
public:
    explicit PictureMimeData(Picture picture);
    ~PictureMimeData() override;

    bool bitmapOffered() const { return bitmapOffered_; }
    // How many encoders have run so far: EMF, WMF, the drawn bitmap, BMP, PNG, SVG, each once at most.
    int encodings() const { return encodings_; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    enum Format { Emf, Wmf, Bmp, Png, Svg, kFormats };
    std::optional<Format> formatOf(const QString& mimeType) const;
    const QByteArray& bytes(Format format) const;
    const QImage& image() const;
    QByteArray encode(Format format) const;

    Picture picture_;
    bool bitmapOffered_ = false;
    mutable std::array<std::optional<QByteArray>, kFormats> bytes_;
    mutable std::optional<Picture> bitmap_;  // the drawn bitmap copy (no raster when it failed)
    mutable std::optional<QImage> image_;
    mutable int encodings_ = 0;
};

// The clipboard's data of a picture; nothing for a picture that is no enhanced metafile.
// `bitmapLeftOut` says whether the bitmap formats are missing.
std::unique_ptr<PictureMimeData> clipboardPictureData(const Picture& picture, bool* bitmapLeftOut = nullptr);

// What became of a copy: the bitmap formats may have been left out.
struct ClipboardCopy {
    bool bitmapLeftOut = false;
    PixelSize bitmapSize;  // the size the bitmap copy would have had
};

// Empties the clipboard and puts the picture on it; after a range error (no picture) the
// clipboard stays empty.
ClipboardCopy putPictureOnClipboard(QClipboard& clipboard, const std::optional<Picture>& picture);

// The window's message for a copy without its bitmap formats.
UserMessage bitmapLeftOutMessage(const ClipboardCopy& copy);

}  // namespace kelvaro
