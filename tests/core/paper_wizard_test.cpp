// The graph paper wizard's checks, its record, and the preview sketch.
#include "paper/paper_wizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scratch_folder.h"

namespace kelvaro {
namespace {

// Every box is filled with text as the user would type it, including a name with a comma and a
// fractional margin; each check case then changes one box.
PaperWizardEntries filledEntries() {
    PaperWizardEntries e;
    e.name = "方眼紙, 1mm";
    e.width = "210";
    e.height = "297";
    e.kind = 1;
    e.topMargin = "20";
    e.leftMargin = "15";
    e.rightMargin = "10";
    e.bottomMargin = "17.5";
    e.horizontalLines = "25";
    e.verticalLines = "17";
    return e;
}

// Captions number pages from 1 though the index starts at 0. The size list is the eight standard
// sizes with free size last, and the first pick is B5. Only real sizes fill the width and height
// boxes, so free size and -1 give nothing.
TEST(PaperWizardTest, CaptionsListsAndSizeBoxes) {
    EXPECT_EQ(paperWizardCaption(0), "グラフ用紙カスタマイズウィザード   1/4");
    EXPECT_EQ(paperWizardCaption(3), "グラフ用紙カスタマイズウィザード   4/4");
    const std::vector<std::string_view> sizes = paperWizardSizeItems();
    ASSERT_EQ(sizes.size(), 9u);
    EXPECT_EQ(sizes[kPaperWizardInitialSize], "B5 181ｘ257mm");
    EXPECT_EQ(sizes[8], "フリーサイズ");
    const std::optional<SizeBoxTexts> a2 = sizeBoxTexts(0);
    ASSERT_TRUE(a2);
    EXPECT_EQ(a2->width, "420");
    EXPECT_EQ(a2->height, "594");
    EXPECT_EQ(sizeBoxTexts(7)->width, "181");
    EXPECT_FALSE(sizeBoxTexts(8));
    EXPECT_FALSE(sizeBoxTexts(-1));
}

// change edits the filled entries; a lambda without captures converts to this plain function
// pointer.
struct CheckCase {
    const char* name;
    void (*change)(PaperWizardEntries&);
    bool namePasses;
    const char* measureMessage;  // empty: passes
};

class PaperWizardCheckTest : public ::testing::TestWithParam<CheckCase> {};

// The two checks are judged separately: an empty name fails only the name page, and an empty box
// fails only the measures page, under the title every refusal shares.
TEST_P(PaperWizardCheckTest, PageChecks) {
    PaperWizardEntries e = filledEntries();
    GetParam().change(e);
    EXPECT_EQ(!checkPaperName(e).has_value(), GetParam().namePasses);
    const std::optional<UserMessage> measures = checkPaperMeasures(e);
    EXPECT_EQ(measures ? measures->text : std::string(), GetParam().measureMessage);
    if (measures) {
        EXPECT_EQ(measures->title, "入力確認");
    }
}

// 32767 is the largest count the catalogue reads back, so the wizard refuses 32768 before anything
// is written.
INSTANTIATE_TEST_SUITE_P(
    PaperWizardCheck, PaperWizardCheckTest,
    ::testing::Values(CheckCase{"AllFilled", [](PaperWizardEntries&) {}, true, ""},
                      CheckCase{"NoName", [](PaperWizardEntries& e) { e.name.clear(); }, false, ""},
                      CheckCase{"NoBottomMargin", [](PaperWizardEntries& e) { e.bottomMargin.clear(); }, true,
                                "すべてのﾊﾟﾗﾒｰﾀを入力してください。"},
                      CheckCase{"NoVerticalCount", [](PaperWizardEntries& e) { e.verticalLines.clear(); }, true,
                                "すべてのﾊﾟﾗﾒｰﾀを入力してください。"},
                      CheckCase{"LargestCount", [](PaperWizardEntries& e) { e.horizontalLines = "32767"; }, true, ""},
                      CheckCase{"CountBeyondTheCatalogue", [](PaperWizardEntries& e) { e.verticalLines = "32768"; },
                                true, "主目盛り数は32767本までで入力してください。"}),
    [](const ::testing::TestParamInfo<CheckCase>& row) { return row.param.name; });

// Entries become a record, the record is appended, and the line read back must match the entries.
// Margins are typed top first but written left, top, right and bottom, and kind index 1 is written
// as 1.
TEST(PaperWizardTest, FinishWritesOneLineThatReadsBack) {
    ScratchFolder folder;
    const std::string path = folder.file("GraphPaper.dat");
    PaperWizardEntries e = filledEntries();
    e.rightMargin = "abc";  // no number: written as 0
    const PaperRecord record = paperRecordFromEntries(e);
    ASSERT_TRUE(appendPaperRecord(path, record).written);
    // The name in CP932: 方眼紙 is 95 FB 8A E1 8E 86.
    EXPECT_EQ(ScratchFolder::read(path), "\"\x95\xfb\x8a\xe1\x8e\x86, 1mm\",210,297,1,15,20,0,17.5,17,25\r\n");
    const std::vector<PaperRecord> back = readPaperCatalogue(path);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "方眼紙, 1mm");
    EXPECT_EQ(back[0].marginBottom, 17.5f);
    EXPECT_EQ(back[0].verticalLines, 17);
    EXPECT_EQ(back[0].horizontalLines, 25);
}

// Positions of the vertical lines (x) or of the horizontal lines (y), in drawing order.
std::vector<double> linePositions(const std::vector<PreviewLine>& lines, bool vertical) {
    std::vector<double> at;
    for (const PreviewLine& line : lines) {
        if ((line.x1 == line.x2) == vertical) at.push_back(vertical ? line.x1 : line.y1);
    }
    return at;
}

// previewRuling takes the kind, then the vertical and horizontal counts as text. The ruled area
// runs x 1440 to 3255 and y 600 to 3015. Four lines split 1815 into five gaps, so the first sits
// at 1440 + 363; two lines split 2415 into three, the first at 600 + 805. Each line spans the
// whole area.
TEST(PaperWizardPreviewTest, LinearRulingSplitsTheAreaEvenly) {
    const std::vector<PreviewLine> lines = previewRuling(0, "4", "2");
    // 1815 / 5 = 363 twips apart; 2415 / 3 = 805.
    EXPECT_EQ(linePositions(lines, true), (std::vector<double>{1803, 2166, 2529, 2892}));
    EXPECT_EQ(linePositions(lines, false), (std::vector<double>{1405, 2210}));
    for (const PreviewLine& line : lines) {
        if (line.x1 == line.x2) {
            EXPECT_EQ(line.y1, 600);
            EXPECT_EQ(line.y2, 3015);
        } else {
            EXPECT_EQ(line.x1, 1440);
            EXPECT_EQ(line.x2, 3255);
        }
    }
}

TEST(PaperWizardPreviewTest, LogarithmicDecadesFromTheBottom) {
    // Semi-logarithmic: vertical lines linear, horizontal ones in two decades of ten lines each.
    const std::vector<PreviewLine> semi = previewRuling(1, "1", "1");
    // One linear vertical line sits mid-width: 1815 / 2 = 907.5, cut to 907.
    EXPECT_EQ(linePositions(semi, true), (std::vector<double>{1440 + 907}));
    const std::vector<double> ys = linePositions(semi, false);
    ASSERT_EQ(ys.size(), 20u);
    // f = whole part of 2415 / 2 = 1207; the first line is k = 2, j = 10, then j = 9 below it.
    EXPECT_DOUBLE_EQ(ys[0], 600 + 1207 * 2 - 1207);
    // j = 9 lies below j = 10 because log10 9 is less than 1 and y grows downward.
    EXPECT_NEAR(ys[1], 600 + 1207 * 2 - 1207 * std::log10(9.0), 1e-9);
    EXPECT_DOUBLE_EQ(ys[19], 600 + 1207);

    // Log-log: d = whole part of 1815 / 3 = 605, three decades from the left border.
    const std::vector<double> xs = linePositions(previewRuling(kLogLogKind, "2", ""), true);
    // Thirty positions, three decades of ten, whatever count is typed. The last decade ends at
    // 1440 + 605 x 3 = 3255, the right border.
    ASSERT_EQ(xs.size(), 30u);
    EXPECT_DOUBLE_EQ(xs.front(), 1440);
    EXPECT_DOUBLE_EQ(xs.back(), 1440 + 605 * 3);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.begin() + 10));
}

// Empty counts draw nothing. A count larger than any 64-bit integer is capped at kPreviewMaxLines
// instead of overflowing. The "0" horizontal count adds none, so all capped lines are vertical and
// inside the area.
TEST(PaperWizardPreviewTest, EmptyAndHugeCounts) {
    EXPECT_TRUE(previewRuling(0, "", "").empty());
    const std::vector<PreviewLine> many = previewRuling(0, "99999999999999999999", "0");
    EXPECT_EQ(many.size(), static_cast<std::size_t>(kPreviewMaxLines));
    for (const PreviewLine& line : many) {
        EXPECT_GE(line.x1, kPreviewRuledArea.left);
        EXPECT_LE(line.x1, kPreviewRuledArea.right);
    }
}

// Eight leader polylines, each with at least two points, all strictly inside the preview's width
// and height.
TEST(PaperWizardPreviewTest, LeadersStayInsideThePreview) {
    ASSERT_EQ(previewLeaders().size(), 8u);
    for (const auto& leader : previewLeaders()) {
        EXPECT_GE(leader.size(), 2u);
        for (const PreviewPoint& p : leader) {
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, kPreviewWidthTwips);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, kPreviewHeightTwips);
        }
    }
}

}  // namespace
}  // namespace kelvaro
