// Text filtered for XML: what XML 1.0 forbids goes, everything else stays byte for byte.
#include "output/xml_text.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// Runs xmlAllowedText over a table of rows, each an input and the exact text expected back, and
// names each test after the row's first field. The rows check that control bytes and NUL are
// dropped, while tab, line ends, delete and the bytes around the non-character sequences stay, as
// does a sequence cut off at the end.
struct XmlCase {
    const char* name;
    std::string in;
    std::string out;
};

class XmlAllowedText : public ::testing::TestWithParam<XmlCase> {};

TEST_P(XmlAllowedText, DropsOnlyForbiddenCharacters) { EXPECT_EQ(xmlAllowedText(GetParam().in), GetParam().out); }

// Each literal is split after a hex escape so the following letter is not read into it. The length
// 13 keeps the embedded NUL byte, which a plain literal would end at.
const XmlCase kCases[] = {
    {"Plain", "<text x=\"1\">測定 &amp; グラフ</text>", "<text x=\"1\">測定 &amp; グラフ</text>"},
    {"ControlsInTitle",
     std::string("a\x01"
                 "b\x08"
                 "c\x0B"
                 "d\x0C"
                 "e\x1F"
                 "f\x00"
                 "g",
                 13),
     "abcdefg"},
    {"TabLineEndsStay", "a\tb\nc\r\nd", "a\tb\nc\r\nd"},
    {"NonCharacters", "x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"},
    {"NeighboursOfNonCharactersStay", "\xEF\xBF\xBD\xEF\xBF\xBC\xEF\xBE\xBF", "\xEF\xBF\xBD\xEF\xBF\xBC\xEF\xBE\xBF"},
    {"TruncatedSequenceAtEnd", "a\xEF\xBF", "a\xEF\xBF"},
    {"DeleteStays",
     "a\x7F"
     "b",
     "a\x7F"
     "b"},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(, XmlAllowedText, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
