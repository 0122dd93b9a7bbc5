// The clipboard image.
#include "output/qt/clipboard_picture.h"

#include <QByteArray>
#include <QClipboard>

#include "output/bmp_writer.h"
#include "output/emf_writer.h"
#include "output/picture_conversion.h"
#include "output/qt/picture_files.h"
#include "output/raster_limits.h"
#include "output/wmf_writer.h"
#include "render/qt/qt_text_measurer.h"

#include <new>

namespace kelvaro {
namespace {

// Copies the vector's bytes into a new QByteArray of the same length; an empty vector gives an
// empty array.
QByteArray toByteArray(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Where Qt keeps a QImage among a QMimeData's formats (QMimeData::setImageData, imageData).
const QString kQtImageMimeType = QStringLiteral("application/x-qt-image");

}  // namespace

// The bitmap's size is checked against the raster limit once, here, so formats(), formatOf() and
// retrieveData() agree about the bitmap formats for the whole life of the object.
PictureMimeData::PictureMimeData(Picture picture) : picture_(std::move(picture)) {
    const PixelSize size = bitmapSize(picture_);
    bitmapOffered_ = rasterSizeAllowed(size.width, size.height);
}

PictureMimeData::~PictureMimeData() = default;

QStringList PictureMimeData::formats() const {
    // In the order the copy has always offered them.
    QStringList list = {kEmfMimeType, kEmfMimeTypeX, kWmfMimeType, kWmfMimeTypeX};
    // When the bitmap is over the limit, the list holds only the four metafile types and SVG.
    if (bitmapOffered_) list << kQtImageMimeType << kBmpMimeType << kPngMimeType;
    list << kSvgMimeType;
    return list;
}

// Builds the full list on each call, so it can never disagree with formats().
bool PictureMimeData::hasFormat(const QString& mimeType) const { return formats().contains(mimeType); }

std::optional<PictureMimeData::Format> PictureMimeData::formatOf(const QString& mimeType) const {
    if (mimeType == kEmfMimeType || mimeType == kEmfMimeTypeX) return Emf;
    if (mimeType == kWmfMimeType || mimeType == kWmfMimeTypeX) return Wmf;
    if (mimeType == kSvgMimeType) return Svg;
    // When no bitmap is offered, the BMP and PNG types map to no format, and retrieveData passes
    // them on to the base class.
    if (!bitmapOffered_) return std::nullopt;
    if (mimeType == kBmpMimeType) return Bmp;
    if (mimeType == kPngMimeType) return Png;
    return std::nullopt;
}

QVariant PictureMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    // The Qt image type is checked first because formatOf has no format for it.
    if (mimeType == kQtImageMimeType && bitmapOffered_) return image();
    if (const std::optional<Format> format = formatOf(mimeType)) return bytes(*format);
    return QMimeData::retrieveData(mimeType, type);
}

// Each format is encoded on its first request and kept in its own slot of bytes_. Later calls
// return the same array, and the reference lasts as long as this object.
const QByteArray& PictureMimeData::bytes(Format format) const {
    std::optional<QByteArray>& kept = bytes_[static_cast<std::size_t>(format)];
    if (!kept) {
        try {
            kept = encode(format);
        } catch (const std::bad_alloc&) {
            // The slot now holds a value, so this format is not encoded again.
            kept = QByteArray();  // no memory for it: this format stays empty
        }
    }
    return *kept;
}

// The bitmap is drawn at most once and serves the Qt image, BMP and PNG. A failed conversion keeps
// an empty Picture, and because it has no raster, image_ becomes a null QImage.
const QImage& PictureMimeData::image() const {
    if (!image_) {
        if (!bitmap_) {
            ++encodings_;
            bitmap_ = toBitmap(picture_).value_or(Picture());
        }
        image_ = bitmap_->raster ? imageFromRaster(*bitmap_->raster) : QImage();
    }
    return *image_;
}

// encodings_ goes up only when an encoder actually runs. BMP and PNG first call image(), which
// counts its own drawing.
QByteArray PictureMimeData::encode(Format format) const {
    QtTextMeasurer measurer;
    switch (format) {
    case Emf: ++encodings_; return toByteArray(writeEmf(*picture_.recording, measurer));
    case Wmf: {
        ++encodings_;
        // When the conversion to a classic metafile gives nothing, the WMF bytes stay empty, but
        // the attempt is still counted.
        const std::optional<Picture> classic = toClassicMetafile(picture_);
        return classic ? toByteArray(writeWmf(*classic->recording, classic->xExt, classic->yExt).bytes) : QByteArray();
    }
    case Bmp:
        // Called only so that bitmap_ gets filled. After image() returns, bitmap_ always holds a
        // value.
        image();
        if (!bitmap_->raster) return QByteArray();
        ++encodings_;
        return toByteArray(writeBmp(*bitmap_->raster));
    case Png: {
        const QImage& drawn = image();
        if (drawn.isNull()) return QByteArray();
        ++encodings_;
        return pngOfImage(drawn);
    }
    case Svg: ++encodings_; return svgOfPicture(picture_, measurer);
    // kFormats only sizes the cache array. Here it gives empty bytes.
    case kFormats: break;
    }
    return QByteArray();
}

// Refuses anything except an enhanced metafile with a recording, because the EMF and SVG encoders
// dereference the recording. The out-parameter is optional and is left as it was when the picture
// is refused.
std::unique_ptr<PictureMimeData> clipboardPictureData(const Picture& picture, bool* bitmapLeftOut) {
    if (picture.kind != PictureKind::EnhMetafile || !picture.recording) return nullptr;
    auto data = std::make_unique<PictureMimeData>(picture);
    if (bitmapLeftOut) *bitmapLeftOut = !data->bitmapOffered();
    return data;
}

ClipboardCopy putPictureOnClipboard(QClipboard& clipboard, const std::optional<Picture>& picture) {
    // Emptied first, so a missing or refused picture leaves nothing on the clipboard instead of
    // its old content.
    clipboard.clear();
    ClipboardCopy copy;
    if (!picture) return copy;
    std::unique_ptr<PictureMimeData> data = clipboardPictureData(*picture, &copy.bitmapLeftOut);
    // Returns a default copy, because nothing was put on the clipboard.
    if (!data) return ClipboardCopy{};
    copy.bitmapSize = bitmapSize(*picture);
    clipboard.setMimeData(data.release());  // the clipboard owns it from here
    return copy;
}

// The text reports the bitmap size the copy would have had, as width × height in pixels.
UserMessage bitmapLeftOutMessage(const ClipboardCopy& copy) {
    return UserMessage{"画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー",
                       "画像が大きすぎるため、ビットマップ形式ではコピーできませんでした（" +
                           std::to_string(copy.bitmapSize.width) + " × " + std::to_string(copy.bitmapSize.height) +
                           " ピクセル）。\nメタファイル形式とSVG形式ではコピーしました。",
                       MessageIcon::Warning};
}

}  // namespace kelvaro
