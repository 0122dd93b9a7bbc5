// Ruling of catalogue graph paper: linear lines at even spacing, logarithmic directions as decades
// with lines at log10(1)..log10(10) of the decade, values growing upward and to the right.
#include "render/graph_paper_ruling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "document/number_text.h"
#include "paper/standard_papers.h"
#include "settings/graph_settings.h"

namespace kelvaro {
namespace {

// n lines between the borders and the two borders, at even spacing rounded to whole twips.
void linearHorizontal(DrawingSurface& s, GridMode mode, const FrameRect& frame, const RuledArea& a, int n) {
    if (n < 0) return;
    const double e = roundHalfEven((static_cast<double>(a.bottom) - a.top) / (n + 1));
    for (int i = 1; i <= n + 2; ++i) {
        std::int32_t y = roundHalfEven(a.top + e * (i - 1));
        drawGridLine(s, mode, frame, a.left, y, a.right, y);
    }
}

void linearVertical(DrawingSurface& s, GridMode mode, const FrameRect& frame, const RuledArea& a, int n) {
    if (n < 0) return;
    const double f = roundHalfEven((static_cast<double>(a.right) - a.left) / (n + 1));
    for (int i = 1; i <= n + 2; ++i) {
        std::int32_t x = roundHalfEven(a.left + f * (i - 1));
        drawGridLine(s, mode, frame, x, a.top, x, a.bottom);
    }
}

// n + 1 decades from left to right; the decade width rounded down.
void logVertical(DrawingSurface& s, GridMode mode, const FrameRect& frame, const RuledArea& a, int n) {
    if (n < 0) return;
    const double e = std::floor((static_cast<double>(a.right) - a.left) / (n + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 1; j <= 10; ++j) {
            std::int32_t x = roundHalfEven(a.left + e * i + e * std::log10(j));
            drawGridLine(s, mode, frame, x, a.top, x, a.bottom);
        }
}

// n + 1 decades from top to bottom, decade k (counted from the top) ending at T + f * k; the
// decade height rounded down.
void logHorizontal(DrawingSurface& s, GridMode mode, const FrameRect& frame, const RuledArea& a, int n) {
    if (n < 0) return;
    const double f = std::floor((static_cast<double>(a.bottom) - a.top) / (n + 1));
    for (int k = n + 1; k >= 1; --k)
        for (int j = 10; j >= 1; --j) {
            std::int32_t y = roundHalfEven(a.top + f * k - f * std::log10(j));
            drawGridLine(s, mode, frame, a.left, y, a.right, y);
        }
}

}  // namespace

RuledArea ruledArea(const PaperRecord& paper, const RulingPlacement& placement) {
    // Twips per millimetre on the canvas, held as a float as the frame geometry is.
    const double c = static_cast<float>(kTwipsPerMm * static_cast<double>(placement.zoom));
    const double offLeft = placement.printerOffsetLeftMm;
    const double offTop = placement.printerOffsetTopMm;
    const double w = paper.paperWidth;
    const double h = paper.paperHeight;
    RuledArea a;
    if (placement.orientation == PaperOrientation::Landscape) {
        a.left = roundHalfEven((paper.marginBottom - offLeft) * c);
        a.top = roundHalfEven((paper.marginLeft - offTop) * c);
        a.right = roundHalfEven((h - paper.marginTop - offLeft) * c);
        a.bottom = roundHalfEven((w - paper.marginRight - offTop) * c);
        a.linesAcross = paper.verticalLines;
        a.linesDown = paper.horizontalLines;
    } else {
        a.left = roundHalfEven((paper.marginLeft - offLeft) * c);
        a.top = roundHalfEven((paper.marginTop - offTop) * c);
        a.right = roundHalfEven((w - paper.marginRight - offLeft) * c);
        a.bottom = roundHalfEven((h - paper.marginBottom - offTop) * c);
        a.linesAcross = paper.horizontalLines;
        a.linesDown = paper.verticalLines;
    }
    return a;
}

void drawPaperGrid(DrawingSurface& surface, const PaperRecord& paper, const RulingPlacement& placement,
                   const FrameRect& frame, GridMode mode) {
    const RuledArea a = ruledArea(paper, placement);
    switch (paper.kind) {
    case RulingKind::Linear:
        linearHorizontal(surface, mode, frame, a, a.linesAcross);
        linearVertical(surface, mode, frame, a, a.linesDown);
        break;
    case RulingKind::SemiLogarithmic:
        // The logarithmic direction is the sheet's height, whichever way the sheet lies.
        if (placement.orientation == PaperOrientation::Landscape) {
            logVertical(surface, mode, frame, a, paper.horizontalLines);
            linearHorizontal(surface, mode, frame, a, paper.verticalLines);
        } else {
            logHorizontal(surface, mode, frame, a, paper.horizontalLines);
            linearVertical(surface, mode, frame, a, paper.verticalLines);
        }
        break;
    case RulingKind::Logarithmic:
        logVertical(surface, mode, frame, a, a.linesDown);
        logHorizontal(surface, mode, frame, a, a.linesAcross);
        break;
    default: break;
    }
}

void drawPaperGrid(DrawingSurface& surface, const GraphSettings& settings, float zoom, const FrameRect& frame,
                   GridMode mode) {
    const int entry = settings.paperIndex - kStandardPaperCount;
    if (entry < 0 || entry >= static_cast<int>(settings.papers.size())) return;
    RulingPlacement placement{settings.orientation, zoom, settings.printerOffsetLeftMm, settings.printerOffsetTopMm};
    drawPaperGrid(surface, settings.papers[static_cast<std::size_t>(entry)], placement, frame, mode);
}

void drawPaperGrid(DrawingSurface& surface, const GraphSettings& settings, GridMode mode) {
    drawPaperGrid(surface, settings, settings.zoom, canvasFrame(settings), mode);
}

void drawGridLine(DrawingSurface& surface, GridMode mode, const FrameRect& frame, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2) {
    const bool vertical = x1 == x2;
    // Work along the line: `at` is its fixed coordinate, [from, to] its extent, [low, high] the
    // frame's extent in the same direction and [edgeLow, edgeHigh] the frame across it.
    const std::int32_t at = vertical ? x1 : y1;
    const std::int32_t from = vertical ? y1 : x1;
    const std::int32_t to = vertical ? y2 : x2;
    const std::int32_t low = vertical ? frame.top : frame.left;
    const std::int32_t high = vertical ? frame.bottom : frame.right;
    const std::int32_t edgeLow = vertical ? frame.left : frame.top;
    const std::int32_t edgeHigh = vertical ? frame.right : frame.bottom;
    const bool crossesFrame = edgeLow <= at && at <= edgeHigh;

    std::vector<std::pair<std::int32_t, std::int32_t>> pieces;
    if (mode == GridMode::Inner) {
        if (crossesFrame && std::max(from, low) < std::min(to, high))
            pieces.emplace_back(std::max(from, low), std::min(to, high));
    } else if (!crossesFrame) {
        pieces.emplace_back(from, to);
    } else {
        if (from < low) pieces.emplace_back(from, std::min(to, low));
        if (to > high) pieces.emplace_back(std::max(from, high), to);
    }
    if (pieces.empty()) return;

    const ObjectHandle pen =
        surface.createPen(PenStyle::Solid, 1, mode == GridMode::Inner ? kInnerRulingColor : kOuterRulingColor);
    const ObjectHandle previous = surface.selectObject(pen);
    for (const auto& [a, b] : pieces) {
        if (vertical) {
            surface.moveTo(at, a);
            surface.lineTo(at, b);
        } else {
            surface.moveTo(a, at);
            surface.lineTo(b, at);
        }
    }
    surface.selectObject(previous);
    surface.deleteObject(pen);
}

}  // namespace kelvaro
