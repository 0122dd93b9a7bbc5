// Frame and title dragging on the canvas, and the coordinate monitor.
#include "app/frame_editor.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "app/paper_canvas.h"

namespace kelvaro {

namespace {

// Indexed by title number, in the same order as the title labels.
const char* const kTitleToolTips[kTitleCount] = {"タイトル（ドラッグで移動）", "Ｘ軸タイトル（ドラッグで移動）",
                                                 "Ｙ１軸タイトル（ドラッグで移動）",
                                                 "Ｙ２軸タイトル（ドラッグで移動）"};

// Any value outside the four cases falls back to the arrow.
Qt::CursorShape cursorShape(HandleCursor cursor) {
    switch (cursor) {
    case HandleCursor::DiagonalDown: return Qt::SizeFDiagCursor;
    case HandleCursor::DiagonalUp: return Qt::SizeBDiagCursor;
    case HandleCursor::Vertical: return Qt::SizeVerCursor;
    case HandleCursor::Horizontal: return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

// A border-only frame that lets mouse events through to the canvas beneath and starts hidden. The
// style sheet is scoped to the object name so it does not spread to other widgets.
QFrame* outlineFrame(QWidget* parent, const char* name, const QColor& border) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; background: transparent; }")
                             .arg(QString::fromLatin1(name), border.name()));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->hide();
    return frame;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Parented to the pane, so it lives as long as the pane. Mouse tracking lets moves without a
// button reach the filter for the coordinate monitor. The canvas, each title label and each handle
// share one event filter, which tells them apart by object name and their "index" property.
// liveBox_ belongs to the pane background, so placeLiveBox adds the canvas position.
FrameEditor::FrameEditor(CanvasPane* pane, GraphSettings& settings) : QObject(pane), pane_(pane), settings_(settings) {
    PaperCanvas* canvas = pane->canvas();
    canvas->setMouseTracking(true);
    canvas->installEventFilter(this);

    mainFrame_ = outlineFrame(canvas, "MainFrame", QColor(0x80, 0x80, 0x80));
    moveOutline_ = outlineFrame(canvas, "MoveDamy", Qt::black);
    resizeOutline_ = outlineFrame(canvas, "ResizeDamy", canvas->palette().color(QPalette::Dark));

    for (int i = 0; i < kTitleCount; ++i) {
        auto* label = new QLabel(canvas);
        label->setObjectName("lblTitleMove");
        label->setProperty("index", i);
        label->setToolTip(QString::fromUtf8(kTitleToolTips[i]));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setCursor(Qt::SizeAllCursor);
        label->installEventFilter(this);
        label->hide();
        titleLabels_[static_cast<std::size_t>(i)] = label;
    }
    const QColor selection = canvas->palette().color(QPalette::Highlight);
    for (int i = 0; i < kHandleCount; ++i) {
        auto* handle = new QLabel(canvas);
        handle->setObjectName("Handle");
        handle->setProperty("index", i);
        handle->setAutoFillBackground(true);
        QPalette palette = handle->palette();
        palette.setColor(QPalette::Window, selection);
        handle->setPalette(palette);
        handle->setCursor(cursorShape(handleCursor(i)));
        handle->installEventFilter(this);
        handle->hide();
        handles_[static_cast<std::size_t>(i)] = handle;
    }

    liveBox_ = new QLabel(pane->background());
    liveBox_->setObjectName("txtToolTip");
    liveBox_->setFrameShape(QFrame::Box);
    liveBox_->setAutoFillBackground(true);
    QPalette tip = liveBox_->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    liveBox_->setPalette(tip);
    liveBox_->setMargin(2);
    liveBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    liveBox_->hide();

    layOnFrame();
}

// The visibility of the first handle serves as the selection flag; isVisibleTo the canvas keeps it
// true even while the canvas itself is hidden.
bool FrameEditor::frameSelected() const { return handles_[0]->isVisibleTo(pane_->canvas()); }

// Width and height never drop below one pixel, so a zero-size title rect still gets a geometry.
void FrameEditor::setGeometryTwips(QWidget* widget, const OutlineRect& rect) {
    const int left = twipsToPixels(rect.left);
    const int top = twipsToPixels(rect.top);
    widget->setGeometry(left, top, std::max(1, twipsToPixels(rect.right()) - left),
                        std::max(1, twipsToPixels(rect.bottom()) - top));
}

// Positions from a label or handle are first mapped into canvas coordinates, so every twip value
// in the editor shares the canvas origin.
QPointF FrameEditor::canvasTwips(QWidget* from, QPointF pixels) const {
    const QPointF onCanvas = from == pane_->canvas() ? pixels : from->mapTo(pane_->canvas(), pixels);
    return onCanvas * kScreenTwipsPerPixel;
}

// Drops any selection: the outline is recomputed from the settings and all editing widgets hide.
void FrameEditor::layOnFrame() {
    outline_ = frameOutline(settings_);
    setGeometryTwips(mainFrame_, outline_);
    mainFrame_->hide();
    hideFrameEditing();
}

// Resets both outlines to the current frame and restores the fill that pressHandle turns off on
// the pressed handle.
void FrameEditor::hideFrameEditing() {
    moveOutline_->hide();
    resizeOutline_->hide();
    setGeometryTwips(moveOutline_, outline_);
    setGeometryTwips(resizeOutline_, outline_);
    for (QLabel* handle : handles_) {
        handle->hide();
        handle->setAutoFillBackground(true);
    }
}

void FrameEditor::placeHandles() {
    for (int i = 0; i < kHandleCount; ++i) {
        QLabel* handle = handles_[static_cast<std::size_t>(i)];
        const OutlineRect rect = handleRect(outline_, i);
        // The handle sits at the rect's corner with a fixed 5 × 5 pixel size; raise keeps it above
        // the outlines.
        handle->setGeometry(twipsToPixels(rect.left), twipsToPixels(rect.top), 5, 5);  // 75 twips
        handle->setAutoFillBackground(true);
        handle->show();
        handle->raise();
    }
}

// A title not drawn has an empty rect, so its label stays hidden even when `shown` is true.
void FrameEditor::showTitleHandles(bool shown) {
    for (int i = 0; i < kTitleCount; ++i) {
        QLabel* label = titleLabels_[static_cast<std::size_t>(i)];
        const HandleRect& rect = titleRects_[static_cast<std::size_t>(i)];
        label->setVisible(shown && rect.width > 0 && rect.height > 0);
    }
}

// While the frame is selected, outline_ keeps its edited position instead of being reread from the
// settings. Title labels are hidden during a drag. The axis maps are copied for the coordinate
// monitor.
void FrameEditor::afterDraw(const RenderResult& result) {
    if (!frameSelected()) outline_ = frameOutline(settings_);
    setGeometryTwips(mainFrame_, outline_);
    mainFrame_->hide();
    for (int i = 0; i < kTitleCount; ++i) {
        const TitleResult& title = result.titles[static_cast<std::size_t>(i)];
        HandleRect& rect = titleRects_[static_cast<std::size_t>(i)];
        rect = title.drawn ? title.handle : HandleRect{};
        QLabel* label = titleLabels_[static_cast<std::size_t>(i)];
        label->setFrameShape(QFrame::NoFrame);
        setGeometryTwips(label, OutlineRect{rect.left, rect.top, rect.width, rect.height});
    }
    showTitleHandles(drag_ == Drag::None);
    for (std::size_t axis = 0; axis < axisMaps_.size(); ++axis) axisMaps_[axis] = result.axes[axis].map;
}

// A press on the border or outside deselects. The grab offset keeps the pointer's place inside the
// frame: left at 1000 pressed at 1300 gives grabDx_ 300, so a drop at 2000 puts left at 1700.
void FrameEditor::pressCanvas(QPointF twips) {
    if (!strictlyInside(outline_, twips.x(), twips.y())) {
        hideFrameEditing();
        return;
    }
    showTitleHandles(false);
    grip_ = FrameGrip::Move;
    grabDx_ = static_cast<float>(twips.x() - outline_.left);
    grabDy_ = static_cast<float>(twips.y() - outline_.top);
    placeHandles();
    setGeometryTwips(mainFrame_, outline_);
    mainFrame_->show();
    setGeometryTwips(moveOutline_, outline_);
    moveOutline_->show();
    moveOutline_->raise();
    drag_ = Drag::Frame;
}

// Titles hide on any button, but only the left button starts a resize. The handle's index is cast
// directly to a FrameGrip.
void FrameEditor::pressHandle(int index, Qt::MouseButton button) {
    showTitleHandles(false);
    if (button != Qt::LeftButton) return;
    grip_ = static_cast<FrameGrip>(index);
    // The pressed handle holds the mouse grab until the release: hiding it would end the grab
    // under a real pointer, so it only stops painting while the others hide.
    for (QLabel* handle : handles_) {
        if (handle->property("index").toInt() == index) handle->setAutoFillBackground(false);
        else handle->hide();
    }
    resizeRect_ = outline_;
    setGeometryTwips(resizeOutline_, resizeRect_);
    resizeOutline_->show();
    resizeOutline_->raise();
    drag_ = Drag::Frame;
}

// The offset is within the label itself. titleDragged is set on the press; drop clears it again
// when the release turns out to be a click.
void FrameEditor::pressTitle(int index, QPointF localTwips) {
    grabDx_ = static_cast<float>(localTwips.x());
    grabDy_ = static_cast<float>(localTwips.y());
    settings_.titleDragged[static_cast<std::size_t>(index)] = true;
    draggedTitle_ = static_cast<std::size_t>(index);
    QLabel* label = titleLabels_[static_cast<std::size_t>(index)];
    label->setFrameShape(QFrame::Box);  // the outline that follows the pointer
    drag_ = Drag::Title;
}

// The box sits 120 twips right of and 200 twips below the pointer, in background coordinates.
void FrameEditor::placeLiveBox(QPointF twips, const std::array<std::string, 2>& lines) {
    liveBox_->setText(qs(lines[0]) + "\n" + qs(lines[1]));
    liveBox_->adjustSize();
    const QPoint canvasCorner = pane_->canvas()->pos();
    liveBox_->move(canvasCorner.x() + twipsToPixels(twips.x() + 120),
                   canvasCorner.y() + twipsToPixels(twips.y() + 200));
    liveBox_->raise();
    liveBox_->show();
}

// During a drag only the outline or label follows the pointer; the frame itself changes only at
// drop.
void FrameEditor::dragOver(QPointF twips) {
    const double x = twips.x(), y = twips.y();
    if (drag_ == Drag::Title) {
        const std::size_t index = draggedTitle_;
        const HandleRect& rect = titleRects_[index];
        setGeometryTwips(titleLabels_[index], OutlineRect{x - grabDx_, y - grabDy_, rect.width, rect.height});
        return;
    }
    if (grip_ == FrameGrip::Move) {
        setGeometryTwips(moveOutline_, OutlineRect{x - grabDx_, y - grabDy_, outline_.width, outline_.height});
        placeLiveBox(twips, moveBoxLines(x, y, grabDx_, grabDy_, settings_));
    } else {
        // When resizedOutline gives no rect for this point, the last valid rect stays.
        if (const std::optional<OutlineRect> rect = resizedOutline(grip_, outline_, x, y)) resizeRect_ = *rect;
        setGeometryTwips(resizeOutline_, resizeRect_);
        placeLiveBox(twips, resizeBoxLines(resizeRect_, settings_.zoom));
    }
}

// drag_ is cleared first, so every path below leaves the editor idle. A release at exactly the
// press position counts as a click.
void FrameEditor::drop(QPointF twips, bool onCanvas) {
    const Drag drag = drag_;
    drag_ = Drag::None;
    liveBox_->hide();
    // A release where the press was is a click: it selects, it moves nothing.
    const bool moved = twips != pressTwips_;
    // A title released off the canvas returns to its old rect and keeps its dragged flag; a click
    // clears the flag. Only a real drop moves it and emits titleDropped.
    if (drag == Drag::Title) {
        const std::size_t index = draggedTitle_;
        HandleRect& rect = titleRects_[index];
        const bool dropped = onCanvas && moved;
        if (dropped) {
            rect.left = twips.x() - grabDx_;
            rect.top = twips.y() - grabDy_;
        } else if (!moved) {
            settings_.titleDragged[index] = false;
        }
        QLabel* label = titleLabels_[index];
        label->setFrameShape(QFrame::NoFrame);
        setGeometryTwips(label, OutlineRect{rect.left, rect.top, rect.width, rect.height});
        if (dropped) emit titleDropped();
        return;
    }
    if (!onCanvas || !moved) {
        // Nothing changes; the frame stays selected.
        moveOutline_->hide();
        resizeOutline_->hide();
        placeHandles();
        showTitleHandles(true);
        return;
    }
    // A move keeps the grab offset; a resize takes the last valid rect from dragOver.
    if (grip_ == FrameGrip::Move) {
        outline_.left = twips.x() - grabDx_;
        outline_.top = twips.y() - grabDy_;
    } else {
        outline_ = resizeRect_;
    }
    setGeometryTwips(mainFrame_, outline_);
    setGeometryTwips(moveOutline_, outline_);
    moveOutline_->hide();
    resizeOutline_->hide();
    placeHandles();
    // The settings are written before the signal, so listeners read the new frame; the flag is
    // true for a resize.
    dropFrame(settings_, outline_);
    emit frameDropped(grip_ != FrameGrip::Move);
}

// Non-mouse events pass on unchanged, while every mouse event on the watched widgets is consumed.
// A press during a drag, such as a second button, is ignored.
bool FrameEditor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF twips = canvasTwips(widget, mouse->position());
    const bool isHandle = widget->objectName() == QLatin1String("Handle");
    const bool isTitle = widget->objectName() == QLatin1String("lblTitleMove");

