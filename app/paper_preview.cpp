// The graph paper wizard's preview sketch.
#include "app/paper_preview.h"

#include <QPainter>
#include <cmath>

#include "settings/units.h"

namespace kelvaro {

namespace {

const QColor kRulingColour(0, 192, 192);

// Converts the sketch rectangle's four edges, which are in twips, into a Qt rectangle.
QRectF rectOf(const PreviewRect& r) { return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)); }

}  // namespace

PaperPreview::PaperPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("picPreview");
    // Room on the right for the captions of the boxes at the sketch's right edge.
    setFixedSize(pixels(kPreviewWidthTwips) + 48, pixels(kPreviewHeightTwips));
}

// std::lround rounds halves away from zero.
int PaperPreview::pixels(double twips) { return static_cast<int>(std::lround(twips / kScreenTwipsPerPixel)); }

void PaperPreview::setRuling(std::vector<PreviewLine> lines) {
    ruling_ = std::move(lines);
    update();
}

void PaperPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(QPen(palette().mid().color(), 0));
    // The frame is drawn in pixels before the scale. After the scale, every coordinate is in
    // twips, and the width-0 pens stay one pixel wide.
    painter.drawRect(QRect(0, 0, pixels(kPreviewWidthTwips) - 1, pixels(kPreviewHeightTwips) - 1));
    painter.scale(1.0 / kScreenTwipsPerPixel, 1.0 / kScreenTwipsPerPixel);
    QPen black(Qt::black, 0);
    QPen ruling(kRulingColour, 0);

    painter.setPen(black);
    painter.setBrush(Qt::white);
    painter.drawRect(rectOf(kPreviewSheet));
    painter.setPen(ruling);
    painter.drawRect(rectOf(kPreviewRuledArea));
    for (const PreviewLine& line : ruling_) painter.drawLine(QLineF(line.x1, line.y1, line.x2, line.y2));

    // The leaders are drawn after the ruling, so they lie on top of it.
    painter.setPen(black);
    for (const std::vector<PreviewPoint>& leader : previewLeaders()) {
        QPolygonF points;
        for (const PreviewPoint& p : leader) points << QPointF(p.x, p.y);
        painter.drawPolyline(points);
    }
}

}  // namespace kelvaro
