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
    std::vector<TwipPoint> points;
    for (int k = 0; k < kTitleCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        if (titleText[i].empty()) continue;
        const TitleOffset& o = titleOffset[i];
        switch (k) {
        case kTitleGraph:
        case kTitleX: points.push_back({frame.left + o.dx, frame.bottom + o.dy}); break;
        case kTitleY1: points.push_back({roundHalfEven(frame.left + o.dx), roundHalfEven(frame.top + o.dy - labelWidths[i])}); break;
        default: points.push_back({roundHalfEven(frame.right + o.dx), roundHalfEven(frame.top + o.dy - labelWidths[i])}); break;
        }
    }
    return points;
}

ExportBounds exportBounds(const FrameRect& frame, const std::vector<TwipPoint>& points) {
    ExportBounds b;
    if (points.empty()) {
        b.first = {frame.right + 1200, frame.bottom + 500};
        b.last = {frame.left - 1200, frame.top - 200};
        return b;
    }
    // x and y are sorted apart: the corners need not be title points.
    std::vector<std::int32_t> xs, ys;
    for (const TwipPoint& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    std::sort(xs.begin(), xs.end(), std::greater<>());
    std::sort(ys.begin(), ys.end(), std::greater<>());
    TwipPoint first{xs.front(), ys.front()};
    TwipPoint last{xs.back(), ys.back()};
    b.last.x = frame.left - 1200 < last.x ? frame.left - 1200 : last.x - 200;
    b.last.y = frame.top - 200 < last.y ? frame.top - 200 : last.y - 200;
    b.first.x = first.x < frame.right + 1000 ? frame.right + 1500 : first.x + 500;
    b.first.y = first.y < frame.bottom + 500 ? frame.bottom + 1500 : first.y + 700;
    return b;
}

std::array<double, kTitleCount> titleLabelWidths(const GraphSettings& settings, const TextMeasurer& measurer) {
    std::array<double, kTitleCount> widths{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(kTitleCount); ++k) {
        const std::string& text = settings.titleText[k];
        if (text.empty()) continue;
        // The label carries the title's face, size, bold and italic and lies along its line.
        const TitleFontRecord& source = settings.titleFonts[k];
        TitleFontRecord record;
        record.fontName = source.fontName;
        record.sizePt = source.sizePt;
        record.bold = source.bold;
        record.italic = source.italic;
        widths[k] = measurer.measure(buildTitleFont(record, kScreenTwipsPerPixel), text).width;
    }
    return widths;
}

ExportPictureResult renderExportPicture(Document& document, GraphSettings& settings, const TextMeasurer& measurer,
                                        double zoomListPercent) {
    ExportPictureResult result;
    auto frameOf = [&settings] {
        return FrameRect{settings.frameLeft, settings.frameTop, settings.frameRight, settings.frameBottom};
    };
    auto setFrame = [&settings](const FrameRect& f) {
        settings.frameLeft = f.left;
        settings.frameTop = f.top;
        settings.frameRight = f.right;
        settings.frameBottom = f.bottom;
    };
    const float canvasZoom = settings.zoom > 0 ? settings.zoom : 1.0f;  // NaN and 0 as 100 %
    if (!(zoomListPercent > 0 && zoomListPercent < 1e6)) zoomListPercent = canvasZoom * 100.0;

    // Unzoom: the frame in page twips, from the frame of record.
    settings.rescaleRatio = 1.0f / canvasZoom;
    settings.zoom = 1.0f;
    deriveCanvasFrame(settings);
    settings.outputPass = 1;
    const FrameRect pageFrame = frameOf();

    std::vector<TwipPoint> points =
        titlePoints(pageFrame, settings.titleText, settings.titleOffset, titleLabelWidths(settings, measurer));
    result.bounds = exportBounds(pageFrame, points);
    const TwipPoint& first = result.bounds.first;
    const TwipPoint& last = result.bounds.last;
    result.frameInPicture = {pageFrame.left - last.x, pageFrame.top - last.y, pageFrame.right - last.x,
                             pageFrame.bottom - last.y};
    setFrame(result.frameInPicture);
    result.widthTwips = first.x - last.x;
    result.heightTwips = first.y - last.y;

    RenderTarget target;
    target.pageWidthTwips = result.widthTwips;
    target.pageHeightTwips = result.heightTwips;
    result.render = renderGraph(document, settings, measurer, target);

    // Restore, back to the zoom of the zoom list.
    settings.outputPass = 0;
    const float zoom = static_cast<float>(zoomListPercent / 100.0);
    settings.rescaleRatio = (1.0f / settings.zoom) * zoom;
    settings.zoom = canvasZoom;
    deriveCanvasFrame(settings);
    settings.zoom = zoom;
    return result;
}

}  // namespace kelvaro
