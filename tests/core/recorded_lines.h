// The straight lines of a recording: each LineTo from the pen position the MoveTo or LineTo
// before it left.
#pragma once

#include <cstdlib>
#include <vector>

#include "render/drawing_surface.h"

namespace kelvaro {

struct RecordedLine {
    int x1, y1, x2, y2;
    int length() const { return std::abs(x2 - x1) + std::abs(y2 - y1); }
};

inline std::vector<RecordedLine> linesOf(const Recording& r) {
    std::vector<RecordedLine> out;
    int x = 0, y = 0;
    for (const DrawRecord& d : r.records) {
        if (d.op == OpCode::MoveTo) {
            x = d.a;
            y = d.b;
        } else if (d.op == OpCode::LineTo) {
            out.push_back({x, y, d.a, d.b});
            x = d.a;
            y = d.b;
        }
    }
    return out;
}

}  // namespace kelvaro
