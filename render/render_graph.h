// One rendering pass: from the document and the graph settings to a recorded picture of the
// page, with everything the window needs to know about what was drawn where.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/data_table.h"
#include "document/user_message.h"
#include "fit/fit_statistics.h"
#include "render/axis_drawing.h"
#include "render/drawing_surface.h"
#include "render/picture.h"
#include "render/render_request.h"
#include "settings/axis_map.h"
#include "settings/graph_settings.h"

namespace kelvaro {

class TextMeasurer;

// A rectangle of the canvas in canvas twips: a title's drag handle.
struct HandleRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A text of the canvas labels with its top-left corner in canvas twips.
struct PlacedText {
    std::string text;
    double left = 0;
    double top = 0;
};

// What the pass worked out for one axis.
struct AxisResult {
    bool computed = false;  // the pass reached this axis
    bool laidOut = false;   // false for an empty range (min equal to max)
    double min = 0;
    double max = 0;
    AxisMap map;                    // scale 0 where the axis was not laid out
    std::vector<TickLabel> labels;  // tick order, at most 11
    PlacedText factor;              // "×10" beside each axis; text empty without a factor
    PlacedText factorExponent;      // the power of ten raised after it
};

// Where a pass put a title relative to the frame: anew (`settled`: after a drop of its handle, or
// at its default place the first time) or as the settings keep it; keepPassResults stores a new one.
struct TitlePlace {
    TitleOffset offset;
    bool settled = false;
};

// One title as drawn: its label's measured size, where its text starts, its drag handle and its place.
struct TitleResult {
    bool drawn = false;  // false for an empty title text
    TitlePlace place;
    double labelWidth = 0;
    double labelHeight = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    HandleRect handle;
};

struct RenderResult {
    std::optional<Picture> picture;  // none after a range error
    bool rangeError = false;
    std::array<AxisResult, 3> axes;  // X, Y1, Y2
    std::array<TitleResult, kTitleCount> titles;
    std::array<std::string, 3> counterTexts{"X:", "Y1:", "Y2:"};  // the coordinate monitor, reset
    MessageList messages;                                         // in the order the pass raised them
    // The function texts of records 1..fitRecords as the pass leaves them: a fit's text, or empty.
    std::array<std::string, kSeriesRecords> fitTexts;
    // The statistics of the fits this pass worked out, by record; none for other styles.
    std::array<std::optional<FitStatistics>, kSeriesRecords> fitStatistics;
    int fitRecords = 0;
};

// The range error's box.
inline constexpr const char* kRangeErrorTitle = "設定エラー";
inline constexpr const char* kRangeErrorText =
    "指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。";
// The face and size of the tick labels and factor texts.
inline constexpr const char* kLabelFace = "ＭＳ Ｐゴシック";
constexpr float kLabelSizePt = 12.0f;

// Font of a title record: lfHeight = -(size x unitsFactor) rounded; unitsFactor 0 means 20 / 15.
// With widthPercent above 0 the width is that share of the font's average character width as
// the measurer sees it. Faces longer than 31 bytes in the Japanese code page are cut.
LogFont buildTitleFont(const TitleFontRecord& record, double unitsFactor, const TextMeasurer* measurer = nullptr);

// The label font of a pass at `zoom`: "ＭＳ Ｐゴシック", 12 x zoom points.
LogFont labelFont(float zoom);

// The pass for `request`. Everything it works out is in the result: ranges, axis maps, messages,
// the titles' places and the fit texts; keepPassResults stores what the document and the settings
// keep of it. For a title whose titleDragged is set, `droppedHandles` holds where the user dropped
// its handle.
RenderResult renderGraph(const Document& document, const GraphSettings& settings, const TextMeasurer& measurer,
                         const RenderRequest& request, const std::array<HandleRect, kTitleCount>& droppedHandles = {});

// A canvas pass onto `target` at the settings' zoom and canvas frame.
RenderResult renderGraph(const Document& document, const GraphSettings& settings, const TextMeasurer& measurer,
                         const RenderTarget& target, const std::array<HandleRect, kTitleCount>& droppedHandles = {});

// Stores what a pass settled: each record's fit text, and the places of the titles it placed anew
// (titleOffset, with titleDragged and titleAtDefault cleared).
void keepPassResults(Document& document, GraphSettings& settings, const RenderResult& result);

// What a canvas pass at `zoom` on `frame` settles of the titles without drawing: a title with a
// text placed at its default gets its offset there, as the draw before a copy leaves it.
void settleTitlePlaces(GraphSettings& settings, const TextMeasurer& measurer, float zoom, const FrameRect& frame);

}  // namespace kelvaro
