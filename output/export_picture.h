// The export picture: the graph rendered at zoom 1 onto a page just large enough for the frame and
// the titles, for the clipboard copy, the image files and kelvaro-render.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/data_table.h"
#include "render/render_graph.h"
#include "render/render_request.h"
#include "settings/graph_settings.h"

namespace kelvaro {

class TextMeasurer;

// A point in page twips.
struct TwipPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The image bounds.
struct ExportBounds {
    TwipPoint lowerRight;  // largest x and y
    TwipPoint upperLeft;
};

// The points of the titles that have a text, in the order graph, X, Y1, Y2: the graph and X
// titles at their anchor (frameLeft, frameBottom) plus the offset; a Y title at its upper end,
// anchor plus offset less its label width (labelWidths in page twips).
std::vector<TwipPoint> titlePoints(const FrameRect& frame, const std::array<std::string, kTitleCount>& titleText,
                                   const std::array<TitleOffset, kTitleCount>& titleOffset,
                                   const std::array<double, kTitleCount>& labelWidths);

// The bounds around the frame and the title points (margins 1200/200 left and top, 1500 or
// 500 right, 1500 or 700 below; without titles 1200 right and 500 below).
ExportBounds exportBounds(const FrameRect& frame, const std::vector<TwipPoint>& points);

// Width of each title's label at zoom 1, in page twips: its text measured in its face, size,
// bold and italic, along its own line; 0 for an empty title.
std::array<double, kTitleCount> titleLabelWidths(const GraphSettings& settings, const TextMeasurer& measurer);

struct ExportPictureResult {
    RenderResult render;  // the export pass; render.picture is none after a range error
    ExportBounds bounds;
    std::int32_t widthTwips = 0;  // the page of the export pass (MetaPic)
    std::int32_t heightTwips = 0;
    FrameRect frameInPicture;  // where the frame lies in the picture
};

// Renders the export picture: a pass at zoom 1 without the ruling of catalogue paper, the frame
// of record in page twips shifted so that the bounds' upper-left corner is the page origin. The
// titles keep the places the last canvas pass settled.
ExportPictureResult renderExportPicture(Document& document, GraphSettings& settings, const TextMeasurer& measurer);

// The picture as the copy command after a draw on `canvas` makes it, with one pass: the titles
// settled where that draw would leave them, then the export picture.
ExportPictureResult renderCopyPicture(Document& document, GraphSettings& settings, const TextMeasurer& measurer,
                                      const RenderRequest& canvas);

}  // namespace kelvaro
