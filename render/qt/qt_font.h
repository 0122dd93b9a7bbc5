// The Qt font of a LOGFONT, shared by the playback and the text measurer so that what is measured
// is what is drawn.
#pragma once

#include <QFont>

#include "render/drawing_surface.h"

namespace kelvaro {

// A Qt font built at a comfortable pixel size, and the factor that turns its pixels into the
// logical units of the LOGFONT (1 unless the height was tiny or huge).
struct QtLogFont {
    QFont font;
    double unitsPerPixel = 1.0;
    // A bold font whose face has no bold style: Qt thickens such glyphs only when it draws them as
    // bitmaps, not at the large scaled sizes the playback uses, so the player widens the outlines
    // by this many of the font's pixels (as FreeType's emboldening does). 0: draw as is.
    double emboldenPixels = 0.0;
};

// Maps the Windows Japanese faces onto installed ones ("ＭＳ Ｐゴシック" to IPAPGothic and so on).
// Safe to call more than once; qtFontFromLogFont calls it.
void installFontSubstitutions();

// lfHeight < 0 is the character (em) height, > 0 the cell height, 0 a default of
// defaultHeight logical units; weight, italic, underline and strike-out as given; lfWidth, when
// set, stretches to that average character width. Escapement is the caller's business.
QtLogFont qtFontFromLogFont(const LogFont& logFont, double defaultHeight = 16.0);

}  // namespace kelvaro
