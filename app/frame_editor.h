// Mouse editing on the canvas `Zoduz`: selecting, moving and resizing the graph frame with its
// outline `MainFrame`, the eight `Handle`s and the live box `txtToolTip`; dragging the four titles
// by their labels `lblTitleMove`; the coordinate monitor's texts. The editor lays its widgets over
// the canvas, so a drag only repaints the cached picture under them; it changes the frame and
// the title marks in the settings and asks the window to draw.
#pragma once

#include <QObject>
#include <QPointF>
#include <array>

#include "render/render_graph.h"
#include "settings/frame_drag.h"

class QFrame;
class QLabel;
class QWidget;

namespace kelvaro {

class CanvasPane;

class FrameEditor : public QObject {
    Q_OBJECT
public:
    FrameEditor(CanvasPane* pane, GraphSettings& settings);

    // The outline goes back onto the settings' frame and editing ends (after an entry in the
    // sheet's frame rows, a zoom change, start-up).
    void layOnFrame();
    // Hides the handles and the dragged outlines: the frame is no longer selected.
    void hideFrameEditing();
    // After each pass: the title labels over the titles as drawn, the outline hidden again, the
    // monitor on the pass's axis maps.
    void afterDraw(const RenderResult& result);
    // A cleared document: the monitor shows nothing until the next draw.
    void forgetAxisMaps() { axisMaps_ = {}; }
    // The maps of X, Y1 and Y2 that the monitor reads.
    const std::array<AxisMap, 3>& axisMaps() const { return axisMaps_; }
    // Where the titles' labels are, for the pass to turn a dropped label into its title's place.
    const std::array<HandleRect, kTitleCount>& titleHandles() const { return titleRects_; }

    const OutlineRect& outline() const { return outline_; }
    bool frameSelected() const;
    bool dragging() const { return drag_ != Drag::None; }
    QFrame* mainFrame() const { return mainFrame_; }
    QLabel* handle(int index) const { return handles_[static_cast<std::size_t>(index)]; }
    QLabel* titleLabel(int index) const { return titleLabels_[static_cast<std::size_t>(index)]; }
    QLabel* liveBox() const { return liveBox_; }

signals:
    // A frame drop wrote the frame and rows 18..21; the window shows the rows and draws.
    // `resized`: a handle was dragged, rather than the frame moved.
    void frameDropped(bool resized);
    // A title label was dropped; the window draws.
    void titleDropped();
    // The monitor's texts for X, Y1 and Y2; an empty text leaves its label as it is.
    void monitorChanged(const QString& x, const QString& y1, const QString& y2);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Frame, Title };

    void pressCanvas(QPointF twips);
    void pressHandle(int index, Qt::MouseButton button);
    void pressTitle(int index, QPointF localTwips);
    void dragOver(QPointF twips);
    void drop(QPointF twips, bool onCanvas);
    void placeHandles();
    void showTitleHandles(bool shown);
    void placeLiveBox(QPointF twips, const std::array<std::string, 2>& lines);
    void setGeometryTwips(QWidget* widget, const OutlineRect& rect);
    QPointF canvasTwips(QWidget* from, QPointF pixels) const;

    CanvasPane* pane_;
    GraphSettings& settings_;
    std::array<AxisMap, 3> axisMaps_;  // of the last draw
    QFrame* mainFrame_;
    QFrame* moveOutline_;
    QFrame* resizeOutline_;
    std::array<QLabel*, kHandleCount> handles_{};
    std::array<QLabel*, kTitleCount> titleLabels_{};
    QLabel* liveBox_;

    OutlineRect outline_;
    OutlineRect resizeRect_;
    std::array<HandleRect, kTitleCount> titleRects_{};
    Drag drag_ = Drag::None;
    FrameGrip grip_ = FrameGrip::Move;
    std::size_t draggedTitle_ = 0;  // the title a title drag moves
    float grabDx_ = 0;
    float grabDy_ = 0;
    QPointF pressTwips_;  // where the drag began, canvas twips
};

}  // namespace kelvaro
