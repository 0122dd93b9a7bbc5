// The graph paper wizard's decisions and its preview sketch.
#include "paper/paper_wizard.h"

#include <cmath>
#include <limits>

#include "document/number_text.h"
#include "paper/standard_papers.h"

namespace kelvaro {

namespace {

UserMessage inputCheck(std::string text) { return UserMessage{"入力確認", std::move(text), MessageIcon::Warning}; }

// The whole-number value of a line count box (digits only after the filter); a count too large
// to draw is held at the sketch's limit.
long lineCount(std::string_view text) {
    // Truncates to a whole count: "3.7" gives 3 and "2500" gives 2000 (kPreviewMaxLines); the
    // negated test also sends a NaN to 0.
    const double value = std::floor(numericPrefix(text));
    if (!(value > 0)) return 0;
    return value > static_cast<double>(kPreviewMaxLines) ? kPreviewMaxLines : static_cast<long>(value);
}

// Tests the value before rounding, so "32767" passes while "40000" or a negative value is refused;
// a NaN fails both comparisons.
bool fitsLineCount(std::string_view text) {
    const double value = numericPrefix(text);
    return value >= 0 && value <= std::numeric_limits<std::int16_t>::max();
}

std::int16_t int16Value(std::string_view text) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode, as the catalogue
    // reading does: "2.5" gives 2, and a value outside the int16 range gives 0.
    const double value = std::nearbyint(numericPrefix(text));
    if (!(value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()))
        return 0;
    return static_cast<std::int16_t>(value);
}

// Truncates toward zero: 181.0f gives "181".
std::string wholeNumberText(float mm) { return std::to_string(static_cast<long>(mm)); }

}  // namespace

std::string paperWizardCaption(int page) {
    return "グラフ用紙カスタマイズウィザード   " + std::to_string(page + 1) + "/" + std::to_string(kPaperWizardPages);
}

std::vector<std::string_view> paperWizardSizeItems() {
    std::vector<std::string_view> items;
    // The standard sizes keep their kStandardPapers order, so the free size gets index
    // kStandardPaperCount, which sizeBoxTexts answers with nothing.
    for (const StandardPaper& paper : kStandardPapers) items.push_back(paper.item);
    items.push_back(kFreeSizeItem);
    return items;
}

std::optional<SizeBoxTexts> sizeBoxTexts(int sizeIndex) {
    if (sizeIndex < 0 || sizeIndex >= kStandardPaperCount) return std::nullopt;
    const StandardPaper& paper = kStandardPapers[static_cast<std::size_t>(sizeIndex)];
    return SizeBoxTexts{wholeNumberText(paper.widthMm), wholeNumberText(paper.heightMm)};
}

std::optional<UserMessage> checkPaperName(const PaperWizardEntries& entries) {
    // Only an empty name is refused here; what a catalogue line cannot carry is checked when the
    // record is appended.
    if (entries.name.empty()) return inputCheck("「登録名」を入力してください。");
    return std::nullopt;
}

std::optional<UserMessage> checkPaperMeasures(const PaperWizardEntries& e) {
    for (const std::string* box :
         {&e.topMargin, &e.leftMargin, &e.rightMargin, &e.bottomMargin, &e.horizontalLines, &e.verticalLines}) {
        // All six boxes are checked for emptiness before any range, so an empty box warns first;
        // width and height are not checked here.
        if (box->empty()) return inputCheck("すべてのﾊﾟﾗﾒｰﾀを入力してください。");
    }
    // The catalogue keeps line counts as 16-bit numbers; a larger one would end its reading.
    if (!fitsLineCount(e.horizontalLines) || !fitsLineCount(e.verticalLines))
        return inputCheck("主目盛り数は32767本までで入力してください。");
    return std::nullopt;
}

