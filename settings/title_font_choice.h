// What the title font dialog offers and how its choice lands in a title's font record.
#pragma once

#include <string>
#include <vector>

#include "settings/graph_settings.h"

namespace kelvaro {

// The four styles in the dialog's order: "通常", "強調", "斜体", "斜体,強調".
enum class TitleFontStyle : int { Normal = 0, Bold = 1, Italic = 2, ItalicBold = 3 };

inline constexpr const char* kFontDialogCaption = "フォント設定";
inline constexpr const char* kFontPreviewText = "Aaあぁアｱ亜宇";
constexpr double kFontPreviewScale = 0.75;

// The size list: 8 to 12, the odd sizes 13 to 29, then 35, 47 and 71.
std::vector<std::string> titleFontSizeItems();

// The size field's text for a record: a blank, then the size (14 gives " 14").
std::string titleFontSizeText(const TitleFontRecord& record);

// The option a record selects.
TitleFontStyle titleFontStyle(const TitleFontRecord& record);

// The preview's size in points for the size field's text, or `previous` when the text's numeric
// prefix is 0.
double previewFontSize(const std::string& sizeText, double previous);

// OK: face as typed, size the numeric prefix of its text (0 for none or one beyond a float), bold and italic from the
// style. The other fields of the record stay.
void applyTitleFontChoice(TitleFontRecord& record, const std::string& faceName, const std::string& sizeText,
                          TitleFontStyle style);

}  // namespace kelvaro
