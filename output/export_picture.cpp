// The export picture.
#include "output/export_picture.h"

#include <algorithm>
#include <functional>

#include "document/number_text.h"
#include "render/text_measurer.h"
#include "settings/page_geometry.h"

namespace kelvaro {

std::vector<TwipPoint> titlePoints(const FrameRect& frame, const std::array<std::string, kTitleCount>& titleText,
                                   const std::array<TitleOffset, kTitleCount>& titleOffset,
                                   const std::array<double, kTitleCount>& labelWidths) {
    // Empty titles add no point, so the result can be shorter than kTitleCount and its entries no
    // longer line up with the title index.
    std::vector<TwipPoint> points;
    for (int k = 0; k < kTitleCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        if (titleText[i].empty()) continue;
        const TitleOffset& o = titleOffset[i];
        switch (k) {
        case kTitleGraph:
        case kTitleX: points.push_back({frame.left + o.dx, frame.bottom + o.dy}); break;
        case kTitleY1:
            // A Y title's point is its upper end, so its label width is taken off the anchor's y
            // and the fractional result is rounded to whole twips: top 1000, dy 0 and width 850.5
            // give 149.5 before rounding.
            points.push_back({roundHalfEven(frame.left + o.dx), roundHalfEven(frame.top + o.dy - labelWidths[i])});
            break;
        default:
            points.push_back({roundHalfEven(frame.right + o.dx), roundHalfEven(frame.top + o.dy - labelWidths[i])});
            break;
        }
    }
    return points;
}

ExportBounds exportBounds(const FrameRect& frame, const std::vector<TwipPoint>& points) {
    ExportBounds b;
    if (points.empty()) {
        b.lowerRight = {frame.right + 1200, frame.bottom + 500};
        b.upperLeft = {frame.left - 1200, frame.top - 200};
        return b;
    }
    // x and y are sorted apart: the corners need not be title points.
    std::vector<std::int32_t> xs, ys;
    for (const TwipPoint& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    // A descending sort puts the largest coordinate at the front and the smallest at the back, and
    // only those two ends are read.
    std::sort(xs.begin(), xs.end(), std::greater<>());
    std::sort(ys.begin(), ys.end(), std::greater<>());
    const TwipPoint largest{xs.front(), ys.front()};
    const TwipPoint smallest{xs.back(), ys.back()};
    // Each side keeps the fixed frame margin unless a title point reaches past it, and then takes
    // the point less 200. For example, with left 2000 and smallest x 500, 800 is not below 500, so
    // x is 300.
    b.upperLeft.x = frame.left - 1200 < smallest.x ? frame.left - 1200 : smallest.x - 200;
    b.upperLeft.y = frame.top - 200 < smallest.y ? frame.top - 200 : smallest.y - 200;
    // The test and the margin use different offsets: largest.x at right + 900 gives right + 1500,
    // while right + 1200 gives right + 1700.
    b.lowerRight.x = largest.x < frame.right + 1000 ? frame.right + 1500 : largest.x + 500;
    b.lowerRight.y = largest.y < frame.bottom + 500 ? frame.bottom + 1500 : largest.y + 700;
    return b;
}

std::array<double, kTitleCount> titleLabelWidths(const GraphSettings& settings, const TextMeasurer& measurer) {
    std::array<double, kTitleCount> widths{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(kTitleCount); ++k) {
        const std::string& text = settings.titleText[k];
        if (text.empty()) continue;
        // The label carries the title's face, size, bold and italic and lies along its line.
        const TitleFontRecord& source = settings.titleFonts[k];
        // A fresh record takes only the face, size, bold and italic from the title's record, so
        // every other field keeps its default for the measurement.
        TitleFontRecord record;
        record.fontName = source.fontName;
        record.sizePt = source.sizePt;
        record.bold = source.bold;
        record.italic = source.italic;
        widths[k] = measurer.measure(buildTitleFont(record, kScreenTwipsPerPixel), text).width;
    }
    return widths;
}

ExportPictureResult renderExportPicture(Document& document, GraphSettings& settings, const TextMeasurer& measurer) {
    ExportPictureResult result;
    // Zoom 1: the frame in page twips, from the frame of record.
    const FrameRect pageFrame = frameAtZoom(settings.pageFrame, 1.0);
    std::vector<TwipPoint> points =
        titlePoints(pageFrame, settings.titleText, settings.titleOffset, titleLabelWidths(settings, measurer));
    // The bounds come first, because the page size and the shifted frame are both derived from
    // them.
    result.bounds = exportBounds(pageFrame, points);
    const TwipPoint& lowerRight = result.bounds.lowerRight;
    const TwipPoint& upperLeft = result.bounds.upperLeft;
    // Subtracting the upper-left corner makes it the page origin, so frame.left 2000 with
    // upperLeft.x 800 lies at x 1200 in the picture.
    result.frameInPicture = {pageFrame.left - upperLeft.x, pageFrame.top - upperLeft.y, pageFrame.right - upperLeft.x,
                             pageFrame.bottom - upperLeft.y};
    result.widthTwips = lowerRight.x - upperLeft.x;
    result.heightTwips = lowerRight.y - upperLeft.y;

    RenderRequest request;
    request.kind = PassKind::Picture;
    request.target.pageWidthTwips = result.widthTwips;
    request.target.pageHeightTwips = result.heightTwips;
    request.zoom = 1.0f;
    request.frame = result.frameInPicture;
    // The pass draws on a page of exactly widthTwips by heightTwips with the shifted frame, and
    // its result then goes to keepPassResults along with the document and the settings.
    result.render = renderGraph(document, settings, measurer, request);
    keepPassResults(document, settings, result.render);
    return result;
}

ExportPictureResult renderCopyPicture(Document& document, GraphSettings& settings, const TextMeasurer& measurer,
                                      const RenderRequest& canvas) {
    // settleTitlePlaces runs first with the canvas's zoom and frame, because renderExportPicture
    // reads the title offsets from the settings to place the points and the bounds.
    settleTitlePlaces(settings, measurer, canvas.zoom, canvas.frame);
    return renderExportPicture(document, settings, measurer);
}

}  // namespace kelvaro
