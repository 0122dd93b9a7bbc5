// The font files behind the Qt fonts that the playback draws with, for the PDF writer to embed.
#pragma once

#include "output/pdf_writer.h"

namespace kelvaro {

// Resolves a LOGFONT as the playback does (the Japanese faces through their stand-ins), then asks
// fontconfig for the file of the family, weight and slant that Qt chose. A bold or italic look
// that the file lacks is marked synthetic, as Qt draws it.
class QtPdfFontSource : public PdfFontSource {
public:
    std::optional<PdfFontProgram> fontFor(const LogFont& font) const override;
};

}  // namespace kelvaro
