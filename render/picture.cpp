// Picture objects.
#include "render/picture.h"

namespace kelvaro {

std::optional<Picture> pictureFromRecording(std::shared_ptr<const Recording> recording) {
    if (!recording) return std::nullopt;
    Picture p;
    p.kind = PictureKind::EnhMetafile;
    // Width and height are the frame's right and bottom edges, with no left or top subtracted.
    p.widthHmm = recording->frameRightHmm;
    p.heightHmm = recording->frameBottomHmm;
    // Moved only after the frame size has been read through it.
    p.recording = std::move(recording);
    return p;
}

}  // namespace kelvaro
