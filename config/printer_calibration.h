// What the printer calibration wizard decides without its window: captions, the checks of the
// measured offsets, what Finish writes, and the two test sheets in millimetres.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_file.h"
#include "document/user_message.h"

namespace kelvaro {

inline constexpr int kCalibrationPages = 4;

// "プリンター詳細設定ウィザード  2/4" for page 1 (pages count from 0).
std::string calibrationCaption(int page);

// The four measured offsets as typed: portrait top, portrait left, landscape top, landscape left.
using MarginTexts = std::array<std::string, 4>;

// The checks of the measure page, box by box in order. The wizard walks the steps: a question
// answered No, or the empty-box warning, keeps it on the page; when it walks through all of them
// it goes on.
struct MarginCheckStep {
    enum class Kind { AskRange, EmptyBox };
    Kind kind;
    int box;
};
std::vector<MarginCheckStep> checkMarginTexts(const MarginTexts& texts);

UserMessage emptyMarginMessage();
UserMessage marginRangeQuestion();

// Finish: writes the four texts as typed, in the order the settings file has always received
// them, into the queue's own section (the default section for an empty queue name). False when
// a write failed.
bool writePrinterOffsets(const SettingsFile& file, const MarginTexts& texts, std::string_view queue = {});

// One test sheet, in millimetres from the top-left corner of the printable area.
struct SheetLine {
    double x1, y1, x2, y2;
};
struct SheetText {
    double x, y;  // top-left corner of the text
    std::string text;
};
struct CalibrationSheet {
    bool landscape = false;
    std::vector<SheetLine> lines;
    std::vector<SheetText> texts;
};

// The two sheets of the test print: A4 portrait, then A4 landscape. Each has an arrow whose tip
// touches the top border of the printable area at (25, 0) and one whose tip touches its left
// border at (0, 45).
std::array<CalibrationSheet, 2> calibrationSheets();

inline constexpr double kCalibrationPaperWidthMm = 210;
inline constexpr double kCalibrationPaperHeightMm = 297;

}  // namespace kelvaro
