// The graph paper catalogue file: reading, appending, and the standard papers before it.
#include "paper/paper_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "paper/standard_papers.h"
#include "settings/graph_settings.h"
#include "scratch_folder.h"

namespace kelvaro {
namespace {

// Each test gets a scratch folder, with path_ naming the catalogue file inside it; writeFile and
// fileBytes set and read its raw bytes.
class PaperCatalogueTest : public ScratchFileTest {
protected:
    PaperCatalogueTest() : ScratchFileTest(std::string(kPaperCatalogueFileName)) {}
};

// Every field differs from the others and from zero, and the bottom margin has a fraction, so a
// swapped or dropped field in writing or reading shows up.
PaperRecord sampleRecord(std::string name) {
    PaperRecord r;
    r.name = std::move(name);
    r.paperWidth = 210.0f;
    r.paperHeight = 297.0f;
    r.kind = RulingKind::Linear;
    r.marginLeft = 15.0f;
    r.marginTop = 20.0f;
    r.marginRight = 10.0f;
    r.marginBottom = 17.5f;
    r.verticalLines = 17;
    r.horizontalLines = 25;
    return r;
}

// Compared field by field so a failure names the field that went wrong. Floats are compared
// exactly because the values written must read back unchanged.
void expectSameRecord(const PaperRecord& got, const PaperRecord& want) {
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.paperWidth, want.paperWidth);
    EXPECT_EQ(got.paperHeight, want.paperHeight);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.marginLeft, want.marginLeft);
    EXPECT_EQ(got.marginTop, want.marginTop);
    EXPECT_EQ(got.marginRight, want.marginRight);
    EXPECT_EQ(got.marginBottom, want.marginBottom);
    EXPECT_EQ(got.verticalLines, want.verticalLines);
    EXPECT_EQ(got.horizontalLines, want.horizontalLines);
}

TEST_F(PaperCatalogueTest, PathIsInTheProgramFolder) {
    // A trailing separator on the folder is not doubled.
    EXPECT_EQ(paperCataloguePath("/opt/kelvaro"), "/opt/kelvaro/GraphPaper.dat");
    EXPECT_EQ(paperCataloguePath("/opt/kelvaro/"), "/opt/kelvaro/GraphPaper.dat");
}

// No file, a zero-byte file and a file of blank lines all read as an empty list rather than an
// error.
TEST_F(PaperCatalogueTest, MissingAndEmptyFilesGiveNoPapers) {
    EXPECT_TRUE(readPaperCatalogue(path_).empty());
    writeFile("");
    EXPECT_TRUE(readPaperCatalogue(path_).empty());
    writeFile("\r\n\r\n");
    EXPECT_TRUE(readPaperCatalogue(path_).empty());
}

// The second record changes the kind, sets a margin below one and changes both counts, so the two
// lines cannot be mixed up on reading.
TEST_F(PaperCatalogueTest, AppendWritesTheLineAndReadsBack) {
    PaperRecord first = sampleRecord("方眼紙, 1mm");
    PaperRecord second = sampleRecord("片対数 A4");
    second.kind = RulingKind::SemiLogarithmic;
    second.marginTop = 0.25f;
    second.verticalLines = 6;
    second.horizontalLines = 3;

    PaperAppendResult result = appendPaperRecord(path_, first);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.messages.empty());
    // One line per record, ending in CR LF. The name is quoted, written as CP932 bytes, with its
    // comma kept inside the quotes. Then come width, height, the kind's number, the margins left,
    // top, right and bottom, and the vertical and horizontal counts, whole values without a
    // decimal point.
    EXPECT_EQ(fileBytes(), "\"\x95\xFB\x8A\xE1\x8E\x86, 1mm\",210,297,0,15,20,10,17.5,17,25\r\n");
    ASSERT_TRUE(appendPaperRecord(path_, second).written);

    std::vector<PaperRecord> papers = readPaperCatalogue(path_);
    ASSERT_EQ(papers.size(), 2u);
    expectSameRecord(papers[0], first);
    expectSameRecord(papers[1], second);
}

struct ReadCase {
    const char* label;
    std::string file;
    std::size_t records;
};

