// The bitmap copy of a picture and the image files of the save command and kelvaro-render.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

#include "output/picture_conversion.h"
#include "render/picture.h"

namespace kelvaro {

class TextMeasurer;

// The picture drawn on white into an image of the given size, its frame filling the image (as
// PlayEnhMetaFile plays an enhanced metafile into a rectangle, and a classic metafile plays with
// its extents mapped onto the viewport). A null image for a bitmap picture or an empty size.
QImage renderPictureImage(const Picture& picture, int widthPx, int heightPx);

Raster rasterFromImage(const QImage& image);
QImage imageFromRaster(const Raster& raster);

// The bitmap copy: the picture at the screen's 15 twips per pixel on white. Nothing unless the
// picture is an enhanced or a classic metafile.
std::optional<Picture> toBitmap(const Picture& picture);

// The picture as an SVG page of its bitmap copy's size (the screen's 15 twips per pixel), its
// frame filling the page; empty when it cannot be made.
QByteArray svgOfPicture(const Picture& picture, const TextMeasurer& measurer);

// A PNG file of the image, marked 96 dpi; empty when it cannot be made.
QByteArray pngOfImage(QImage image);

struct ImageFileResult {
    bool written = false;
    std::string error;    // why the file was not written, when the system said (English)
    std::string warning;  // UTF-8; a WMF whose drawing did not fit 16-bit coordinates
};

// Writes an enhanced-metafile picture as the format asks: EMF as it is, WMF as its classic
// metafile, BMP and PNG as its bitmap copy, SVG and PDF as a page of the picture's size. The measurer gives the EMF texts their advances.
ImageFileResult writeImageFile(const Picture& picture, OutputKind format, const std::string& path,
                               const TextMeasurer& measurer);

}  // namespace kelvaro
