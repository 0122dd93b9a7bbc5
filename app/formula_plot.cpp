// The converter dialog's small plot.
#include "app/formula_plot.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvaro {

namespace {

// The series' colours, as the style table's colour cycle starts: black, then
// the primaries.
const QColor kSeriesColors[] = {Qt::black,           Qt::red,           Qt::blue, QColor(0, 128, 0), Qt::magenta,
                                QColor(0, 128, 128), QColor(160, 96, 0)};

// Finite values only: it starts empty (low +inf, high -inf), so usable() stays false until a
// finite value arrives. A flat span of all 3s gives from 2.5 and width 1, so its line sits
// mid-height.
struct Span {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void take(double value) {
        if (!std::isfinite(value)) return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool usable() const { return low <= high; }
    // A flat span gets some height so that its line sits in the middle.
    double width() const { return high > low ? high - low : 1.0; }
    double from() const { return high > low ? low : low - 0.5; }
};

}  // namespace

FormulaPlot::FormulaPlot(QWidget* parent) : QWidget(parent) {
    setObjectName("picFormulaPlot");
    setMinimumSize(260, 170);
}

// The copy lets the dialog's run change without touching what is drawn; update() repaints later.
void FormulaPlot::showTable(const FormulaTable& table, XSpacing spacing) {
    table_ = table;
    spacing_ = spacing;
    update();
}

// drawnRuns_ is recounted on each paint, so it describes the last paint only. With log X each x is
// passed through log10, and x <= 0 gives a non-finite value that Span ignores.
void FormulaPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF area = QRectF(rect()).adjusted(6, 6, -7, -7);
    painter.setPen(Qt::gray);
    painter.drawRect(area);
    drawnRuns_ = 0;

    const bool logX = spacing_ == XSpacing::Logarithmic;
    auto xOf = [logX](double x) { return logX ? std::log10(x) : x; };
    Span xs, ys;
    for (double x : table_.x) xs.take(xOf(x));
    for (const auto& series : table_.series)
        for (double y : series) ys.take(y);
    if (!xs.usable() || !ys.usable()) return;

    // Y is flipped because widget y grows downward. E.g. X spanning 0 to 10 on an area 200 px wide
    // starting at 6: x = 5 maps to 6 + 0.5 × 200 = 106.
    auto point = [&](std::size_t row, double y) {
        return QPointF(area.left() + (xOf(table_.x[row]) - xs.from()) / xs.width() * area.width(),
                       area.bottom() - (y - ys.from()) / ys.width() * area.height());
    };
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    for (std::size_t s = 0; s < table_.series.size(); ++s) {
        // Colours cycle every seven series.
        painter.setPen(QPen(kSeriesColors[s % std::size(kSeriesColors)], 1.2));
        const std::vector<double>& values = table_.series[s];
        QPolygonF run;
        // A run of one point is drawn as a dot; each non-empty run adds one to drawnRuns_.
        auto flush = [&] {
            if (run.size() > 1) painter.drawPolyline(run);
            if (run.size() == 1) painter.drawPoint(run.front());
            if (!run.isEmpty()) ++drawnRuns_;
            run.clear();
        };
        // Stops at the shorter of the series and the X column.
        for (std::size_t row = 0; row < values.size() && row < table_.x.size(); ++row) {
            if (std::isfinite(values[row])) run << point(row, values[row]);
            else flush();
        }
        flush();
    }
}

}  // namespace kelvaro
