// The rendering pass.
#include "render/render_graph.h"

#include <cmath>

#include "document/number_text.h"
#include "document/text_encoding.h"
#include "render/graph_paper_ruling.h"
#include "render/series_draw.h"
#include "render/text_measurer.h"

namespace kelvaro {

namespace {

// A face name holds at most 31 bytes in the Japanese code page, cut at whole characters.
constexpr std::size_t kFaceNameBytes = 31;

// The Y1 and Y2 titles are the upright ones. They turn a quarter turn, hang from the frame's top,
// and their handles swap width and height.
bool isUpright(TitleIndex title) { return title == kTitleY1 || title == kTitleY2; }

// Places of the factor texts, canvas twips not scaled by the zoom.
void placeFactor(AxisResult& axis, AxisId id, const FrameRect& f) {
    // Each position is in twips from a frame corner. X's factor sits below the frame's right end,
    // Y1's left of the frame's top, and any other axis's right of the frame's top. The exponent is
    // raised 70 twips above its factor for X and 60 for the others.
    switch (id) {
    case kAxisX:
        axis.factor.left = f.right - 400;
        axis.factor.top = f.bottom + 350;
        axis.factorExponent.left = f.right - 20;
        axis.factorExponent.top = f.bottom + 280;
        break;
    case kAxisY1:
        axis.factor.left = f.left - 1100;
        axis.factor.top = f.top;
        axis.factorExponent.left = f.left - 700;
        axis.factorExponent.top = f.top - 60;
        break;
    default:
        axis.factor.left = f.right + 400;
        axis.factor.top = f.top;
        axis.factorExponent.left = f.right + 800;
        axis.factorExponent.top = f.top - 60;
        break;
    }
}

// The title's font at `zoom`: upright titles turned a quarter turn.
LogFont titleFont(const GraphSettings& s, TitleIndex k, float zoom) {
    const TitleFontRecord& source = s.titleFonts[static_cast<std::size_t>(k)];
    const bool upright = isUpright(k);
    TitleFontRecord record;
    record.fontName = source.fontName;
    // The zoom is applied to the point size before rounding, so it rounds into lfHeight only once.
    // The title record's own angle is ignored: upright titles get 90 degrees, the others 0.
    record.sizePt = source.sizePt * zoom;
    record.bold = source.bold;
    record.italic = source.italic;
    record.angleDeg = upright ? 90.0f : 0.0f;
    // The units factor is kScreenTwipsPerPixel rather than 0, so lfHeight is -(sizePt x zoom x
    // kScreenTwipsPerPixel), rounded half to even.
    return buildTitleFont(record, kScreenTwipsPerPixel);
}

// The label measures the title along its own line.
TextExtent titleLabelExtent(const std::string& text, const LogFont& font, const TextMeasurer& measurer) {
    LogFont labelFont = font;
    // Escapement is cleared so the extent runs along the text's own line. An empty text gives a
    // zero extent and never reaches the measurer.
    labelFont.escapement = labelFont.orientation = 0;
    return text.empty() ? TextExtent{} : measurer.measure(labelFont, text);
}

// Where the title goes: after a drop of its handle, or at its default place the first time a
// pass draws it there, a new offset (settled); else the one kept in the settings.
TitlePlace titlePlace(const GraphSettings& s, TitleIndex k, float zoomFactor, const FrameRect& frame, double labelWidth,
                      const HandleRect& dropped) {
    const auto index = static_cast<std::size_t>(k);
    const bool upright = isUpright(k);
    const double zoom = zoomFactor;
    const double fl = frame.left, ft = frame.top, fr = frame.right, fb = frame.bottom;
    const double w = labelWidth;
    // The Y2 title is placed from the frame's right edge and every other title from its left edge.
    const double anchorX = k == kTitleY2 ? fr : fl;
    TitlePlace place;
    place.offset = s.titleOffset[index];
    // A drop takes precedence over the default. The offset is the handle's distance from the
    // anchor divided by the zoom, so it is stored unzoomed. With zoom 2, a handle left of 1500 and
    // a frame left of 1000 give dx 250. An upright title measures its handle's bottom from the
    // frame top, because its text runs up from there.
    if (s.titleDragged[index]) {
        double dx = (dropped.left - anchorX) / zoom;
        double dy = upright ? (dropped.top + dropped.height - ft) / zoom : (dropped.top - fb) / zoom;
        place.offset = TitleOffset{roundHalfEven(dx), roundHalfEven(dy)};
        place.settled = true;
    } else if (s.titleAtDefault[index]) {
        // Graph and X titles are centred across the frame width and sit 750 or 350 unzoomed twips
        // past the bottom edge. Upright titles sit 800 twips left of the left edge or 650 right of
        // the right edge. They start half a label below the frame's middle: with top 1000, bottom
        // 5000, a label of 1200 and zoom 1, dy is 2600. The text starts at 3600 and runs up to
        // 2400.
        double dx, dy;
        switch (k) {
        case kTitleGraph:
        case kTitleX:
            dx = ((fr - fl) / 2 - w / 2) / zoom;
            dy = k == kTitleGraph ? 750 : 350;
            break;
        default:
            dx = k == kTitleY1 ? -800 : 650;
            dy = ((fb - ft) / 2 + w / 2) / zoom;
            break;
        }
        place.offset = TitleOffset{roundHalfEven(dx), roundHalfEven(dy)};
        place.settled = true;
    }
    return place;
}

// Only settled places are written. Clearing both flags makes later passes reuse the stored offset
// instead of computing it again.
void keepTitlePlace(GraphSettings& s, TitleIndex k, const TitlePlace& place) {
    if (!place.settled) return;
    const auto index = static_cast<std::size_t>(k);
    s.titleOffset[index] = place.offset;
    s.titleDragged[index] = false;
    s.titleAtDefault[index] = false;
}

void drawTitle(DrawingSurface& surface, const GraphSettings& s, const TextMeasurer& measurer, TitleIndex k,
               float zoomFactor, const FrameRect& frame, const HandleRect& dropped, TitleResult& out) {
    const std::string& text = s.titleText[static_cast<std::size_t>(k)];
    const bool upright = isUpright(k);
    const double zoom = zoomFactor;
    const LogFont font = titleFont(s, k, zoomFactor);
    // The label is measured even for an empty text, so the result still reports its size, which is
    // zero.
    const TextExtent extent = titleLabelExtent(text, font, measurer);
    out.labelWidth = extent.width;
    out.labelHeight = extent.height;
    if (text.empty()) return;

    ObjectHandle handle = surface.createFont(font);
    ObjectHandle previous = surface.selectObject(handle);

    out.place = titlePlace(s, k, zoomFactor, frame, out.labelWidth, dropped);
    const TitleOffset& offset = out.place.offset;
    const double anchorX = k == kTitleY2 ? frame.right : frame.left;
    const double anchorY = upright ? frame.top : frame.bottom;
    // The offset is zoomed back to canvas twips here, which is the inverse of the division in
    // titlePlace.
    out.x = roundHalfEven(anchorX + offset.dx * zoom);
    out.y = roundHalfEven(anchorY + offset.dy * zoom);
    surface.textOut(out.x, out.y, text);
    // Upright text runs upward from (x, y), so the handle spans from y minus the label width down
    // to y, with its width and height swapped.
    if (upright) {
        out.handle = HandleRect{static_cast<double>(out.x), out.y - out.labelWidth, out.labelHeight, out.labelWidth};
    } else {
        out.handle =
            HandleRect{static_cast<double>(out.x), static_cast<double>(out.y), out.labelWidth, out.labelHeight};
    }
    out.drawn = true;

    // The previous object is selected again before the font is deleted, so the font is no longer
    // selected when it goes.
    surface.selectObject(previous);
    surface.deleteObject(handle);
}

// About how many records the pass makes, so that the recording is allocated once.
std::size_t estimatedRecords(const Document& document) {
    std::size_t perRow = 0;
    int last = document.table.lastColumn;
    // Columns are capped so that column last + 1 stays a valid record index.
    if (last > kSeriesRecords - 2) last = kSeriesRecords - 2;
    for (int k = 1; k <= last + 1; ++k) {
        const SeriesRecord& r = document.records[static_cast<std::size_t>(k)];
        if (r.axis == SeriesAxis::X) continue;
        // Markers from Triangle to Diamond count 6 records per row, other markers 2, and a
        // polyline 3 more; X columns add nothing. Two Y columns with triangles and polylines over
        // 100 rows give 2000 + 18 x 100 = 3800. This figure only sizes the reservation.
        const bool outlined = r.mark >= MarkerKind::Triangle && r.mark <= MarkerKind::Diamond;
        if (r.mark != MarkerKind::None) perRow += outlined ? 6 : 2;
        if (r.style == LineStyle::Polyline) perRow += 3;
    }
    int rows = document.table.lastRow + 1;
    // A lastRow of -1 gives no rows, and anything lower is clamped to zero.
    if (rows < 0) rows = 0;
    return 2000 + perRow * static_cast<std::size_t>(rows);
}

void drawPlaced(DrawingSurface& surface, const std::string& text, double left, double top) {
    // Empty texts are skipped, and positions round half to even to whole twips.
    if (text.empty()) return;
    surface.textOut(roundHalfEven(left), roundHalfEven(top), text);
}

}  // namespace

LogFont buildTitleFont(const TitleFontRecord& record, double unitsFactor, const TextMeasurer* measurer) {
    // With a factor of 0, 12 pt becomes lfHeight -(12 x 20 / 15) = -16.
    if (unitsFactor == 0) unitsFactor = double(kTwipsPerPoint) / kScreenTwipsPerPixel;
    LogFont font;
    font.height = roundHalfEven(-(static_cast<double>(record.sizePt) * unitsFactor));
    font.width = 0;
    // An explicit weight wins; otherwise bold means 700 and regular means 400.
    font.weight = record.weight != 0 ? record.weight : (record.bold ? 700 : 400);
    font.italic = record.italic;
    font.underline = record.underline;
    font.strikeOut = record.strikeout;
    // A missing charset becomes 1, and any value is clamped into one byte.
    int charset = record.charset.value_or(1);
    font.charSet = static_cast<std::uint8_t>(charset < 0 ? 0 : charset > 255 ? 255 : charset);
    // A vertical face gets the "@" prefix and escapement 2700 whatever its angle. The 31-byte cut
    // counts the "@".
    if (record.vertical) {
        font.faceName = truncateUtf8ToCp932Bytes("@" + record.fontName, kFaceNameBytes);
        font.escapement = font.orientation = 2700;
    } else {
        font.faceName = truncateUtf8ToCp932Bytes(record.fontName, kFaceNameBytes);
        // Angles are in tenths of a degree: 90 becomes 900.
        font.escapement = font.orientation = roundHalfEven(static_cast<double>(record.angleDeg) * 10);
    }
    if (record.widthPercent > 0 && measurer) {
        double average = measurer->averageCharWidth(font);
        // The average width, measured with width 0, is rounded before the share is taken. An
        // average of 7.4 at 150% gives 7 x 1.5 = 10.5, which rounds half to even to 10.
        font.width = roundHalfEven(std::round(average) * record.widthPercent / 100.0);
    }
    return font;
}

// Only the face and size are set; every other field keeps TitleFontRecord's defaults.
LogFont labelFont(float zoom) {
    TitleFontRecord record;
    record.fontName = kLabelFace;
    record.sizePt = kLabelSizePt * zoom;
    return buildTitleFont(record, kScreenTwipsPerPixel);
}

void settleTitlePlaces(GraphSettings& settings, const TextMeasurer& measurer, float zoom, const FrameRect& frame) {
    for (int index = 0; index < kTitleCount; ++index) {
        const auto k = static_cast<TitleIndex>(index);
        const std::string& text = settings.titleText[static_cast<std::size_t>(k)];
        // Titles with empty text are skipped, as drawTitle skips them, so their flags stay as they
        // are.
        if (text.empty()) continue;
        const TextExtent extent = titleLabelExtent(text, titleFont(settings, k, zoom), measurer);
        // No handle is dropped here.
        keepTitlePlace(settings, k, titlePlace(settings, k, zoom, frame, extent.width, HandleRect{}));
    }
}

void keepPassResults(Document& document, GraphSettings& settings, const RenderResult& result) {
    // The loop is bounded by both the pass's record count and the array. Details are kept only for
    // converged statistics; any other case clears them.
    for (int k = 1; k <= result.fitRecords && k < kSeriesRecords; ++k) {
        SeriesRecord& record = document.records[static_cast<std::size_t>(k)];
        record.fitText = result.fitTexts[static_cast<std::size_t>(k)];
        const std::optional<FitStatistics>& stats = result.fitStatistics[static_cast<std::size_t>(k)];
        record.fitDetails = stats && stats->converged ? statisticsText(*stats) : std::string();
    }
    // Every title is passed, and keepTitlePlace ignores the ones that were not settled.
    for (int k = 0; k < kTitleCount; ++k)
        keepTitlePlace(settings, static_cast<TitleIndex>(k), result.titles[static_cast<std::size_t>(k)].place);
}

RenderResult renderGraph(const Document& document, const GraphSettings& settings, const TextMeasurer& measurer,
                         const RenderTarget& target, const std::array<HandleRect, kTitleCount>& droppedHandles) {
    return renderGraph(document, settings, measurer, canvasRequest(settings, target), droppedHandles);
}

namespace {

// The page's mapping: window in twips, viewport in the target's pixels; a printer's device size
// goes with it. The page starts white.
void setUpPage(DrawingSurface& surface, const RenderTarget& target) {
    const std::int32_t width = target.pageWidthTwips;
    const std::int32_t height = target.pageHeightTwips;
    // A screen uses the screen's twips per pixel. A printer uses its own, falling back to the
    // screen's when a value is not positive or is NaN, which the negated comparison also catches.
    // A page 12000 twips wide at 15 twips per pixel maps onto 800 viewport pixels.
    double tppX = target.printer ? target.twipsPerPixelX : double(kScreenTwipsPerPixel);
    double tppY = target.printer ? target.twipsPerPixelY : double(kScreenTwipsPerPixel);
    if (!(tppX > 0)) tppX = kScreenTwipsPerPixel;
    if (!(tppY > 0)) tppY = kScreenTwipsPerPixel;
    if (target.printer) {
        // Only a printer sets the reference device, in pixels and in millimetres of the page.
        surface.setReferenceDevice(roundHalfEven(width / tppX), roundHalfEven(height / tppY),
                                   roundHalfEven(width / kTwipsPerMm), roundHalfEven(height / kTwipsPerMm));
    }
    surface.setMapMode(kMapModeAnisotropic);
    surface.setViewportArea(0, 0, roundHalfEven(width / tppX), roundHalfEven(height / tppY));
    surface.setWindowArea(0, 0, width, height);

    // A null pen with a white brush fills the whole page white without an outline.
    surface.selectObject(surface.stockObject(StockObject::NullPen));
    surface.selectObject(surface.stockObject(StockObject::WhiteBrush));
    surface.rectangle(0, 0, width, height);
}

// The fit texts of every column start empty: how many records they cover.
int fitRecordCount(const Document& document) {
    int last = document.table.lastColumn;
    if (last > kSeriesRecords - 2) last = kSeriesRecords - 2;
    // This uses the same cap as estimatedRecords; a lastColumn of -1 or below gives 0.
    return last + 1 > 0 ? last + 1 : 0;
}

AxisStyle passAxisStyle(const GraphSettings& settings, const RenderRequest& request, const TextMeasurer& measurer) {
    AxisStyle style;
    style.frame = request.frame;
    style.zoom = request.zoom;
    style.mainTicks = settings.mainTicks;
    style.minorTicks = settings.minorTicks;
    style.measurer = &measurer;
    style.labelFont = labelFont(request.zoom);
    return style;
}

// Computes and draws one axis into `out`; false after a range error.
bool drawOneAxis(DrawingSurface& surface, const Document& document, const GraphSettings& settings,
                 const AxisStyle& style, AxisId axis, AxisResult& out) {
    const bool isLog = axisIsLog(settings, axis);
    AxisRange range = computeAxisRange(document, settings.axisLimits[static_cast<std::size_t>(axis)], isLog, axis);
    // The range and factor places are recorded before the error check, so a failing axis still
    // reports what it reached.
    out.computed = true;
    out.min = range.min;
    out.max = range.max;
    placeFactor(out, axis, style.frame);
    if (range.error) return false;
    AxisDrawing drawing = drawAxis(surface, style, axis, range.min, range.max, isLog);
    out.laidOut = drawing.layout.laidOut;
    out.map.isLog = isLog;
    // Scale and offset are copied only when the axis is laid out; otherwise they stay 0.
    if (drawing.layout.laidOut) {
        out.map.scale = drawing.layout.map.scale;
        out.map.offset = drawing.layout.map.offset;
    }
    out.labels = std::move(drawing.labels);
    out.factorExponent.text = drawing.factorExponent;
    // The factor text is set only when there is an exponent, which is the test drawAxisTexts uses
    // to skip an axis.
    if (!out.factorExponent.text.empty()) out.factor.text = kCommonFactorText;
    return !drawing.error;
}

// White lines over whatever the series drew outside the frame.
void maskOutsideFrame(DrawingSurface& surface, const FrameRect& frame, std::int32_t width, std::int32_t height) {
    // The four rectangles cover each band from a page edge to a frame edge, in a white pen. This
    // runs after the series and before any text, so titles and labels outside the frame stay
    // visible.
    ObjectHandle pen = surface.createPen(PenStyle::Solid, 1, rgbColor(255, 255, 255));
    ObjectHandle previous = surface.selectObject(pen);
    surface.rectangle(0, 0, width, frame.top);
    surface.rectangle(0, 0, frame.left, height);
    surface.rectangle(frame.right, 0, width, height);
    surface.rectangle(0, frame.bottom, width, height);
    surface.selectObject(previous);
    surface.deleteObject(pen);
}

// The common factors first, then each axis's tick labels and their exponents.
void drawAxisTexts(DrawingSurface& surface, const LogFont& labelFont, const std::array<AxisResult, 3>& axes) {
    // One label font serves every text. All factors are drawn first; then, per axis, the labels
    // and then their exponents.
    ObjectHandle font = surface.createFont(labelFont);
    ObjectHandle previous = surface.selectObject(font);
    for (const AxisResult& axis : axes) {
        if (axis.factorExponent.text.empty()) continue;
        drawPlaced(surface, axis.factor.text, axis.factor.left, axis.factor.top);
        drawPlaced(surface, axis.factorExponent.text, axis.factorExponent.left, axis.factorExponent.top);
    }
    for (const AxisResult& axis : axes) {
        for (const TickLabel& label : axis.labels) drawPlaced(surface, label.text, label.left, label.top);
        for (const TickLabel& label : axis.labels)
            drawPlaced(surface, label.exponent, label.exponentLeft, label.exponentTop);
    }
    surface.selectObject(previous);
    surface.deleteObject(font);
}

void drawFrameLines(DrawingSurface& surface, const FrameRect& frame) {
    // The frame is drawn after the mask, because the mask's white edges lie on the frame lines and
    // would otherwise cover them.
    ObjectHandle pen = surface.createPen(PenStyle::Solid, 1, rgbColor(0, 0, 0));
    ObjectHandle previous = surface.selectObject(pen);
    surface.moveTo(frame.left, frame.top);
    surface.lineTo(frame.right, frame.top);
    surface.lineTo(frame.right, frame.bottom);
    surface.lineTo(frame.left, frame.bottom);
    surface.lineTo(frame.left, frame.top);
    surface.selectObject(previous);
    surface.deleteObject(pen);
}

}  // namespace

RenderResult renderGraph(const Document& document, const GraphSettings& settings, const TextMeasurer& measurer,
                         const RenderRequest& request, const std::array<HandleRect, kTitleCount>& droppedHandles) {
    const RenderTarget& target = request.target;
    RenderResult result;
    const std::int32_t width = target.pageWidthTwips;
    const std::int32_t height = target.pageHeightTwips;

    // The surface's frame, in hundredths of a millimetre, comes from the page size in twips scaled
    // by 0.995 and 0.993.
    DrawingSurface surface(roundHalfEven(width / kTwipsPerHmm * 0.995), roundHalfEven(height / kTwipsPerHmm * 0.993));
    surface.setTextMeasurer(&measurer);
    // Records are reserved before the page setup records anything.
    surface.reserveRecords(estimatedRecords(document));
    setUpPage(surface, target);

    // The ruling of catalogue paper shows on the canvas only: the printed sheet carries its own.
    const bool ruled = isCataloguePaper(settings.paperIndex) && request.drawsRuling();
    // The inner ruling goes down before the series and the outer ruling after everything else, so
    // the series lie between the two layers.
    if (ruled) drawPaperGrid(surface, settings, request.zoom, request.frame, GridMode::Inner);
    result.fitRecords = fitRecordCount(document);

    const FrameRect& frame = request.frame;
    const AxisStyle style = passAxisStyle(settings, request, measurer);
    // Axes are drawn in the order X, Y1, Y2. The first range error ends the pass with one warning
    // and no picture, and the axes after it stay uncomputed.
    for (int index = kAxisX; index <= kAxisY2; ++index) {
        const auto axis = static_cast<AxisId>(index);
        if (!drawOneAxis(surface, document, settings, style, axis, result.axes[static_cast<std::size_t>(axis)])) {
            result.rangeError = true;
            result.messages.push_back(UserMessage{kRangeErrorTitle, kRangeErrorText, MessageIcon::Warning});
            return result;
        }
    }

    SeriesPassContext context;
    context.frame = frame;
    context.markerSizePercent = settings.markerSizePercent;
    // The series pass sees only the axis maps, which are 0-scaled for axes that were not laid out.
    for (std::size_t axis = 0; axis < result.axes.size(); ++axis) context.axes[axis] = result.axes[axis].map;
    context.messages = &result.messages;
    context.fitTexts = &result.fitTexts;
    context.fitStatistics = &result.fitStatistics;
    context.confidenceBands = settings.confidenceBands;
    drawAllSeries(surface, document, context);

    maskOutsideFrame(surface, frame, width, height);
    // Titles are drawn after the mask so they can stand outside the frame.
    for (int k = 0; k < kTitleCount; ++k)
        drawTitle(surface, settings, measurer, static_cast<TitleIndex>(k), request.zoom, frame,
                  droppedHandles[static_cast<std::size_t>(k)], result.titles[static_cast<std::size_t>(k)]);
    drawAxisTexts(surface, style.labelFont, result.axes);
    drawFrameLines(surface, frame);
    if (ruled) drawPaperGrid(surface, settings, request.zoom, request.frame, GridMode::Outer);

    // The picture is set only here, which is why a range error leaves it empty.
    result.picture = pictureFromRecording(surface.close());
    return result;
}

}  // namespace kelvaro
