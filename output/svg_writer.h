// SVG files of a recording: the canvas page of kelvaro-render and the save command's SVG.
#pragma once

#include <string>

#include "document/atomic_file.h"
#include "render/drawing_surface.h"

namespace kelvaro {

class TextMeasurer;

// The whole document, with the recording's window area filling widthPx x heightPx (one pixel is
// the thinnest line, as on the screen). Coordinates stay whole twips under one outer transform;
// the drawing keeps the recording's order; a line style is opened as a group only when it
// changes; each ellipse shape is defined once and placed with <use>; each text is one <text>
// on its opaque white cell, in the face and its stand-ins, as wide as the measurer says.
std::string writeSvg(const Recording& recording, int widthPx, int heightPx, const TextMeasurer& measurer);

// The same document handed to `write` in pieces of about a megabyte as it is made; false when a
// write failed (the rest is then not made).
bool writeSvg(const Recording& recording, int widthPx, int heightPx, const TextMeasurer& measurer,
              const FilePieceWriter& write);

// The same with the window area landing on `window` (pixels) of the page.
bool writeSvg(const Recording& recording, int widthPx, int heightPx, const PageRect& window,
              const TextMeasurer& measurer, const FilePieceWriter& write);

}  // namespace kelvaro