PaperRecord paperRecordFromEntries(const PaperWizardEntries& e) {
    PaperRecord record;
    record.name = e.name;
    record.paperWidth = static_cast<float>(numericPrefix(e.width));
    record.paperHeight = static_cast<float>(numericPrefix(e.height));
    record.kind = static_cast<RulingKind>(e.kind);
    record.marginLeft = static_cast<float>(numericPrefix(e.leftMargin));
    record.marginTop = static_cast<float>(numericPrefix(e.topMargin));
    record.marginRight = static_cast<float>(numericPrefix(e.rightMargin));
    record.marginBottom = static_cast<float>(numericPrefix(e.bottomMargin));
    record.verticalLines = int16Value(e.verticalLines);
    record.horizontalLines = int16Value(e.horizontalLines);
    return record;
}

std::vector<PreviewLine> previewRuling(int kind, std::string_view verticalLinesText,
                                       std::string_view horizontalLinesText) {
    const PreviewRect area = kPreviewRuledArea;
    std::vector<PreviewLine> lines;

    const long n = lineCount(verticalLinesText);
    // n lines split the width into n + 1 parts: the area is 1815 twips wide, so n = 2 gives c =
    // 605 and lines at 2045 and 2650, with the borders left undrawn.
    const double c = (area.right - area.left) / static_cast<double>(n + 1);
    if (kind == kLogLogKind) {
        // Each of the n + 1 decades is floor(c) wide and gets lines at log10(1..10) of that width,
        // so a decade's j = 10 line lands on the next decade's j = 1 line; with n = 0 they run
        // from 1440 to 3255.
        const double d = std::floor(c);
        for (long i = 0; i <= n; ++i) {
            for (int j = 1; j <= 10; ++j) {
                const double x = area.left + d * static_cast<double>(i) + d * std::log10(j);
                lines.push_back({x, area.top, x, area.bottom});
            }
        }
    } else {
        for (long i = 1; i <= n; ++i) {
            const double x = area.left + std::floor(c * static_cast<double>(i));
            lines.push_back({x, area.top, x, area.bottom});
        }
    }

    const long m = lineCount(horizontalLinesText);
    const double e = (area.bottom - area.top) / static_cast<double>(m + 1);
    // Every kind but linear rules the horizontal direction logarithmically, the semi-logarithmic
    // kind included.
    if (kind != 0) {
        const double f = std::floor(e);
        for (long k = m + 1; k >= 1; --k) {
            for (int j = 10; j >= 1; --j) {
                // Decade k reaches from top + f*(k-1) at j = 10 down to top + f*k at j = 1, so the
                // lines crowd toward each decade's top; with m = 0, f = 2415 and j = 2 gives y of
                // about 2288.
                const double y = area.top + f * static_cast<double>(k) - f * std::log10(j);
                lines.push_back({area.left, y, area.right, y});
            }
        }
    } else {
        for (long k = 1; k <= m; ++k) {
            const double y = area.top + std::floor(e * static_cast<double>(k));
            lines.push_back({area.left, y, area.right, y});
        }
    }
    return lines;
}

const std::vector<std::vector<PreviewPoint>>& previewLeaders() {
    // Built on the first call; the returned reference stays valid afterwards. Points are preview
    // twips: (1080, 720) lies inside the txtTopMargin box, which spans 120 to 1095 by 600 to 870.
    static const std::vector<std::vector<PreviewPoint>> leaders = {
        {{1080, 720}, {2160, 720}, {2400, 480}},
        {{1320, 1440}, {1080, 1440}},
        {{1080, 2520}, {2040, 2520}, {2280, 2280}},
        {{2040, 2160}, {2040, 2280}, {2520, 2280}, {2520, 2160}},
        {{3600, 2880}, {2520, 2880}, {2280, 3120}},
        {{3360, 2160}, {3600, 2160}},
        {{2640, 1200}, {2760, 1200}, {2760, 1680}, {2640, 1680}},
        {{2760, 1440}, {3000, 1200}, {3600, 1200}},
    };
    return leaders;
}

}  // namespace kelvaro
