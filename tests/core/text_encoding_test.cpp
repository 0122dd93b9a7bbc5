// UTF-8, UTF-16 and CP932: each maximal invalid subpart of UTF-8 is one U+FFFD (one "?" in
// CP932), well-formed text passes unchanged, and cuts keep whole characters.
#include "document/text_encoding.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// Shorthand for U+FFFD in the expected code point lists.
constexpr char32_t R = kReplacementCharacter;

// One input byte string and the code points decodeUtf8 must give, with R for each replaced
// subpart.
struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u32string codePoints;
};

class DecodeUtf8 : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, ReadsEachMaximalInvalidSubpartAsOneReplacement) {
    EXPECT_EQ(decodeUtf8(GetParam().utf8), GetParam().codePoints);
}

TEST_P(DecodeUtf8, IsWellFormedWhenNothingReadsAsAReplacement) {
    const DecodeCase& c = GetParam();
    // A literal EF BF BD is valid UTF-8 yet decodes to R, so such a case would break the check
    // that an R means invalid input.
    if (c.utf8.find("\xEF\xBF\xBD") != std::string::npos) return;  // a U+FFFD of its own is well formed
    EXPECT_EQ(isValidUtf8(c.utf8), c.codePoints.find(R) == std::u32string::npos);
}

TEST_P(DecodeUtf8, EncodingGivesWellFormedTextBack) {
    // Each R re-encodes as EF BF BD, which decodes to R again, so the second decode must match.
    // Only input without R must come back byte for byte.
    const std::string wellFormed = encodeUtf8(decodeUtf8(GetParam().utf8));
    EXPECT_EQ(decodeUtf8(wellFormed), GetParam().codePoints);
    if (GetParam().codePoints.find(R) == std::u32string::npos) {
        EXPECT_EQ(wellFormed, GetParam().utf8);
    }
}

