// Japanese family names given in English for files whose readers take face names as ASCII.
#include "output/font_face_names.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// name labels the generated test; in is the face name given and out the name expected back.
struct FaceCase {
    const char* name;
    std::string in;
    std::string out;
};

class EnglishFaceName : public ::testing::TestWithParam<FaceCase> {};

TEST_P(EnglishFaceName, NamesKnownJapaneseFamiliesInEnglish) {
    EXPECT_EQ(englishFaceName(GetParam().in), GetParam().out);
}

// Only the full-width "ＭＳ" spellings are renamed. The vertical-writing '@' stays in front, while
// unknown families and half-width spellings pass through unchanged, as do a lone mark and the
// empty string.
const FaceCase kCases[] = {
    {"Proportional", "ＭＳ Ｐゴシック", "MS PGothic"},
    {"Mincho", "ＭＳ 明朝", "MS Mincho"},
    {"VerticalKeepsItsMark", "@ＭＳ ゴシック", "@MS Gothic"},
    {"UnknownJapaneseStays", "ＤＦ平成ゴシック体", "ＤＦ平成ゴシック体"},
    {"HalfWidthSpellingIsAnotherName", "MS ゴシック", "MS ゴシック"},
    {"EnglishStays", "Arial", "Arial"},
    {"LoneMark", "@", "@"},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(, EnglishFaceName, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
