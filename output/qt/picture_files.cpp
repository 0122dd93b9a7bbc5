// Bitmap copies and image files.
#include "output/qt/picture_files.h"

#include <QPainter>

#include <new>

#include "output/bmp_writer.h"
#include "output/raster_limits.h"
#include "document/atomic_file.h"
#include "output/emf_writer.h"
#include "output/pdf_writer.h"
#include "output/png_writer.h"
#include "output/qt/pdf_font_files.h"
#include "output/svg_writer.h"
#include "output/wmf_writer.h"
#include "render/qt/painter_playback.h"
#include "settings/units.h"

namespace kelvaro {
namespace {

// The error text when pixel memory cannot be had, whether a null image or a caught bad_alloc.
const char* const kNoMemory = "not enough memory for the picture";

// A view over the array's bytes, not a copy: it is valid only while `bytes` lives and is
// unchanged.
std::string_view bytesOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The picture as a PDF page of its own size, standing for a 1200 dpi printer: the frame fills the
// page, so one twip of the drawing stays one twip.
std::string picturePdf(const Picture& picture, const TextMeasurer& measurer) {
    // The page's size in twips comes from the picture's size in hundredths of a millimetre, so the
    // PDF page has the picture's physical size.
    PdfPage page(picture.widthHmm * kTwipsPerHmm, picture.heightHmm * kTwipsPerHmm, kPdfTwipsPerDot);
    // The window maps the recording's frame onto the whole page, from its top-left corner.
    page.window = windowRectForFrame(*picture.recording, PageRect{0, 0, page.widthTwips, page.heightTwips});
    return writePdf(*picture.recording, page, measurer, QtPdfFontSource());
}

// The picture as an SVG page of its bitmap copy's size, handed to `write` in pieces.
bool pictureSvg(const Picture& picture, const TextMeasurer& measurer, const FilePieceWriter& write) {
    // The frame is the bitmap copy's pixel size, so one SVG user unit is one pixel of that copy.
    const PixelSize size = bitmapSize(picture);
    const PageRect frame{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    return writeSvg(*picture.recording, size.width, size.height, windowRectForFrame(*picture.recording, frame),
                    measurer, write);
}

}  // namespace

QImage renderPictureImage(const Picture& picture, int widthPx, int heightPx) {
    // A bitmap picture has no recording to play, and neither does a picture without one; both give
    // a null image.
    if (!picture.recording || picture.kind == PictureKind::Bitmap) return QImage();
    // The size is checked before QImage takes any pixel memory.
    if (!rasterSizeAllowed(widthPx, heightPx)) return QImage();
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    // A null image here means the allocation failed; the caller sees that as no memory.
    if (image.isNull()) return image;
    // White first, because the playback draws only what the recording paints.
    image.fill(Qt::white);
    QPainter painter(&image);
    playRecordingInFrame(painter, *picture.recording, QRectF(0, 0, widthPx, heightPx));
    // The painter is ended before the image is returned, so every drawing step has reached the
    // pixels.
    painter.end();
    return image;
}

Raster rasterFromImage(const QImage& image) {
    Raster raster;
    if (image.isNull()) return raster;
    // Converting to RGB32 makes each pixel one 32-bit word in 0xAARRGGBB order, which the loop
    // reads directly.
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    raster.width = rgb.width();
    raster.height = rgb.height();
    raster.pixels.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
    for (int y = 0; y < raster.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint32_t* out =
            raster.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.width);
        // The mask drops the alpha byte: 0xFF336699 is stored as 0x336699.
        for (int x = 0; x < raster.width; ++x) out[x] = line[x] & 0xFFFFFFu;
    }
    return raster;
}

QImage imageFromRaster(const Raster& raster) {
    // An empty size, or a pixel count that differs from width times height, gives a null image
    // instead of reading past the vector.
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.pixels.size() != static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height))
        return QImage();
    QImage image(raster.width, raster.height, QImage::Format_RGB32);
    for (int y = 0; y < raster.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint32_t* in =
            raster.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.width);
        // The reverse of rasterFromImage: the alpha byte is set fully opaque, so 0x336699 becomes
        // 0xFF336699.
        for (int x = 0; x < raster.width; ++x) line[x] = 0xFF000000u | in[x];
    }
    return image;
}

