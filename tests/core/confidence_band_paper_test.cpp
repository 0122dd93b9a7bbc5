// The confidence band on paper: the printer's pass at true size records the band's two dashed
// lines, whose half-width at three X values is t(0.975, dof) times the standard error of the
// fitted value (the straight line's closed form) in millimetres of the graph's scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "output/print_geometry.h"
#include "render/render_graph.h"
#include "render/series_draw.h"
#include "render/text_measurer.h"
#include "sample_documents.h"

namespace kelvaro {
namespace {

constexpr double kMmPerTwip = 25.4 / 1440;

// x = 0..10, y = 2 + 1.5 x with fixed residuals, fitted by a straight line in blue.
Document noisyLine() {
    const double noise[11] = {0.8, -1.1, 0.3, 0.9, -0.6, -1.2, 0.5, 1.0, -0.4, 0.2, -0.7};
    Document doc;
    doc.table.lastColumn = 1;
    doc.table.lastRow = 10;
    for (int r = 0; r <= 10; ++r) {
        doc.table.at(0, r) = Cell{CellState::Number, static_cast<double>(r)};
        doc.table.at(1, r) = Cell{CellState::Number, 2 + 1.5 * r + noise[r]};
    }
    doc.records[1].axis = SeriesAxis::X;
    doc.records[2].axis = SeriesAxis::Y1;
    doc.records[2].style = LineStyle::LinearFit;
    doc.records[2].color = 1;
    return doc;
}

struct Polyline {
    std::vector<std::pair<int, int>> points;
};

// The lines drawn while a dashed pen is selected.
std::vector<Polyline> dashedLines(const Recording& recording, ColorRef& color) {
    std::vector<Polyline> lines;
    bool dashed = false;
    for (const DrawRecord& d : recording.records) {
        if (d.op == OpCode::SelectObject) {
            const GdiObject& object = recording.object(d.a);
            dashed = object.kind == ObjectKind::Pen && !object.stock && object.pen.style == PenStyle::Dash;
            if (dashed) color = object.pen.color;
        } else if (dashed && d.op == OpCode::MoveTo) {
            lines.push_back(Polyline{{{d.a, d.b}}});
        } else if (dashed && d.op == OpCode::LineTo && !lines.empty()) {
            lines.back().points.emplace_back(d.a, d.b);
        }
    }
    return lines;
}

TEST(ConfidenceBandOnPaper, HalfWidthAtThreeXValuesWithinATenthOfAMillimetre) {
    const Document doc = noisyLine();
    GraphSettings s = linearAutoSettings(TickMode::Hidden, TickMode::Hidden);
    s.sheetText[kRowXMin] = "0";
    s.sheetText[kRowXMax] = "12";
    s.sheetText[kRowY1Min] = "0";
    s.sheetText[kRowY1Max] = "40";
    readPassRows(s);
    // A frame of 6 x 4 inches.
    s.pageFrame = PageFrame{1440, 1440, 1440 + 8640, 1440 + 5760};
    s.confidenceBands = true;
    RenderTarget page;
    page.pageWidthTwips = 11907;
    page.pageHeightTwips = 16840;
    page.printer = true;
    page.twipsPerPixelX = page.twipsPerPixelY = 2.4;  // 600 dpi
    FixedPitchMeasurer measurer;
    const RenderResult result = renderGraph(doc, s, measurer, printRequest(s, page));
    ASSERT_TRUE(result.picture.has_value());
    ASSERT_TRUE(result.messages.empty());
    // Millimetres on paper per unit of each axis, as the pass laid the axes over the frame.
    const AxisMap& xMap = result.axes[kAxisX].map;
    const AxisMap& yMap = result.axes[kAxisY1].map;
    const double xMm = static_cast<double>(xMap.scale) * kMmPerTwip;
    const double yMm = static_cast<double>(yMap.scale) * kMmPerTwip;
    ASSERT_GT(yMm, 1.0);

    ColorRef color = 0;
    const std::vector<Polyline> band = dashedLines(*result.picture->recording, color);
    ASSERT_EQ(band.size(), 2u);
    ASSERT_EQ(band[0].points.size(), 101u);
    ASSERT_EQ(band[1].points.size(), 101u);
    EXPECT_EQ(color, paletteColor(1 + 8));  // the series' colour

    // The straight line's closed form: t(0.975, 9) s sqrt(1/n + (x - mean)² / Sxx).
    const int n = 11;
    double my = 0;
    for (int r = 0; r < n; ++r) my += doc.table.at(1, r).value / n;
    const double mean = 5, sxx = 110;
    double sxy = 0;
    for (int r = 0; r < n; ++r) sxy += (r - mean) * (doc.table.at(1, r).value - my);
    const double slope = sxy / sxx, intercept = my - slope * mean;
    double rss = 0;
    for (int r = 0; r < n; ++r) rss += std::pow(doc.table.at(1, r).value - intercept - slope * r, 2);
    const double s2 = rss / (n - 2);
    const double t9 = 2.2621571627409915;

    for (int k : {0, 37, 100}) {
        const double x = k * 0.1;
        const double halfWidthMm = t9 * std::sqrt(s2 * (1.0 / n + (x - mean) * (x - mean) / sxx)) * yMm;
        const auto& low = band[0].points[static_cast<std::size_t>(k)];
        const auto& high = band[1].points[static_cast<std::size_t>(k)];
        EXPECT_NEAR((low.first - static_cast<double>(xMap.offset)) * kMmPerTwip, x * xMm, 0.1) << "sample " << k;
        EXPECT_EQ(low.first, high.first);
        EXPECT_NEAR((low.second - high.second) / 2.0 * kMmPerTwip, halfWidthMm, 0.1) << "sample " << k;
        // Centred on the fitted value: its height above the axis's zero.
        const double centreMm = (static_cast<double>(yMap.offset) - (low.second + high.second) / 2.0) * kMmPerTwip;
        EXPECT_NEAR(centreMm, (intercept + slope * x) * yMm, 0.1) << "sample " << k;
    }
}

TEST(ConfidenceBandOnPaper, NoBandWhenTheCheckIsOff) {
    GraphSettings s = linearAutoSettings(TickMode::Hidden, TickMode::Hidden);
    RenderTarget page;
    page.pageWidthTwips = 11907;
    page.pageHeightTwips = 16840;
    FixedPitchMeasurer measurer;
    const RenderResult result = renderGraph(noisyLine(), s, measurer, printRequest(s, page));
    ASSERT_TRUE(result.picture.has_value());
    ColorRef color = 0;
    EXPECT_TRUE(dashedLines(*result.picture->recording, color).empty());
}

}  // namespace
}  // namespace kelvaro
