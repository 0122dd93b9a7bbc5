// The eight standard paper sizes that head the paper list; catalogue papers follow them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvaro {

struct StandardPaper {
    std::string_view item;  // the list text
    float widthMm;          // portrait
    float heightMm;
};

// List index 0..7 is the paper index; catalogue entry i is paper index kStandardPaperCount + i.
// How the paper lies; the value is the item's index in the orientation list.
enum class PaperOrientation : std::int16_t { Portrait = 0, Landscape = 1 };

inline constexpr std::array<StandardPaper, 8> kStandardPapers = {{
    {"A2 420ｘ594mm", 420.0f, 594.0f},
    {"A3 297ｘ420mm", 297.0f, 420.0f},
    {"A4 210ｘ297mm", 210.0f, 297.0f},
    {"A5 148ｘ210mm", 148.0f, 210.0f},
    {"A6 105ｘ148mm", 105.0f, 148.0f},
    {"B3 364ｘ514mm", 364.0f, 514.0f},
    {"B4 257ｘ364mm", 257.0f, 364.0f},
    {"B5 181ｘ257mm", 181.0f, 257.0f},
}};
constexpr int kStandardPaperCount = static_cast<int>(kStandardPapers.size());

// The graph paper wizard's size list ends with this item, which leaves width and height to type.
inline constexpr std::string_view kFreeSizeItem = "フリーサイズ";

}  // namespace kelvaro