std::optional<Picture> toBitmap(const Picture& picture) {
    // The copy has the pixel size bitmapSize gives; a null image means a bitmap picture, a refused
    // size or no memory.
    PixelSize size = bitmapSize(picture);
    QImage image = renderPictureImage(picture, size.width, size.height);
    if (image.isNull()) return std::nullopt;
    Picture bitmap;
    bitmap.kind = PictureKind::Bitmap;
    // Copying the pixels into the raster can throw bad_alloc; that gives no copy rather than an
    // exception.
    try {
        bitmap.raster = std::make_shared<const Raster>(rasterFromImage(image));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // The copy keeps the physical size, so it takes the same place as the metafile it replaces.
    bitmap.widthHmm = picture.widthHmm;
    bitmap.heightHmm = picture.heightHmm;
    return bitmap;
}

QByteArray svgOfPicture(const Picture& picture, const TextMeasurer& measurer) {
    if (!picture.recording) return QByteArray();
    QByteArray bytes;
    // The piece writer appends every piece and always returns true, so only pictureSvg itself can
    // fail here.
    const bool made = pictureSvg(picture, measurer, [&bytes](std::string_view piece) {
        bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    });
    return made ? bytes : QByteArray();
}

QByteArray pngOfImage(QImage image) {
    if (image.isNull()) return QByteArray();
    // writePng reads each row as 32-bit words, so any other format is converted first.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<std::uint8_t> bytes = writePng(image.width(), image.height(), [&image](std::int32_t y) {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    });
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

namespace {

// The bitmap copy's image, drawn; a null image and the reason when it is too large or there is
// no memory for it.
QImage drawnBitmap(const Picture& picture, std::string& error) {
    // The size is checked here as well as in renderPictureImage, so a refused size gets the limit
    // text rather than the no-memory text.
    const PixelSize size = bitmapSize(picture);
    if (!rasterSizeAllowed(size.width, size.height)) {
        error = rasterLimitText(size.width, size.height);
        return QImage();
    }
    QImage image = renderPictureImage(picture, size.width, size.height);
    if (image.isNull()) error = kNoMemory;
    return image;
}

ImageFileResult writeImageFileOrThrow(const Picture& picture, OutputKind format, const std::string& path,
                                      const TextMeasurer& measurer) {
    ImageFileResult result;
    // Only an enhanced metafile with a recording is written; anything else returns written false
    // with no error.
    if (picture.kind != PictureKind::EnhMetafile || !picture.recording) return result;
    // Every branch that reaches a file write reports through this, so `written` and `error` always
    // come from the same write.
    auto store = [&result](const FileWriteResult& file) {
        result.written = file.ok;
        result.error = file.error;
    };
    switch (format) {
    case OutputKind::Emf: store(writeWholeFile(path, writeEmf(*picture.recording, measurer))); break;
    case OutputKind::Wmf: {
        // No classic metafile: nothing is written and no error is given.
        std::optional<Picture> classic = toClassicMetafile(picture);
        if (!classic) break;
        WmfResult wmf = writeWmf(*classic->recording, classic->xExt, classic->yExt);
        // The 16-bit warning is kept even if the file write then fails.
        result.warning = wmf.warning;
        store(writeWholeFile(path, wmf.bytes));
        break;
    }
    case OutputKind::Bmp: {
        // Straight from the drawn image's rows: one copy of the pixels besides the file's bytes.
        QImage image = drawnBitmap(picture, result.error);
        if (image.isNull()) break;
        std::vector<std::uint8_t> bytes = writeBmp(image.width(), image.height(), [&image](std::int32_t y) {
            return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        });
        // The image is released before the file is written, so the pixels and the file's bytes are
        // not both held during the write.
        image = QImage();
        // An empty encoding is not written.
        if (!bytes.empty()) store(writeWholeFile(path, bytes));
        break;
    }
    case OutputKind::Png: {
        QImage image = drawnBitmap(picture, result.error);
        if (image.isNull()) break;
        // The image is moved into pngOfImage, so it is not held twice during encoding.
        const QByteArray bytes = pngOfImage(std::move(image));
        if (!bytes.isEmpty()) store(writeWholeFile(path, bytesOf(bytes)));
        break;
    }
    case OutputKind::Svg:
        // SVG is written to the file piece by piece rather than assembled whole in memory.
        store(writeFileInPieces(path,
                                [&](const FilePieceWriter& write) { return pictureSvg(picture, measurer, write); }));
        break;
    case OutputKind::Pdf: {
        const std::string bytes = picturePdf(picture, measurer);
        if (!bytes.empty()) store(writeWholeFile(path, bytes));
        break;
    }
    case OutputKind::None:
    case OutputKind::Csv: break;  // no picture file
    }
    return result;
}

}  // namespace

ImageFileResult writeImageFile(const Picture& picture, OutputKind format, const std::string& path,
                               const TextMeasurer& measurer) {
    // A bad_alloc anywhere in the writing becomes not written with the no-memory text and no
    // warning.
    try {
        return writeImageFileOrThrow(picture, format, path, measurer);
    } catch (const std::bad_alloc&) {
        return ImageFileResult{false, kNoMemory, {}};
    }
}

}  // namespace kelvaro
