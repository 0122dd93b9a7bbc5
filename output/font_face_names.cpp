// English family names of the Japanese fonts.
#include "output/font_face_names.h"

#include <string_view>

namespace kelvaro {

std::string englishFaceName(const std::string& utf8) {
    // The families that Japanese systems install, as their fonts name them in both languages.
    static constexpr struct {
        std::string_view japanese;
        std::string_view english;
    } kNames[] = {
        {"ＭＳ ゴシック", "MS Gothic"},
        {"ＭＳ Ｐゴシック", "MS PGothic"},
        {"ＭＳ 明朝", "MS Mincho"},
        {"ＭＳ Ｐ明朝", "MS PMincho"},
        {"メイリオ", "Meiryo"},
        {"游ゴシック", "Yu Gothic"},
        {"游明朝", "Yu Mincho"},
        {"BIZ UDゴシック", "BIZ UDGothic"},
        {"BIZ UDPゴシック", "BIZ UDPGothic"},
        {"BIZ UD明朝", "BIZ UDMincho"},
        {"BIZ UDP明朝", "BIZ UDPMincho"},
    };
    std::string_view name(utf8);
    std::string prefix;
    if (!name.empty() && name.front() == '@') {
        prefix = "@";
        name.remove_prefix(1);
    }
    for (const auto& entry : kNames)
        if (name == entry.japanese) return prefix + std::string(entry.english);
    return utf8;
}

}  // namespace kelvaro
