// Font files for the PDF writer in the fuzzers, without Qt: fontconfig's match for the face (its
// first stand-in for a Japanese face), weight and slant, looked up once per face and kept.
#pragma once

#include <fontconfig/fontconfig.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "output/pdf_writer.h"
#include "render/font_substitutes.h"

namespace kelvaro {

class FontconfigPdfFontSource : public PdfFontSource {
public:
    std::optional<PdfFontProgram> fontFor(const LogFont& font) const override {
        const bool bold = font.weight >= 600;
        const auto key = std::make_tuple(font.faceName, bold, font.italic);
        auto found = known_.find(key);
        if (found == known_.end()) found = known_.emplace(key, match(font.faceName, bold, font.italic)).first;
        return found->second;
    }

private:
    static std::optional<PdfFontProgram> match(const std::string& face, bool bold, bool italic) {
        const std::vector<std::string>& substitutes = fontSubstitutes(face);
        const std::string family = substitutes.empty() ? face : substitutes.front();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!matched) return std::nullopt;
        std::optional<PdfFontProgram> program;
        FcChar8* file = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(matched, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(matched, FC_INDEX, 0, &index);
            FcPatternGetInteger(matched, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(matched, FC_SLANT, 0, &slant);
            program = PdfFontProgram{reinterpret_cast<const char*>(file), static_cast<unsigned>(index < 0 ? 0 : index),
                                     bold && weight < FC_WEIGHT_DEMIBOLD, italic && slant == FC_SLANT_ROMAN};
        }
        FcPatternDestroy(matched);
        return program;
    }

    mutable std::map<std::tuple<std::string, bool, bool>, std::optional<PdfFontProgram>> known_;
};

}  // namespace kelvaro
