// Fit and spline series handed over by the series loop: what reaches the routine and what comes
// back as the record's fit text and into the message list.
#include "fit/series_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "render/series_draw.h"

namespace kelvaro {
namespace {

// X in column 0, one series in column 1 on Y1; scales 100 and offsets that keep the page positive.
Document fitDocument(const std::vector<FitPoint>& points, int mark, int style) {
    Document doc;
    doc.table.lastColumn = 1;
    doc.table.lastRow = static_cast<std::int16_t>(points.size() - 1);
    for (std::size_t r = 0; r < points.size(); ++r) {
        doc.table.at(0, int(r)) = Cell{CellState::Number, points[r].x};
        doc.table.at(1, int(r)) = Cell{CellState::Number, points[r].y};
    }
    doc.records[1].axis = SeriesAxis::X;
    doc.records[2].axis = SeriesAxis::Y1;
    doc.records[2].mark = static_cast<MarkerKind>(mark);
    doc.records[2].style = static_cast<LineStyle>(style);
    doc.records[2].color = 1;
    return doc;
}

SeriesPassContext fitContext(MessageList& messages, std::array<std::string, kSeriesRecords>& fitTexts) {
    SeriesPassContext context;
    context.fitTexts = &fitTexts;
    context.frame = FrameRect{1000, 100, 5000, 3000};
    context.axes[kAxisX].scale = 100;
    context.axes[kAxisX].offset = 1000;
    context.axes[kAxisY1].scale = 100;
    context.axes[kAxisY1].offset = 2000;
    context.messages = &messages;
    return context;
}

int countOf(const Recording& r, OpCode op) {
    int n = 0;
    for (const DrawRecord& d : r.records) n += d.op == op;
    return n;
}

TEST(SeriesFit, PointsRejectedOnALogarithmicAxisStillReachTheFit) {
    // On a logarithmic Y axis the point with y = -1 gets no marker, but the linear fit uses it:
    // (1, 1), (2, -1), (3, 3), (4, 5) gives y = 1.6 x - 2 rather than the line of the other three.
    Document doc = fitDocument({{1, 1}, {2, -1}, {3, 3}, {4, 5}}, 2, 3);
    MessageList messages;
    std::array<std::string, kSeriesRecords> fitTexts;
    SeriesPassContext context = fitContext(messages, fitTexts);
    context.axes[kAxisY1].isLog = true;
    DrawingSurface surface(21000, 29700);
    drawAllSeries(surface, doc, context);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(countOf(surface.recording(), OpCode::Rectangle), 3) << "markers of the accepted points";
    EXPECT_EQ(fitTexts[2], "Y=(1.6E+0)*X + (-2.E+0)\r\n\r\n1.E+0 ≦ X ≦ 4.E+0");
}

TEST(SeriesFit, AnXColumnWithAFitStyleReportsItsMessageAtEveryPass) {
    Document doc = fitDocument({{1, 1}, {2, 2}, {3, 3}}, 0, 1);
    doc.records[1].style = LineStyle::CubicFit;
    MessageList messages;
    std::array<std::string, kSeriesRecords> fitTexts;
    for (int pass = 0; pass < 2; ++pass) {
        DrawingSurface surface(21000, 29700);
        drawAllSeries(surface, doc, fitContext(messages, fitTexts));
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "３次関数で、近似中にエラーが発生しました。他の近似で試してください。");
}

TEST(SeriesFit, SplineAndFitDrawTheirCurvesInTheSeriesPen) {
    for (int style : {2, 3, 4, 6}) {
        Document doc = fitDocument({{1, 2}, {2, 4}, {3, 8}, {4, 16}}, 0, style);
        MessageList messages;
        std::array<std::string, kSeriesRecords> fitTexts;
        DrawingSurface surface(21000, 29700);
        drawAllSeries(surface, doc, fitContext(messages, fitTexts));
        EXPECT_TRUE(messages.empty()) << style;
        EXPECT_GE(countOf(surface.recording(), OpCode::LineTo), 21) << style;
        const GdiObject& pen = surface.recording().objects.back();
        EXPECT_EQ(pen.pen.color, rgbColor(0, 0, 255)) << style;
        EXPECT_EQ(fitTexts[2].empty(), style == 2) << style;
    }
}

}  // namespace
}  // namespace kelvaro