// Reading stops at the first record that fails and keeps those before it; good lines after the bad
// one are dropped too, as TooFewFields shows.
class PaperCatalogueReadTest : public PaperCatalogueTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PaperCatalogueReadTest, ReadsUpToTheFirstBadRecord) {
    writeFile(GetParam().file);
    std::vector<PaperRecord> papers = readPaperCatalogue(path_);
    ASSERT_EQ(papers.size(), GetParam().records);
    if (!papers.empty()) {
        EXPECT_EQ(papers[0].name, "A");
    }
}

// One well-formed line; the failing cases build on it, so the count shows where reading stopped.
const std::string kGood = "\"A\",210,297,0,15,20,10,17.5,17,25\r\n";

// Line ends may be CR LF or LF, and the last may be missing; blanks before a field are skipped. A
// count beyond 32767, a width beyond float range, an unclosed quote or raw control bytes each end
// the read. The junk string is built with its length so its NUL byte stays in.
INSTANTIATE_TEST_SUITE_P(
    PaperCatalogue, PaperCatalogueReadTest,
    ::testing::Values(ReadCase{"ThreeRecords", kGood + kGood + kGood, 3},
                      ReadCase{"LfLineEnds", "\"A\",210,297,0,15,20,10,17.5,17,25\n\"B\",1,2,0,3,4,5,6,7,8\n", 2},
                      ReadCase{"NoLastLineEnd", kGood + "\"B\",1,2,0,3,4,5,6,7,8", 2},
                      ReadCase{"LeadingBlanksSkipped", "  \"A\", 210 ,\t297,0,15,20,10,17.5,17,25\r\n", 1},
                      ReadCase{"TooFewFields", kGood + "\"B\",1,2,0\r\n" + kGood, 1},
                      ReadCase{"TooFewFieldsAtTheEnd", kGood + "\"B\",1,2,0,3,4,5,6,7", 1},
                      ReadCase{"TextWhereNumberIsDue", kGood + "\"B\",wide,2,0,3,4,5,6,7,8\r\n" + kGood, 1},
                      ReadCase{"LineCountOutOfRange", kGood + "\"B\",1,2,0,3,4,5,6,40000,8\r\n", 1},
                      ReadCase{"WidthBeyondFloat", kGood + "\"B\",1e300,2,0,3,4,5,6,7,8\r\n", 1},
                      ReadCase{"UnclosedQuote", kGood + "\"B,1,2,0,3,4,5,6,7,8\r\n", 1},
                      ReadCase{"BinaryJunk", kGood + std::string("\x00\xFF\x01,\x7F\r\n", 6), 1},
                      ReadCase{"BadFirstRecord", "210,297\r\n" + kGood, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.label); });

// The width keeps its fraction, but the kind and the counts are whole numbers rounded half to
// even: 1.5 gives 2 (Logarithmic), 2.5 gives 2 and 3.5 gives 4.
TEST_F(PaperCatalogueTest, NumbersAreRoundedAsTheFieldsRequire) {
    writeFile("\"A\",210.25,297,1.5,15,20,10,17.5,2.5,3.5\r\n");
    std::vector<PaperRecord> papers = readPaperCatalogue(path_);
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_EQ(papers[0].paperWidth, 210.25f);
    EXPECT_EQ(papers[0].kind, RulingKind::Logarithmic) << "halves go to the even neighbour";
    EXPECT_EQ(papers[0].verticalLines, 2);
    EXPECT_EQ(papers[0].horizontalLines, 4);
}

// The file ends without a line end. Unless one is written first, B would be glued onto A's line
// and the read would stop at one record.
TEST_F(PaperCatalogueTest, AppendEndsAnOpenLastLineFirst) {
    writeFile("\"A\",210,297,0,15,20,10,17.5,17,25");
    ASSERT_TRUE(appendPaperRecord(path_, sampleRecord("B")).written);
    std::vector<PaperRecord> papers = readPaperCatalogue(path_);
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[1].name, "B");
}

// A rejected record: its name, its width, and the one message text the append must give.
struct RefusedCase {
    const char* label;
    std::string name;
    float width;
    const char* message;
};

