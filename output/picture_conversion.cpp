// Picture conversions.
#include "output/picture_conversion.h"

#include <cctype>

#include "document/number_text.h"

namespace kelvaro {

std::optional<Picture> toClassicMetafile(const Picture& picture) {
    if (picture.kind != PictureKind::EnhMetafile || !picture.recording) return std::nullopt;
    Picture classic = picture;
    classic.kind = PictureKind::Metafile;
    classic.xExt = roundHalfEven(picture.widthHmm * kTwipsPerHmm);
    classic.yExt = roundHalfEven(picture.heightHmm * kTwipsPerHmm);
    return classic;
}

PixelSize bitmapSize(const Picture& picture, double twipsPerPixelX, double twipsPerPixelY) {
    if (picture.kind != PictureKind::EnhMetafile && picture.kind != PictureKind::Metafile) return {};
    if (!(twipsPerPixelX > 0) || !(twipsPerPixelY > 0)) return {};
    return PixelSize{roundHalfEven(picture.widthHmm * kTwipsPerHmm / twipsPerPixelX),
                     roundHalfEven(picture.heightHmm * kTwipsPerHmm / twipsPerPixelY)};
}

ImageFileChoice chooseImageFileFormat(const std::string& fileName, int filterIndex) {
    ImageFileChoice choice;
    choice.fileName = fileName;
    if (fileName.size() >= 4) {
        std::string ending = fileName.substr(fileName.size() - 4);
        for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ending == ".EMF") choice.format = ImageFileFormat::Emf;
        else if (ending == ".WMF") choice.format = ImageFileFormat::Wmf;
        else if (ending == ".BMP") choice.format = ImageFileFormat::Bmp;
        if (choice.format != ImageFileFormat::None) return choice;
    }
    switch (filterIndex) {
    case 1: choice.format = ImageFileFormat::Emf; choice.fileName += ".emf"; break;
    case 2: choice.format = ImageFileFormat::Wmf; choice.fileName += ".wmf"; break;
    case 3: choice.format = ImageFileFormat::Bmp; choice.fileName += ".bmp"; break;
    default: choice.fileName = fileName; break;
    }
    return choice;
}

}  // namespace kelvaro
