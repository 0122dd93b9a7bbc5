// What the graph paper wizard decides without its window: captions, the size and kind lists, the
// checks of its pages, the record it appends, and the preview sketch of the third page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/user_message.h"
#include "paper/paper_catalogue.h"

namespace kelvaro {

inline constexpr int kPaperWizardPages = 4;

// "グラフ用紙カスタマイズウィザード   2/4" for page 1 (pages count from 0).
std::string paperWizardCaption(int page);

// The kind list, in the order of the record's kind 0, 1, 2.
inline constexpr std::array<std::string_view, 3> kPaperKindItems = {"線形グラフ用紙", "片対数グラフ用紙",
                                                                    "両対数グラフ用紙"};
inline constexpr int kLogLogKind = 2;

// The size list: the eight standard sizes, then the free size. Its first choice is B5.
std::vector<std::string_view> paperWizardSizeItems();
inline constexpr int kPaperWizardInitialSize = 7;

// The width and height texts a size puts into the two size boxes; none for the free size.
struct SizeBoxTexts {
    std::string width;
    std::string height;
};
std::optional<SizeBoxTexts> sizeBoxTexts(int sizeIndex);

// The texts of the wizard's boxes, as typed.
struct PaperWizardEntries {
    std::string name;
    std::string width;
    std::string height;
    int kind = 0;
    std::string topMargin;
    std::string leftMargin;
    std::string rightMargin;
    std::string bottomMargin;
    std::string horizontalLines;  // 横主目盛り数
    std::string verticalLines;    // 縦主目盛り数
};

// Next on the name page: the warning when no name was typed.
std::optional<UserMessage> checkPaperName(const PaperWizardEntries& entries);

// Next on the measure page: the warning when a box is empty, or when a line count is beyond what
// the catalogue can hold.
std::optional<UserMessage> checkPaperMeasures(const PaperWizardEntries& entries);

// The record of the finish: the numeric value of each box (a text that is no number gives 0).
PaperRecord paperRecordFromEntries(const PaperWizardEntries& entries);

// The preview sketch, in twips of its 4455 x 3495 box.
struct PreviewLine {
    double x1, y1, x2, y2;
};
inline constexpr double kPreviewWidthTwips = 4455;
inline constexpr double kPreviewHeightTwips = 3495;

struct PreviewRect {
    double left, top, right, bottom;
};
inline constexpr PreviewRect kPreviewSheet = {1200, 240, 3495, 3255};
inline constexpr PreviewRect kPreviewRuledArea = {1440, 600, 3255, 3015};

// Above this many main lines the lines of the sketch would lie closer than a twip; the sketch
// stops there.
inline constexpr long kPreviewMaxLines = 2000;

// The ruling lines inside the ruled area for the kind and the two line count texts (their
// whole-number value; an empty text gives none). Vertical lines first.
std::vector<PreviewLine> previewRuling(int kind, std::string_view verticalLinesText,
                                       std::string_view horizontalLinesText);

// The leader lines from the input boxes to what they measure, each a polyline of points.
struct PreviewPoint {
    double x, y;
};
const std::vector<std::vector<PreviewPoint>>& previewLeaders();

// The place of a measure box inside the preview box (left, top; 975 x 270 twips).
struct PreviewBoxPlace {
    std::string_view objectName;
    double left, top;
};
inline constexpr double kPreviewInputWidthTwips = 975;
inline constexpr double kPreviewInputHeightTwips = 270;
inline constexpr std::array<PreviewBoxPlace, 6> kPreviewInputs = {{
    {"txtTopMargin", 120, 600},
    {"txtLeftMargin", 120, 1320},
    {"txtTateMemori", 120, 2400},
    {"txtYokoMemori", 3600, 1080},
    {"txtRightMargin", 3600, 2040},
    {"txtBottomMargin", 3600, 2760},
}};

}  // namespace kelvaro
