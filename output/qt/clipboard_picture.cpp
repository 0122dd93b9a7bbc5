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

std::unique_ptr<QMimeData> clipboardPictureData(const Picture& picture, const TextMeasurer& measurer) {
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
    if (std::optional<Picture> bitmap = toBitmap(picture)) {
        const QImage image = imageFromRaster(*bitmap->raster);
        data->setImageData(image);
        data->setData(kBmpMimeType, toByteArray(writeBmp(*bitmap->raster)));
        data->setData(kPngMimeType, pngOfImage(image));
    }
    data->setData(kSvgMimeType, svgOfPicture(picture, measurer));
    return data;
}

void putPictureOnClipboard(QClipboard& clipboard, const std::optional<Picture>& picture, const TextMeasurer& measurer) {
    clipboard.clear();
    if (!picture) return;
    std::unique_ptr<QMimeData> data = clipboardPictureData(*picture, measurer);
    if (data) clipboard.setMimeData(data.release());  // the clipboard owns it from here
}

}  // namespace kelvaro