class PaperCatalogueRefusedTest : public PaperCatalogueTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refused record must leave the file byte for byte as it was and come with exactly one message
// under the shared title.
TEST_P(PaperCatalogueRefusedTest, RefusesWithAMessageAndWritesNothing) {
    writeFile(kGood);
    PaperRecord r = sampleRecord(GetParam().name);
    r.paperWidth = GetParam().width;
    PaperAppendResult result = appendPaperRecord(path_, r);
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].title, "入力確認");
    EXPECT_EQ(result.messages[0].text, GetParam().message);
    EXPECT_EQ(fileBytes(), kGood);
}

// A double quote, which would end the quoted name field, has its own message. Line breaks and
// characters with no CP932 code share another, and an infinite width gets a third.
INSTANTIATE_TEST_SUITE_P(
    PaperCatalogue, PaperCatalogueRefusedTest,
    ::testing::Values(
        RefusedCase{"DoubleQuote", "5\" grid", 210.0f, "登録名に「\"」（ダブルクォーテーション）は使えません。"},
        RefusedCase{"LineBreak", "two\r\nlines", 210.0f, "登録名に使えない文字が含まれています。"},
        RefusedCase{"OutsideCp932", "graph 📈", 210.0f, "登録名に使えない文字が含まれています。"},
        RefusedCase{"InfiniteWidth", "wide", std::numeric_limits<float>::infinity(), "数値が大きすぎます。"}),
    [](const ::testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.label); });

// A literal question mark is a valid CP932 character, so it must be written and read back, not
// refused like a character that cannot be converted.
TEST_F(PaperCatalogueTest, QuestionMarkInANameIsKept) {
    ASSERT_TRUE(appendPaperRecord(path_, sampleRecord("方眼?")).written);
    EXPECT_EQ(readPaperCatalogue(path_).at(0).name, "方眼?");
}

// The folder does not exist, so the file cannot be opened; the append reports that in a single
// message instead of succeeding silently.
TEST_F(PaperCatalogueTest, FailedWriteIsReported) {
    PaperAppendResult result =
        appendPaperRecord((dir_ / "no-such-folder" / "GraphPaper.dat").string(), sampleRecord("A"));
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text, "グラフ用紙ファイル（GraphPaper.dat）に書き込めませんでした。");
}

// The eight sizes as the paper list has always shown them, in its order (the A sizes of ISO 216,
// the Japanese B sizes, B5 listed 181 mm wide), written out here rather than taken from the
// program's table.
struct StandardCase {
    const char* name;
    int index;  // the paper index
    int widthMm;
    int heightMm;
};

class StandardPaperTest : public ::testing::TestWithParam<StandardCase> {};

// The item reads name, space, width, a full-width "ｘ", height and "mm", so it matches only if the
// stored sizes agree with the table below.
TEST_P(StandardPaperTest, ItemNamesTheSizeItHas) {
    const StandardCase& c = GetParam();
    const std::string item =
        std::string(c.name) + " " + std::to_string(c.widthMm) + "ｘ" + std::to_string(c.heightMm) + "mm";
    // Index order matters: the page geometry tests pick papers by these same indices.
    const StandardPaper& paper = kStandardPapers[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(paper.item, item);
    EXPECT_EQ(paper.widthMm, static_cast<float>(c.widthMm));
    EXPECT_EQ(paper.heightMm, static_cast<float>(c.heightMm));
    // The property sheet's paper list shows the same text at the same index.
    EXPECT_EQ(kStandardPaperItems[static_cast<std::size_t>(c.index)], item);
}

// A2 to A6, then B3 to B5, at indices 0 to 7 in list order.
constexpr StandardCase kStandardCases[] = {
    {"A2", 0, 420, 594}, {"A3", 1, 297, 420}, {"A4", 2, 210, 297}, {"A5", 3, 148, 210},
    {"A6", 4, 105, 148}, {"B3", 5, 364, 514}, {"B4", 6, 257, 364}, {"B5", 7, 181, 257},
};

INSTANTIATE_TEST_SUITE_P(, StandardPaperTest, ::testing::ValuesIn(kStandardCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StandardPaperCount, EightSizesBeforeTheCatalogue) {
    // Catalogue papers start right after these, so their first index is this count, 8, as the page
    // geometry tests assume with "Log 1" at index 8.
    EXPECT_EQ(kStandardPaperCount, static_cast<int>(std::size(kStandardCases)));
    EXPECT_EQ(kStandardPaperItems.size(), std::size(kStandardCases));
}

}  // namespace
}  // namespace kelvaro
