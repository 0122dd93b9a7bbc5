// The clipboard image.
#include "output/qt/clipboard_picture.h"

#include <QByteArray>
#include <QClipboard>

#include "output/bmp_writer.h"
#include "output/emf_writer.h"
#include "output/picture_conversion.h"
#include "output/qt/picture_files.h"
#include "output/wmf_writer.h"

namespace kelvaro {
namespace {

QByteArray toByteArray(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::unique_ptr<QMimeData> clipboardPictureData(const Picture& picture, const TextMeasurer& measurer,
                                                bool* bitmapLeftOut) {
    if (picture.kind != PictureKind::EnhMetafile || !picture.recording) return nullptr;
    auto data = std::make_unique<QMimeData>();
    QByteArray emf = toByteArray(writeEmf(*picture.recording, measurer));
    data->setData(kEmfMimeType, emf);
    data->setData(kEmfMimeTypeX, emf);
    if (std::optional<Picture> classic = toClassicMetafile(picture)) {
        QByteArray wmf = toByteArray(writeWmf(*classic->recording, classic->xExt, classic->yExt).bytes);
        data->setData(kWmfMimeType, wmf);
        data->setData(kWmfMimeTypeX, wmf);
    }
    std::optional<Picture> bitmap = toBitmap(picture);
    if (bitmap) {
        const QImage image = imageFromRaster(*bitmap->raster);
        data->setImageData(image);
        data->setData(kBmpMimeType, toByteArray(writeBmp(*bitmap->raster)));
        data->setData(kPngMimeType, pngOfImage(image));
    }
    if (bitmapLeftOut) *bitmapLeftOut = !bitmap;
    data->setData(kSvgMimeType, svgOfPicture(picture, measurer));
    return data;
}

ClipboardCopy putPictureOnClipboard(QClipboard& clipboard, const std::optional<Picture>& picture,
                                    const TextMeasurer& measurer) {
    clipboard.clear();
    ClipboardCopy copy;
    if (!picture) return copy;
    std::unique_ptr<QMimeData> data = clipboardPictureData(*picture, measurer, &copy.bitmapLeftOut);
    if (!data) return ClipboardCopy{};
    copy.bitmapSize = bitmapSize(*picture);
    clipboard.setMimeData(data.release());  // the clipboard owns it from here
    return copy;
}

UserMessage bitmapLeftOutMessage(const ClipboardCopy& copy) {
    return UserMessage{"画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー",
                       "画像が大きすぎるため、ビットマップ形式ではコピーできませんでした（" +
                           std::to_string(copy.bitmapSize.width) + " × " + std::to_string(copy.bitmapSize.height) +
                           " ピクセル）。\nメタファイル形式とSVG形式ではコピーしました。",
                       MessageIcon::Warning};
}

}  // namespace kelvaro
