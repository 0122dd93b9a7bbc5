// Picture conversions.
#include "output/picture_conversion.h"

#include <cctype>
#include <iterator>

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
    // In the order of the dialog's filters.
    static const struct {
        const char* ending;
        ImageFileFormat format;
    } kEndings[] = {{".emf", ImageFileFormat::Emf}, {".wmf", ImageFileFormat::Wmf}, {".bmp", ImageFileFormat::Bmp},
                    {".png", ImageFileFormat::Png}, {".svg", ImageFileFormat::Svg}, {".pdf", ImageFileFormat::Pdf}};
    ImageFileChoice choice;
    choice.fileName = fileName;
    if (fileName.size() >= 4) {
        std::string ending = fileName.substr(fileName.size() - 4);
        for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& known : kEndings) {
            if (ending == known.ending) {
                choice.format = known.format;
                return choice;
            }
        }
    }
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(std::size(kEndings))) {
        const auto& known = kEndings[filterIndex - 1];
        choice.format = known.format;
        choice.fileName += known.ending;
    }
    return choice;
}

}  // namespace kelvaro
