// Ticks, grid lines and tick labels of one axis.
#include "render/axis_drawing.h"

#include <cmath>

#include "document/number_text.h"
#include "render/text_measurer.h"

namespace kelvaro {

namespace {

// Mark lengths in frame units, measured inward from the frame edge: 100 for main ticks and 50 for
// minor ones.
constexpr int kMainMarkTwips = 100;
constexpr int kMinorMarkTwips = 50;
// Caps the labels of one axis, matching the at most 11 that AxisDrawing keeps.
constexpr int kMaxLabels = 11;

double textWidth(const AxisStyle& style, const std::string& text) {
    // Without a measurer, or for empty text, the width is 0, so an X label then starts at its tick
    // instead of centring on it.
    if (!style.measurer || text.empty()) return 0;
    return style.measurer->measure(style.labelFont, text).width;
}

// One mark of the axis at device position `at` (x on X, y on Y), `length` long for a short mark.
void drawMark(DrawingSurface& surface, const FrameRect& f, AxisId axis, TickKind kind, double at, int length) {
    std::int32_t p = roundHalfEven(at);
    // On X every kind but Short runs from top to bottom; on the Y axes a short mark goes inward
    // from the left edge for kAxisY1 and from the right edge otherwise.
    if (axis == kAxisX) {
        if (kind == TickKind::Short) {
            surface.moveTo(p, f.bottom);
            surface.lineTo(p, f.bottom - length);
        } else {
            surface.moveTo(p, f.top);
            surface.lineTo(p, f.bottom);
        }
    } else if (kind == TickKind::Grid) {
        surface.moveTo(f.left, p);
        surface.lineTo(f.right, p);
    } else if (axis == kAxisY1) {
        surface.moveTo(f.left, p);
        surface.lineTo(f.left + length, p);
    } else {
        surface.moveTo(f.right - length, p);
        surface.lineTo(f.right, p);
    }
}

void layoutLinearLabels(const AxisStyle& style, AxisId axis, AxisDrawing& out) {
    const AxisLayout& layout = out.layout;
    const FrameRect& f = style.frame;
    const int n = layout.intervals();
    const double w = static_cast<double>(f.right) - f.left;
    const double h = static_cast<double>(f.bottom) - f.top;
    // Whether a common factor is needed depends only on the first and last tick; when it is, every
    // label is scaled by the step exponent and that exponent is kept for the pass to draw.
    const bool factor = labelsNeedCommonFactor(layout.ticks.front(), layout.ticks.back());
    if (factor) out.factorExponent = exponentLabelText(layout.stepExponent);
    for (int j = 0; j <= n && j < kMaxLabels; ++j) {
        double t = layout.ticks[static_cast<std::size_t>(j)];
        TickLabel label;
        label.text = factor ? scaledTickLabelText(t, layout.stepExponent) : tickLabelText(t);
        double width = textWidth(style, label.text);
        if (axis == kAxisX) {
            // Labels are evenly spaced: with f.left 1000, f.right 5000 and n = 4, the label for j
            // = 1 centres at 2000, so a text 120 wide starts at 1940.
            double x = f.left + j * w / n;
            label.left = x - width / 2;
            label.top = f.bottom + 80;
        } else {
            double y = f.bottom - j * h / n;
            label.top = y - 100 * static_cast<double>(style.zoom);
            // A Y label's top sits 100 zoomed units above its tick; a kAxisY1 label ends 90 left
            // of the frame, and any other starts 80 right of it.
            label.left = axis == kAxisY1 ? f.left - width - 90 : f.right + 80;
        }
        out.labels.push_back(std::move(label));
    }
}

void drawLinearTicks(DrawingSurface& surface, const AxisStyle& style, AxisId axis, TickKind main, TickKind minor,
                     const AxisLayout& layout) {
    const FrameRect& f = style.frame;
    const int n = layout.intervals();
    const double w = static_cast<double>(f.right) - f.left;
    const double h = static_cast<double>(f.bottom) - f.top;
    if (main != TickKind::None) {
        for (int j = 0; j <= n; ++j) {
            double at = axis == kAxisX ? f.left + j * w / n : f.bottom - j * h / n;
            drawMark(surface, f, axis, main, at, kMainMarkTwips);
        }
    }
    if (minor != TickKind::None) {
        // Each interval gets ten minor marks at tenths, and i = 10 falls on a main position. On Y
        // the count starts from the interval's upper end: with h/n = 1000, j = 0 gives marks from
        // f.bottom - 900 down to f.bottom.
        for (int j = 0; j < n; ++j) {
            for (int i = 1; i <= 10; ++i) {
                double at = axis == kAxisX ? f.left + j * w / n + (w / n) * i / 10
                                           : f.bottom - (j + 1) * h / n + (h / n) * i / 10;
                drawMark(surface, f, axis, minor, at, kMinorMarkTwips);
            }
        }
    }
}

// Device coordinate of the exponent e on a laid-out logarithmic axis.
double decadePosition(const AxisLayout& layout, AxisId axis, double e) {
    return axis == kAxisX ? layout.map.deviceX(e) : layout.map.deviceY(e);
}

void drawLogAxis(DrawingSurface& surface, const AxisStyle& style, AxisId axis, TickKind main, TickKind minor,
                 AxisDrawing& out) {
    const AxisLayout& layout = out.layout;
    const FrameRect& f = style.frame;
    const int t = layout.lowDecade;
    const int o = layout.highDecade;
    int d = 1;
    while ((o - t + 1) / static_cast<double>(d) > 11) ++d;
    const std::string base = kDecadeBaseText;
    const double baseWidth = textWidth(style, base);
    for (int k = t; k <= o; ++k) {
        double at = decadePosition(layout, axis, k);
        // Labels still stop at kMaxLabels, and they are laid out in decade order while the marks
        // are drawn.
        if (k % d == 0 && static_cast<int>(out.labels.size()) < kMaxLabels) {
            TickLabel label;
            label.text = base;
            label.exponent = exponentLabelText(k);
            if (axis == kAxisX) {
                label.left = at - baseWidth / 2;
                label.top = f.bottom + 120;
                label.exponentLeft = label.left + 200;
            } else {
                label.top = at - 80;
                // On kAxisY1 the label's left edge also moves by the exponent's width, since the
                // exponent follows the base to its right.
                label.left = axis == kAxisY1 ? f.left - textWidth(style, label.exponent) - 250 : f.right + 80;
                label.exponentLeft = label.left + baseWidth;
            }
            label.exponentTop = label.top - 50;
            out.labels.push_back(std::move(label));
        }
        if (main != TickKind::None) drawMark(surface, f, axis, main, at, kMainMarkTwips);
        // Minor marks fill only the gaps between decades, none above the highest; i = 1 repeats
        // the decade's own position.
        if (minor != TickKind::None && k < o) {
            for (int i = 1; i <= 9; ++i)
                drawMark(surface, f, axis, minor, decadePosition(layout, axis, k + std::log10(i)), kMinorMarkTwips);
        }
    }
}

}  // namespace

TickKind tickKindFor(TickMode mode, AxisId axis) {
    const bool isX = axis == kAxisX;
    switch (mode) {
    case TickMode::ShortBoth: return TickKind::Short;
    case TickMode::ShortX: return isX ? TickKind::Short : TickKind::None;
    case TickMode::ShortY: return isX ? TickKind::None : TickKind::Short;
    case TickMode::GridBoth: return TickKind::Grid;
    case TickMode::GridX: return isX ? TickKind::Grid : TickKind::None;
    case TickMode::GridY: return isX ? TickKind::None : TickKind::Grid;
    // Hidden, and any value outside the listed modes, falls through to None.
    case TickMode::Hidden: break;
    }
    return TickKind::None;
}

AxisDrawing drawAxis(DrawingSurface& surface, const AxisStyle& style, AxisId axis, double min, double max, bool isLog) {
    AxisDrawing out;
    out.layout = layoutAxis(axis, min, max, isLog, style.frame);
    // On a range error nothing is drawn and no pen is created.
    if (out.layout.error) {
        out.error = true;
        return out;
    }
    // An axis that is not laid out (min equal to max) returns without labels or marks.
    if (!out.layout.laidOut) return out;

    const TickKind main = tickKindFor(style.mainTicks, axis);
    const TickKind minor = tickKindFor(style.minorTicks, axis);
    ObjectHandle pen = surface.createPen(PenStyle::Solid, 1, rgbColor(0, 0, 0));
    ObjectHandle previous = surface.selectObject(pen);
    if (isLog) {
        drawLogAxis(surface, style, axis, main, minor, out);
    } else {
        // Linear labels are laid out before their ticks are drawn; the logarithmic axis does both
        // in one loop.
        layoutLinearLabels(style, axis, out);
        drawLinearTicks(surface, style, axis, main, minor, out.layout);
    }
    // The previous object is selected back before the pen is deleted, so the pen is never deleted
    // while it is selected.
    surface.selectObject(previous);
    surface.deleteObject(pen);
    return out;
}

}  // namespace kelvaro
