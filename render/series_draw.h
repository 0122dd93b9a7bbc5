// The series of the graph: every data column against its Y axis as markers, a polyline, or the
// points handed to its fit or spline routine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/data_table.h"
#include "document/user_message.h"
#include "fit/axis_space.h"
#include "fit/series_fit.h"
#include "render/axis_layout.h"
#include "render/drawing_surface.h"
#include "settings/axis_map.h"

namespace kelvaro {

// Entry 0..15 of the classic 16-colour palette; a series draws in entry color + 8.
ColorRef paletteColor(int entry);

// The pen style of a series' line pattern; a value no pattern stands for draws solid.
PenStyle seriesPenStyle(LinePattern pattern);

// The maps of one series: its X axis and its Y axis.
struct SeriesTransform {
    AxisMap x;
    AxisMap y;
};

// Half size of a marker: frame width x percent / 100 / 2, rounded.
std::int32_t markerHalfSize(const FrameRect& frame, float markerSizePercent);

// The pens and brush of one series, created when first needed and released by finish(), which
// also selects the pass's pen and brush again. Markers and segments select what they need.
class SeriesInk {
public:
    SeriesInk(DrawingSurface& surface, const SeriesRecord& record);
    ~SeriesInk();
    SeriesInk(const SeriesInk&) = delete;
    SeriesInk& operator=(const SeriesInk&) = delete;

    void useLinePen();     // pattern, lineWidth, colour
    void useOutlinePen();  // solid, width 1, colour; the pass's brush
    void useFill();        // the pass's pen (no outline), a solid brush in the colour
    void finish();
    DrawingSurface& surface() { return surface_; }

private:
    ObjectHandle outlinePen();
    void selectPen(ObjectHandle pen);
    void selectBrush(ObjectHandle brush);

    DrawingSurface& surface_;
    PenStyle lineStyle_;
    std::int32_t lineWidth_;
    ColorRef color_;
    ObjectHandle basePen_;
    ObjectHandle baseBrush_;
    ObjectHandle linePen_ = 0;
    ObjectHandle outlinePen_ = 0;
    ObjectHandle fillBrush_ = 0;
    bool finished_ = false;
};

// One polyline segment in axis space: from (x, y) back to the previous point when there is one.
void drawSegment(SeriesInk& ink, double x, double y, double previousX, double previousY, bool hasPrevious,
                 const SeriesTransform& transform);

// A marker of kind `mark` centred on the device point (px, py) with half size r.
void drawMarker(SeriesInk& ink, double px, double py, MarkerKind mark, std::int32_t halfSize);

// What the series loop reads from the pass.
struct SeriesPassContext {
    FrameRect frame;
    float markerSizePercent = 2;
    std::array<AxisMap, 3> axes;  // X, Y1, Y2 as the pass laid them out
    MessageList* messages = nullptr;
    std::array<std::string, kSeriesRecords>* fitTexts = nullptr;  // by record; a fit's text on success
    std::array<std::optional<FitStatistics>, kSeriesRecords>* fitStatistics = nullptr;  // by record
    bool confidenceBands = false;  // fits draw their confidence bands
};

// Draws every column 0..lastColumn of the document; the curve styles go to drawSeriesCurve.
void drawAllSeries(DrawingSurface& surface, const Document& document, const SeriesPassContext& context);

}  // namespace kelvaro
