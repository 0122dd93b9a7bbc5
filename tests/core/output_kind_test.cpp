// The one table of output kinds: a path's kind by its extension, in any ASCII case, and the
// extension of each kind.
#include "output/output_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "document/ascii_text.h"

namespace kelvaro {
namespace {

// name becomes the test's name; a nullopt kind means the path must give no output kind at all.
struct PathCase {
    const char* name;
    const char* path;
    std::optional<OutputKind> kind;
};

class OutputKindForPath : public ::testing::TestWithParam<PathCase> {};

// Only the text after the last dot of the final path part counts, matched whole and without ASCII
// case. So "graph.pdf.emf" is Emf, a dot in a folder name or a trailing dot gives nothing, and
// "pngx" does not match by its prefix.
TEST_P(OutputKindForPath, ByTheLastExtension) { EXPECT_EQ(outputKindForPath(GetParam().path), GetParam().kind); }

const PathCase kPathCases[] = {
    {"Csv", "out.csv", OutputKind::Csv},
    {"UpperCase", "OUT.PNG", OutputKind::Png},
    {"MixedCase", "graph.SvG", OutputKind::Svg},
    {"LastExtension", "graph.pdf.emf", OutputKind::Emf},
    {"ExtensionAlone", ".wmf", OutputKind::Wmf},
    {"InAFolder", "/tmp/x/graph.bmp", OutputKind::Bmp},
    {"DotInTheFolderOnly", "/tmp/a.png/graph", std::nullopt},
    {"NoExtension", "graph", std::nullopt},
    {"TrailingDot", "graph.", std::nullopt},
    {"UnknownExtension", "graph.jpeg", std::nullopt},
    {"LongerExtension", "graph.pngx", std::nullopt},
    {"StandardOutput", "-", std::nullopt},
    {"NonAsciiCaseIsNoLetter", "graph.\xC3\x89MF", std::nullopt},
};
// The empty prefix leaves each generated name as just the row's name.
INSTANTIATE_TEST_SUITE_P(, OutputKindForPath, ::testing::ValuesIn(kPathCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OutputKindExtension, EachKindOfTheTableReadsBackFromItsExtension) {
    for (const OutputKindExtension& k : kOutputKindExtensions) {
        EXPECT_STREQ(outputKindExtension(k.kind), k.extension);
        // The lookup is fed lowered text, the form a path's extension takes after lowerAscii.
        EXPECT_EQ(outputKindForExtension(lowerAscii(k.extension)), k.kind);
    }
    // None has no extension and gives the empty string rather than failing.
    EXPECT_STREQ(outputKindExtension(OutputKind::None), "");
}

TEST(AsciiText, LowersAsciiLettersAloneAndComparesWithoutTheirCase) {
    // Only A to Z change. '@', '[' and '`' sit just beside the letter ranges and stay, as do the
    // two bytes above ASCII.
    EXPECT_EQ(lowerAscii(std::string_view("AbC.Z09@[`\xC3\x89")), "abc.z09@[`\xC3\x89");
    EXPECT_TRUE(sameAsciiIgnoringCase("Graph", "gRAPH"));
    EXPECT_FALSE(sameAsciiIgnoringCase("Graph", "Graphs"));
    // Byte pairs that differ only above ASCII count as different, since only ASCII letters are
    // folded.
    EXPECT_FALSE(sameAsciiIgnoringCase("\xC3\x89", "\xC3\xA9"));
}

}  // namespace
}  // namespace kelvaro