// A lead byte followed by a valid prefix of continuations becomes one R (E2 82 before B, F1 80
// 80), and a byte that cannot continue the prefix starts anew. E0 needs A0–BF next, F0 needs
// 90–BF, ED needs 80–9F and F4 needs 80–8F. So in those cases, and for C0, C1 and F5–FF, each byte
// is its own R.
const DecodeCase kDecodeCases[] = {
    {"Empty", "", U""},
    {"Ascii", "AB", U"AB"},
    {"Zero", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    {"Japanese", "グラフ", U"グラフ"},
    {"TwoByte",
     "\xC2\xB0"
     "C",
     U"\u00B0C"},
    {"FourByte", "\xF0\x9D\x84\x9E", U"\U0001D11E"},
    {"Largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"ReplacementItself", "\xEF\xBF\xBD", U"\uFFFD"},
    {"OverlongSlash",
     "A\xC0\xAF"
     "B",
     {U'A', R, R, U'B'}},
    {"OverlongC1", "\xC1\xBF", {R, R}},
    {"OverlongThreeByte", "\xE0\x80\xAF", {R, R, R}},
    {"OverlongFourByte", "\xF0\x80\x80\xAF", {R, R, R, R}},
    {"LoneContinuation",
     "A\x80"
     "B",
     {U'A', R, U'B'}},
    {"TwoContinuations", "\x80\xBF", {R, R}},
    {"TruncatedTwoByteAtEnd", "A\xC3", {U'A', R}},
    {"TruncatedThreeByteBeforeAscii",
     "A\xE2\x82"
     "B",
     {U'A', R, U'B'}},
    {"TruncatedFourByteBeforeAscii",
     "\xF0\x90\x80"
     "B",
     {R, U'B'}},
    {"TruncatedBeforeLeadByte", "\xE3\x82\xE3\x82\xB0", {R, U'グ'}},
    {"Surrogate", "\xED\xA0\x80", {R, R, R}},
    {"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB2\xA9", {R, R, R, R, R, R}},
    {"BeyondLargest", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"NeverLeadBytes", "\xF5\xF8\xFE\xFF", {R, R, R, R}},
    // The example of the Unicode standard's table 3-8.
    {"UnicodeTable3_8",
     "a\xF1\x80\x80\xE1\x80\xC2"
     "b\x80"
     "c\x80\xBF"
     "d",
     {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}},
};
// The empty instantiation prefix and the name generator make each case's name the suffix of its
// test.
INSTANTIATE_TEST_SUITE_P(, DecodeUtf8, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct EncodeCase {
    const char* name;
    std::u32string codePoints;
    std::string utf8;
    std::u16string utf16;
};

class EncodeCodePoints : public ::testing::TestWithParam<EncodeCase> {};

// Code points that are no scalar value, a surrogate or anything above 0x10FFFF, become U+FFFD in
// both encodings. A supplementary character becomes a pair: 0x1D11E − 0x10000 = 0xD11E, whose top
// ten bits 0x34 give 0xD834 and whose low ten bits 0x11E give 0xDD1E.
TEST_P(EncodeCodePoints, WritesScalarValuesAndReplacesTheRest) {
    EXPECT_EQ(encodeUtf8(GetParam().codePoints), GetParam().utf8);
    EXPECT_EQ(encodeUtf16(GetParam().codePoints), GetParam().utf16);
}

const EncodeCase kEncodeCases[] = {
    {"Ascii", U"AB", "AB", u"AB"},
    {"Boundaries", U"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF",
     u"\u007F\u0080\u07FF\u0800\uFFFF"},
    {"Pair", U"\U0001D11E", "\xF0\x9D\x84\x9E", {0xD834, 0xDD1E}},
    {"Largest", U"\U0010FFFF", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    {"Surrogate",
     {U'a', 0xD800, U'b'},
     "a\xEF\xBF\xBD"
     "b",
     u"a\uFFFDb"},
    {"BeyondLargest", {0x110000}, "\xEF\xBF\xBD", u"\uFFFD"},
};
INSTANTIATE_TEST_SUITE_P(, EncodeCodePoints, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// C0 and AF become two replacements, as in the decoder's OverlongSlash case, and U+1D11E becomes
// its surrogate pair.
TEST(Utf8ToUtf16, ReadsInvalidBytesAsTheDecoderDoes) {
    EXPECT_EQ(utf8ToUtf16("A\xC0\xAF"
                          "B\xF0\x9D\x84\x9E"),
              (std::u16string{u'A', 0xFFFD, 0xFFFD, u'B', 0xD834, 0xDD1E}));
}

struct Utf16CutCase {
    const char* name;
    std::u16string text;
    std::size_t maxUnits;
    std::u16string cut;
};

class TruncateUtf16 : public ::testing::TestWithParam<Utf16CutCase> {};

TEST_P(TruncateUtf16, KeepsWholeCharacters) {
    EXPECT_EQ(truncateUtf16(GetParam().text, GetParam().maxUnits), GetParam().cut);
}

// maxUnits counts UTF-16 units. A surrogate pair that would straddle the limit is dropped whole,
// so "ab" plus a pair at limit 3 keeps only "ab".
const Utf16CutCase kUtf16CutCases[] = {
    {"Fits", u"abc", 3, u"abc"},
    {"Cut", u"abcd", 3, u"abc"},
    {"PairAtTheEdgeGoes", {u'a', u'b', 0xD834, 0xDD1E}, 3, u"ab"},
    {"PairBeforeTheEdgeStays", {u'a', 0xD834, 0xDD1E, u'b'}, 3, {u'a', 0xD834, 0xDD1E}},
    {"Nothing", u"abc", 0, u""},
};
INSTANTIATE_TEST_SUITE_P(, TruncateUtf16, ::testing::ValuesIn(kUtf16CutCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct Cp932Case {
    const char* name;
    std::string utf8;
    std::string cp932;
};

class Utf8ToCp932 : public ::testing::TestWithParam<Cp932Case> {};

TEST_P(Utf8ToCp932, WritesQuestionMarksForWhatCp932CannotHold) {
    EXPECT_EQ(utf8ToCp932(GetParam().utf8), GetParam().cp932);
}

// Characters CP932 lacks, and every replacement the decoder makes, become one "?". A surrogate's
// three bytes therefore give three question marks, while a truncated sequence gives one.
const Cp932Case kCp932Cases[] = {
    {"Ascii", "Graph 1", "Graph 1"},
    {"Japanese", "グラフ1",
     "\x83\x4F\x83\x89\x83\x74"
     "1"},
    {"HalfWidthKatakana", "ﾒﾀﾌｧｲﾙ", "\xD2\xC0\xCC\xA7\xB2\xD9"},
    {"VendorCharacters", "①～∥", "\x87\x40\x81\x60\x81\x61"},
    {"NotInCp932", "a\U0001F600b", "a?b"},
    {"Replacement",
     "a\xEF\xBF\xBD"
     "b",
     "a?b"},
    {"OverlongSlash",
     "A\xC0\xAF"
     "B",
     "A??B"},
    {"TruncatedBeforeAscii",
     "A\xE2\x82"
     "B",
     "A?B"},
    {"Surrogate",
     "\xED\xA0\x80"
     "x",
     "???x"},
    {"LoneContinuationBeforeKana", "\x80グ", "?\x83\x4F"},
};
INSTANTIATE_TEST_SUITE_P(, Utf8ToCp932, ::testing::ValuesIn(kCp932Cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Bytes that form no CP932 character, such as A0 alone or a lead byte 83 with nothing after it,
// each read as U+FFFD.
TEST(Cp932ToUtf8, ReadsBytesThatAreNoCp932OneByOne) {
    EXPECT_EQ(cp932ToUtf8("\x83\x4F\x83\x89\x83\x74"
                          "1"),
              "グラフ1");
    EXPECT_EQ(cp932ToUtf8("a\xA0"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(cp932ToUtf8("a\x83"), "a\xEF\xBF\xBD");
}

struct Cp932CutCase {
    const char* name;
    std::string cp932;
    std::size_t maxBytes;
    std::string cut;
};

class TruncateCp932 : public ::testing::TestWithParam<Cp932CutCase> {};

TEST_P(TruncateCp932, NeverCutsADoubleByteCharacter) {
    EXPECT_EQ(truncateCp932(GetParam().cp932, GetParam().maxBytes), GetParam().cut);
}

// maxBytes counts CP932 bytes, and a lead byte such as 83 starts a two-byte character. At limit 4
// after "a" only one such character fits. A lone lead byte at the end under the limit is kept.
const Cp932CutCase kCp932CutCases[] = {
    {"Fits", "abc", 3, "abc"},
    {"SingleBytes", "abcd", 3, "abc"},
    {"DoubleByteAtTheEdgeGoes", "a\x83\x4F\x83\x89", 4, "a\x83\x4F"},
    {"DoubleBytesFit", "\x83\x4F\x83\x89", 4, "\x83\x4F\x83\x89"},
    {"HalfWidthKanaIsOneByte", "\xD2\xC0\xCC", 2, "\xD2\xC0"},
    {"LeadByteAtTheEnd", "a\x83", 5, "a\x83"},
};
INSTANTIATE_TEST_SUITE_P(, TruncateCp932, ::testing::ValuesIn(kCp932CutCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct FaceCutCase {
    const char* name;
    std::string utf8;
    std::size_t maxBytes;
    std::string cut;
};

class TruncateUtf8ToCp932Bytes : public ::testing::TestWithParam<FaceCutCase> {};

TEST_P(TruncateUtf8ToCp932Bytes, KeepsWholeCharactersThatFitInCp932) {
    EXPECT_EQ(truncateUtf8ToCp932Bytes(GetParam().utf8, GetParam().maxBytes), GetParam().cut);
}

// The limit counts the bytes the UTF-8 text would take in CP932. @ and the space are one byte and
// full-width letters two, so @ＭＳ Ｐ is 1 + 2 + 2 + 1 + 2 = 8, and limit 7 drops Ｐ. A character
// CP932 lacks counts one byte for its "?" but stays as it is, and invalid bytes come out as
// U+FFFD, one byte each.
const FaceCutCase kFaceCutCases[] = {
    {"Fits", "ＭＳ Ｐゴシック", 31, "ＭＳ Ｐゴシック"},
    {"CutAtAWholeCharacter", "@ＭＳ Ｐゴシック", 8, "@ＭＳ Ｐ"},
    {"DoubleByteAtTheEdgeGoes", "@ＭＳ Ｐゴシック", 7, "@ＭＳ "},
    {"UnheldCharacterCountsAsItsQuestionMark", "\U0001F600ab", 2, "\U0001F600a"},
    {"InvalidBytesAsReplacements",
     "A\xC0\xAF"
     "BC",
     3, "A\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"InvalidBytesFitting",
     "A\xC0\xAF"
     "B",
     31,
     "A\xEF\xBF\xBD\xEF\xBF\xBD"
     "B"},
};
INSTANTIATE_TEST_SUITE_P(, TruncateUtf8ToCp932Bytes, ::testing::ValuesIn(kFaceCutCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelvaro
