// Font files for the PDF writer in the fuzzers, without Qt: fontconfig's match for the face (its
// first stand-in for a Japanese face), weight and slant, looked up once per face and kept.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "output/pdf_writer.h"
#include "output/qt/fontconfig_font_file.h"
#include "render/font_substitutes.h"

namespace kelvaro {

class FontconfigPdfFontSource : public PdfFontSource {
public:
    std::optional<PdfFontProgram> fontFor(const LogFont& font) const override {
        const bool bold = font.weight >= 600;
        const auto key = std::make_tuple(font.faceName, bold, font.italic);
        auto found = known_.find(key);
        if (found == known_.end()) {
            const std::vector<std::string>& substitutes = fontSubstitutes(font.faceName);
            const std::string& family = substitutes.empty() ? font.faceName : substitutes.front();
            found = known_.emplace(key, fontconfigFontProgram(family, bold, font.italic)).first;
        }
        return found->second;
    }

private:
    mutable std::map<std::tuple<std::string, bool, bool>, std::optional<PdfFontProgram>> known_;
};

}  // namespace kelvaro
