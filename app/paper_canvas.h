// The paper canvas `Zoduz` on the grey area `BackGround`, with its scroll bars `HScroll1` and
// `VScroll1`. Lengths given to these widgets are twips of the canvas; the screen has 15 twips
// per pixel.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "render/drawing_surface.h"
#include "settings/units.h"

class QScrollBar;

namespace kelvaro {

int twipsToPixels(double twips);

// Shows the picture of the last draw at the canvas size; white while there is none.
class PaperCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaperCanvas(QWidget* parent = nullptr);

    void setRecording(std::shared_ptr<const Recording> recording);
    void clearPicture();
    bool hasPicture() const { return recording_ != nullptr; }
    const Recording* recording() const { return recording_.get(); }

    // Canvas size in twips (floats, as zoom changes scale them).
    void setSizeTwips(double widthTwips, double heightTwips);
    double widthTwips() const { return widthTwips_; }
    double heightTwips() const { return heightTwips_; }

    // The picture as painted, for tests and screenshots.
    QImage renderedImage();

signals:
    void pictureCleared();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ensureCache();

    std::shared_ptr<const Recording> recording_;
    QImage cache_;
    bool cacheValid_ = false;
    double widthTwips_ = 0;
    double heightTwips_ = 0;
};

// `BackGround` with the canvas and the two scroll bars beside it. The bars hold twips; their
// values move the canvas (left = -HScroll1, top = -VScroll1).
class CanvasPane : public QWidget {
    Q_OBJECT
public:
    explicit CanvasPane(QWidget* parent = nullptr);

    PaperCanvas* canvas() const { return canvas_; }
    QWidget* background() const { return background_; }
    QScrollBar* horizontalBar() const { return hBar_; }
    QScrollBar* verticalBar() const { return vBar_; }

    // The grey area's size in twips with both bars in place, before the bars are laid out.
    double areaWidthTwips() const;
    double areaHeightTwips() const;
    // Puts the grey area (pixels) and the bars as the bar layout decided; a hidden bar's place
    // goes to the grey area.
    void placeArea(int backgroundWidth, int backgroundHeight, bool horizontalShown, bool verticalShown);
    // Canvas left and top from the bars' values.
    void moveCanvasToBars();

    static constexpr int kBarPixels = 17;  // 255 twips

signals:
    void resized();
    // The grey area and the bars were laid out.
    void areaPlaced();
    // Ctrl+wheel: one step through the zoom list.
    void zoomStepRequested(bool zoomIn);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The wheel scrolls the page (Shift: across); with Ctrl it steps the zoom.
    void wheelEvent(QWheelEvent* event) override;
    // The wheel over the page or the grey area is the pane's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* background_;
    PaperCanvas* canvas_;
    QScrollBar* hBar_;
    QScrollBar* vBar_;
    int zoomWheelDelta_ = 0;  // eighths of a degree not yet worth a zoom step
};

}  // namespace kelvaro
