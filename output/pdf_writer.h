// PDF files of a recording: the printed page at true size, written straight from the recording.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

class TextMeasurer;

// The font program that draws a LOGFONT, as the platform's font matching found it, and what the
// drawing adds to it: a bold or slanted look that the face itself does not have.
struct PdfFontProgram {
    std::string path;  // a TrueType or OpenType file; one embedded font per path and face
    unsigned faceIndex = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Finds the font programs of the recording's fonts; nothing for a font without one (its texts are
// then left out, their white cells kept).
class PdfFontSource {
public:
    virtual ~PdfFontSource() = default;
    virtual std::optional<PdfFontProgram> fontFor(const LogFont& font) const = 0;
};

// The printer pixel that the PDF files stand for: 1200 dpi.
inline constexpr double kPdfTwipsPerDot = 1.2;

struct PdfPage {
    PdfPage() = default;
    PdfPage(double width, double height, double pixel) : widthTwips(width), heightTwips(height), pixelTwips(pixel) {}

    double widthTwips = 0;  // the page
    double heightTwips = 0;
    double pixelTwips = kPdfTwipsPerDot;  // the printer pixel the page stands for: the thinnest line
    // Where the window area lands, in page twips; the whole page without.
    std::optional<PageRect> window;
};

// The whole file: one page of exactly the given size; the recording's operations in their order,
// lines as path operators, each ellipse shape one Form XObject placed wherever it is drawn, texts
// as text in an embedded subset of their font with a map back to Unicode, each on its opaque
// white cell. The content is compressed as it is written. Empty when the file cannot be made.
std::string writePdf(const Recording& recording, const PdfPage& page, const TextMeasurer& measurer,
                     const PdfFontSource& fonts);

}  // namespace kelvaro