    switch (type) {
    case QEvent::MouseButtonPress:
        if (drag_ != Drag::None) return true;
        pressTwips_ = twips;
        if (isHandle) {
            pressHandle(widget->property("index").toInt(), mouse->button());
        } else if (isTitle) {
            // The title gets its label-local position, not the canvas one, as its grab offset.
            pressTitle(widget->property("index").toInt(), mouse->position() * kScreenTwipsPerPixel);
        } else {
            pressCanvas(twips);
        }
        return true;
    case QEvent::MouseMove:
        if (drag_ != Drag::None) {
            dragOver(twips);
        } else if (widget == pane_->canvas()) {
            const auto texts = monitorTexts(settings_, axisMaps_, twips.x(), twips.y());
            emit monitorChanged(qs(texts[0]), qs(texts[1]), qs(texts[2]));
        }
        return true;
    default: {
        // Visible part of the canvas = its rect cut by the background shifted by the canvas
        // offset. A canvas at (-50, 0) in a 400-pixel-wide background accepts drops from x 50 to
        // 449.
        if (drag_ == Drag::None) return true;
        // A drop counts where the canvas shows, inside the grey area.
        const QPointF onCanvas = twips / kScreenTwipsPerPixel;
        const QRect visible =
            pane_->canvas()->rect().intersected(QRect(-pane_->canvas()->pos(), pane_->background()->size()));
        drop(twips, visible.contains(onCanvas.toPoint()));
        return true;
    }
    }
}

}  // namespace kelvaro
