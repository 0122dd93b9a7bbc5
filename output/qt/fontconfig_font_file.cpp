// Font matching through fontconfig.
#include "output/qt/fontconfig_font_file.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace kelvaro {

// Builds a pattern from family, weight and slant, applies the configuration's and the default
// substitutions, and takes fontconfig's best match. The request pattern is freed once the match
// exists.
std::optional<PdfFontProgram> fontconfigFontProgram(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<PdfFontProgram> program;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // A match without a file path gives nothing, and the match is still freed below.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        program = PdfFontProgram{};
        program->path = reinterpret_cast<const char*>(file);
        program->faceIndex = static_cast<unsigned>(std::max(index, 0));
        // Bold is synthetic when the matched weight is below demibold. Italic is synthetic only
        // when the match is roman, so an oblique face counts as italic. A negative face index
        // becomes 0.
        program->syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        program->syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return program;
}

}  // namespace kelvaro
