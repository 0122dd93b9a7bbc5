// One sheet of pre-printed graph paper as the catalogue file describes it.
#pragma once

#include <cstdint>
#include <string>

namespace kelvaro {

// Measures in millimetres of the sheet held upright (portrait).
struct PaperRecord {
    std::string name;  // UTF-8
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;
    std::int16_t kind = 0;  // 0 linear, 1 semi-logarithmic, 2 logarithmic ruling
    float marginLeft = 0.0f;
    float marginTop = 0.0f;
    float marginRight = 0.0f;
    float marginBottom = 0.0f;
    std::int16_t verticalLines = 0;
    std::int16_t horizontalLines = 0;
};

}  // namespace kelvaro
