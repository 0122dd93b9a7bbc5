// The paper canvas and its grey area.
#include "app/paper_canvas.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "render/qt/painter_playback.h"

namespace kelvaro {

int twipsToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kScreenTwipsPerPixel)); }

PaperCanvas::PaperCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("Zoduz");
    // paintEvent covers each exposed pixel from the cache, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on the page takes the keyboard away from the zoom box and the grids' editors.
    setFocusPolicy(Qt::ClickFocus);
}

// Marking the cache invalid makes the next paint replay the new recording. A null recording leaves
// the page white.
void PaperCanvas::setRecording(std::shared_ptr<const Recording> recording) {
    recording_ = std::move(recording);
    cacheValid_ = false;
    update();
}

// The picture is already gone when listeners hear the signal.
void PaperCanvas::clearPicture() {
    setRecording(nullptr);
    emit pictureCleared();
}

void PaperCanvas::setSizeTwips(double widthTwips, double heightTwips) {
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
    // The size is at least 1×1, so a zero or tiny size still leaves a widget to paint.
    resize(std::max(1, twipsToPixels(widthTwips)), std::max(1, twipsToPixels(heightTwips)));
    cacheValid_ = false;
}

// The cache is kept in device pixels. A 500×300 widget at a ratio of 1.5 gives a 750×450 image,
// rebuilt when it is invalid or the size or ratio changes. The image carries the ratio, so the
// recording plays into the logical rectangle of the widget's own size.
void PaperCanvas::ensureCache() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    if (cacheValid_ && cache_.size() == pixels) return;
    cache_ = QImage(pixels, QImage::Format_RGB32);
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(Qt::white);
    if (recording_) {
        QPainter painter(&cache_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        playRecording(painter, *recording_, QRectF(0, 0, width(), height()));
    }
    cacheValid_ = true;
}

QImage PaperCanvas::renderedImage() {
    ensureCache();
    return cache_;
}

// Only the exposed rectangle is copied. The source is scaled by the ratio, so rect (10,20,100×50)
// at ratio 2 reads (20,40,200×100) of the cache.
void PaperCanvas::paintEvent(QPaintEvent* event) {
    ensureCache();
    QPainter painter(this);
    painter.drawImage(
        event->rect(), cache_,
        QRectF(event->rect().topLeft() * cache_.devicePixelRatio(), event->rect().size() * cache_.devicePixelRatio()));
}

CanvasPane::CanvasPane(QWidget* parent) : QWidget(parent) {
    background_ = new QWidget(this);
    background_->setObjectName("BackGround");
    background_->setAutoFillBackground(true);
    QPalette grey = background_->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    background_->setPalette(grey);
    // The canvas is a child of the grey area, so it is clipped to that area and moves within it.
    // The bars are siblings of the area.
    canvas_ = new PaperCanvas(background_);
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    hBar_->setObjectName("HScroll1");
    vBar_ = new QScrollBar(Qt::Vertical, this);
    vBar_->setObjectName("VScroll1");
    canvas_->installEventFilter(this);
    background_->installEventFilter(this);
    connect(hBar_, &QScrollBar::valueChanged, this, &CanvasPane::moveCanvasToBars);
    connect(vBar_, &QScrollBar::valueChanged, this, &CanvasPane::moveCanvasToBars);
}

// One bar width is always subtracted. For example, an 800-pixel-wide pane with a 17-pixel bar at
// 15 twips per pixel gives 783 × 15 = 11745 twips.
double CanvasPane::areaWidthTwips() const { return (width() - kBarPixels) * kScreenTwipsPerPixel; }
double CanvasPane::areaHeightTwips() const { return (height() - kBarPixels) * kScreenTwipsPerPixel; }

void CanvasPane::placeArea(int backgroundWidth, int backgroundHeight, bool horizontalShown, bool verticalShown) {
    // The limit keeps room for a shown vertical bar. Negative sizes become 0.
    const int w = std::clamp(backgroundWidth, 0, width() - (verticalShown ? kBarPixels : 0));
    const int h = std::clamp(backgroundHeight, 0, height() - (horizontalShown ? kBarPixels : 0));
    background_->setGeometry(0, 0, w, h);
    // The bars sit right of and below the area. With a bar hidden, the clamp limit is the full
    // pane, so the area takes that bar's place.
    vBar_->setGeometry(w, 0, kBarPixels, h);
    hBar_->setGeometry(0, h, w, kBarPixels);
    vBar_->setVisible(verticalShown);
    hBar_->setVisible(horizontalShown);
    emit areaPlaced();
}

void CanvasPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

bool CanvasPane::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the canvas or the grey area is handled here and consumed, so it never goes on
    // to those widgets' parents.
    if ((watched == canvas_ || watched == background_) && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CanvasPane::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // Deltas add up toward one notch of 120. For example, three touchpad events of 50 make
        // 150, which gives one zoom-in step and leaves 30.
        zoomWheelDelta_ += delta.y() != 0 ? delta.y() : delta.x();
        // One notch is 120; finer wheels add up to it.
        while (zoomWheelDelta_ >= 120 || zoomWheelDelta_ <= -120) {
            const bool zoomIn = zoomWheelDelta_ > 0;
            zoomWheelDelta_ += zoomIn ? -120 : 120;
            emit zoomStepRequested(zoomIn);
        }
        event->accept();
        return;
    }
    // Any wheel event without Ctrl drops a partial zoom notch.
    zoomWheelDelta_ = 0;
    // Shift turns the wheel across; a tilting wheel or a touchpad gives x itself.
    const bool across = (event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0);
    // With Shift, the vertical delta scrolls across. Otherwise a purely horizontal delta scrolls
    // across and anything else scrolls down.
    const int amount = (event->modifiers() & Qt::ShiftModifier) && delta.y() != 0 ? delta.y()
                       : across                                                   ? delta.x()
                                                                                  : delta.y();
    QScrollBar* bar = across ? hBar_ : vBar_;
    if (!bar->isVisible() || amount == 0) {
        event->ignore();
        return;
    }
    // Three small changes a notch, as a scroll bar moves under the wheel.
    const int lines = QApplication::wheelScrollLines();
    // One notch of 120 with 3 lines and a singleStep of 150 moves the bar by 450. The integer
    // division truncates, so a very small delta may move nothing.
    bar->setValue(bar->value() - amount * lines * bar->singleStep() / 120);
    event->accept();
}

// Bar values are twips and are negated. For example, a horizontal value of 1500 at 15 twips per
// pixel puts the canvas's left edge at -100.
void CanvasPane::moveCanvasToBars() { canvas_->move(twipsToPixels(-hBar_->value()), twipsToPixels(-vBar_->value())); }

}  // namespace kelvaro
