// The printer calibration wizard's decisions and its test sheets.
#include "config/printer_calibration.h"

#include "config/printer_offsets.h"
#include "document/number_text.h"

namespace kelvaro {

// The page number is zero-based, so page 2 shows as "3/" followed by kCalibrationPages.
std::string calibrationCaption(int page) {
    return "プリンター詳細設定ウィザード  " + std::to_string(page + 1) + "/" + std::to_string(kCalibrationPages);
}

UserMessage emptyMarginMessage() {
    return UserMessage{"入力確認", "すべての項目に値を入力してください。", MessageIcon::Warning};
}

UserMessage marginRangeQuestion() {
    return UserMessage{"入力確認", "10mm以上または0mm以下の数値があります。\r\n数値は正しいですか？(単位はミリです。)",
                       MessageIcon::Warning};
}

// Boxes are checked in order; an empty box adds EmptyBox and ends the walk, so later boxes are not
// checked. Otherwise a box whose numeric prefix is not strictly between 0 and 10 adds AskRange.
// For example, "3", "12", "" gives AskRange for box 1, then EmptyBox for box 2.
std::vector<MarginCheckStep> checkMarginTexts(const MarginTexts& texts) {
    std::vector<MarginCheckStep> steps;
    for (int box = 0; box < static_cast<int>(texts.size()); ++box) {
        const std::string& text = texts[static_cast<std::size_t>(box)];
        if (text.empty()) {
            steps.push_back({MarginCheckStep::Kind::EmptyBox, box});
            break;
        }
        const double mm = numericPrefix(text);
        if (!(mm > 0 && mm < 10)) steps.push_back({MarginCheckStep::Kind::AskRange, box});
    }
    return steps;
}

// Texts are read as 0 portrait top, 1 portrait left, 2 landscape top, 3 landscape left. Each write
// comes before the && so that all four keys are attempted even after a failure. The result is true
// only when every write succeeded.
bool writePrinterOffsets(const SettingsFile& file, const MarginTexts& texts, std::string_view queue) {
    const std::string section = printerOffsetSection(queue);
    bool written = file.writeSetting(section, kPortraitLeftKey, texts[1]);
    written = file.writeSetting(section, kPortraitTopKey, texts[0]) && written;
    written = file.writeSetting(section, kLandscapeLeftKey, texts[3]) && written;
    written = file.writeSetting(section, kLandscapeTopKey, texts[2]) && written;
    return written;
}

std::array<CalibrationSheet, 2> calibrationSheets() {
    const auto sheet = [](bool landscape, const char* topLast, const char* leftLast) {
        CalibrationSheet s;
        s.landscape = landscape;
        // Each arrow's tip touches a border, so the distance the user measures from the paper edge
        // is the printer's offset on that side.
        s.lines = {
            // Top arrow: bar, shaft, head; the tip (25, 0) on the top border.
            {20, 0, 30, 0},
            {25, 0, 25, 20},
            {23, 3, 25, 0},
            {25, 0, 27, 3},
            // Left arrow; the tip (0, 45) on the left border.
            {0, 40, 0, 50},
            {0, 45, 10, 45},
            {3, 43, 0, 45},
            {0, 45, 3, 47},
        };
        s.texts = {
            {27, 10, "用紙の上端から矢印の先端までの長さを、定規で測ってください。"},
            {27, 15, "おおよそ3mm前後になっていると思います。"},
            {27, 20, topLast},
            {13, 45, "用紙の左端から矢印の先端までの長さを、定規で測ってください。"},
            {13, 50, "おおよそ3mm前後になっていると思います。"},
            {13, 55, leftLast},
        };
        return s;
    };
    // The portrait sheet comes first and the landscape sheet second. Boxes ① to ④ match text
    // indices 0 to 3 in writePrinterOffsets.
    return {sheet(false, "この値をウィザード３ページ目の「①縦 トップマージン」欄に入力してください。",
                  "この値をウィザード３ページ目の「②縦 レフトマージン」欄に入力してください"),
            sheet(true, "この値をウィザード３ページ目の「③横 トップマージン」欄に入力してください",
                  "この値をウィザード３ページ目の「④横 レフトマージン」欄に入力してください")};
}

}  // namespace kelvaro
