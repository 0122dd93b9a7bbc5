// Picture conversions.
#include "output/picture_conversion.h"

#include <algorithm>

#include "document/number_text.h"

namespace kelvaro {

std::optional<Picture> toClassicMetafile(const Picture& picture) {
    // Only an enhanced metafile that has a recording converts; any other picture gives nothing.
    if (picture.kind != PictureKind::EnhMetafile || !picture.recording) return std::nullopt;
    // The copy keeps everything else, the recording included; only the kind and the extents
    // change.
    Picture classic = picture;
    classic.kind = PictureKind::Metafile;
    classic.xExt = roundHalfEven(picture.widthHmm * kTwipsPerHmm);
    classic.yExt = roundHalfEven(picture.heightHmm * kTwipsPerHmm);
    return classic;
}

PixelSize bitmapSize(const Picture& picture, double twipsPerPixelX, double twipsPerPixelY) {
    if (picture.kind != PictureKind::EnhMetafile && picture.kind != PictureKind::Metafile) return {};
    // Written as !(x > 0) so that zero, negative and NaN resolutions all give 0 by 0.
    if (!(twipsPerPixelX > 0) || !(twipsPerPixelY > 0)) return {};
    // A picture whose width comes to 1440 twips is 96 pixels wide at 15 twips per pixel.
    return PixelSize{roundHalfEven(picture.widthHmm * kTwipsPerHmm / twipsPerPixelX),
                     roundHalfEven(picture.heightHmm * kTwipsPerHmm / twipsPerPixelY)};
}

ImageFileChoice chooseImageFileFormat(const std::string& fileName, int filterIndex) {
    ImageFileChoice choice;
    choice.fileName = fileName;
    // A name shorter than four characters skips this test and goes to the filter.
    if (fileName.size() >= 4) {
        const std::optional<OutputKind> named =
            outputKindForExtension(std::string_view(fileName).substr(fileName.size() - 4));
        // An extension that outputKindForExtension knows but that is not in kImageFileKinds falls
        // through to the filter.
        if (named && std::find(kImageFileKinds.begin(), kImageFileKinds.end(), *named) != kImageFileKinds.end()) {
            choice.format = *named;
            return choice;
        }
    }
    // The index is 1-based: 4 picks kImageFileKinds[3] and appends its extension to the name; any
    // other index leaves the format None and the name as given.
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(kImageFileKinds.size())) {
        choice.format = kImageFileKinds[static_cast<std::size_t>(filterIndex - 1)];
        choice.fileName += outputKindExtension(choice.format);
    }
    return choice;
}

}  // namespace kelvaro
