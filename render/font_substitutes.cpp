// Stand-ins for the Windows Japanese faces.
#include "render/font_substitutes.h"

#include <utility>

namespace kelvaro {
namespace {

using FaceList = std::vector<std::string>;

// Maps each face name, in both its full-width and its ASCII spelling, to an ordered list of
// substitute faces. The lists and the table are function-local statics built on first call, so the
// stored pointers stay valid for the whole program.
const std::vector<std::pair<std::string, const FaceList*>>& substituteTable() {
    static const FaceList pGothic = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic",
                                     "Droid Sans Fallback"};
    static const FaceList gothic = {"IPAGothic", "IPAPGothic", "Noto Sans Mono CJK JP", "VL Gothic",
                                    "Droid Sans Fallback"};
    static const FaceList pMincho = {"IPAPMincho", "IPAMincho", "Noto Serif CJK JP", "IPAPGothic"};
    static const FaceList mincho = {"IPAMincho", "IPAPMincho", "Noto Serif CJK JP", "IPAGothic"};
    static const std::vector<std::pair<std::string, const FaceList*>> table = {
        {"ＭＳ Ｐゴシック", &pGothic}, {"MS PGothic", &pGothic}, {"MS UI Gothic", &pGothic},
        {"ＭＳ ゴシック", &gothic},    {"MS Gothic", &gothic},   {"ＭＳ Ｐ明朝", &pMincho},
        {"MS PMincho", &pMincho},      {"ＭＳ 明朝", &mincho},   {"MS Mincho", &mincho},
    };
    return table;
}

}  // namespace

// Matches by exact, case-sensitive comparison in table order. An unknown face gets a static empty
// list, so the returned reference is valid either way.
const std::vector<std::string>& fontSubstitutes(const std::string& face) {
    static const FaceList none;
    for (const auto& entry : substituteTable())
        if (entry.first == face) return *entry.second;
    return none;
}

// Returns copies of the table's face names in table order, both spellings included.
std::vector<std::string> substitutedFaces() {
    std::vector<std::string> faces;
    for (const auto& entry : substituteTable()) faces.push_back(entry.first);
    return faces;
}

}  // namespace kelvaro
