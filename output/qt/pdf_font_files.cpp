// Font files through Qt's font matching and fontconfig.
#include "output/qt/pdf_font_files.h"

#include <QFontInfo>

#include <fontconfig/fontconfig.h>

#include "render/qt/qt_font.h"

namespace kelvaro {

std::optional<PdfFontProgram> QtPdfFontSource::fontFor(const LogFont& font) const {
    const QtLogFont qf = qtFontFromLogFont(font);
    const QFontInfo info(qf.font);
    const QByteArray family = info.family().toUtf8();
    const bool wantBold = info.weight() >= QFont::DemiBold;
    const bool wantItalic = info.style() != QFont::StyleNormal;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, wantItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<PdfFontProgram> program;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        program = PdfFontProgram{};
        program->path = reinterpret_cast<const char*>(file);
        program->faceIndex = static_cast<unsigned>(std::max(index, 0));
        program->syntheticBold = wantBold && weight < FC_WEIGHT_DEMIBOLD;
        program->syntheticItalic = wantItalic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return program;
}

}  // namespace kelvaro
