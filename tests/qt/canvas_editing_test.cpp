// Editing on the canvas with the mouse: moving and resizing the frame with its live box, the
// handles' rules, deselecting, dragging titles, and the coordinate monitor.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app/frame_editor.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "opened_window.h"
#include "document/number_text.h"
#include "settings/graph_settings.h"

using namespace kelvaro;

namespace {

// A mouse event at a canvas point in twips, delivered to `target` (the canvas, a handle or a
// title label: the widget that holds the mouse during a drag).
void sendMouse(QWidget* target, QWidget* canvas, QEvent::Type type, QPointF twips,
               Qt::MouseButton button = Qt::LeftButton) {
    // Points are canvas twips at the current zoom, turned into canvas pixels by dividing by
    // kScreenTwipsPerPixel.
    const QPointF onCanvas = twips / kScreenTwipsPerPixel;
    // A handle or title label gets the same point in its own coordinates, as if the pointer sat at
    // that canvas spot while the widget held the mouse.
    const QPointF local = target == canvas ? onCanvas : target->mapFrom(canvas, onCanvas);
    // No buttons are held on a release or on a hover move passed NoButton. Otherwise the given
    // button is held, so a move with the default LeftButton is a drag.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || (type == QEvent::MouseMove && button == Qt::NoButton)
            ? Qt::MouseButtons()
            : Qt::MouseButtons(button);
    // A move event carries NoButton as its own button, as Qt expects; the drag state travels in
    // held.
    QMouseEvent event(type, local, target->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    // sendEvent delivers at once, so each check right after a call sees the editor's reaction.
    QApplication::sendEvent(target, &event);
}

// Chooses a zoom by its shown text, such as "50". activated is emitted by hand because
// setCurrentIndex does not emit it, and it is the signal a user's choice sends.
void setZoom(MainWindow& window, const QString& percent) {
    auto* zoom = window.findChild<QComboBox*>("cboGbai");
    const int index = zoom->findText(percent);
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
}

// The live box holds several lines, for example the left margin and then the top one; the tests
// read the first.
QString firstLine(const QLabel* box) { return box->text().section('\n', 0, 0); }

}  // namespace

// Each slot opens its own window through OpenedWindow and checks ready before using it, so
// settings and history start fresh in every test.
class CanvasEditingTest : public QObject {
    Q_OBJECT

private slots:
    void moveWritesTheLeftMargin_data();
    void moveWritesTheLeftMargin();
    void resizeByHandleSevenWritesTheWidth_data();
    void resizeByHandleSevenWritesTheWidth();
    void handleThreePastTheRightEdgeKeepsTheLastRectangle();
    void pressOutsideDeselects();
    void dropOutsideTheCanvasChangesNothing();
    void handlesCarryTheirPointerShapes();
    void droppedTitleStaysAndGoesBackToDefault();
    void clickMovesNothing_data();
    void clickMovesNothing();
    void monitorShowsLogAndExponentForms();
};

// The same moves must write the same millimetres at either zoom.
static void addZoomRows() {
    QTest::addColumn<QString>("zoom");
    QTest::newRow("100 %") << "100";
    QTest::newRow("50 %") << "50";
}

void CanvasEditingTest::moveWritesTheLeftMargin_data() { addZoomRows(); }

void CanvasEditingTest::moveWritesTheLeftMargin() {
    QFETCH(QString, zoom);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    // The window starts at 100 %, so only the 50 % row changes the zoom.
    if (zoom != "100") setZoom(w, zoom);
    GraphSettings& g = w.workspace().graph;
    // With no printer offset, a left edge at 1701 page twips reads as a 30 mm margin: 1701 / 56.7
    // twips per mm = 30.0.
    g.printerOffsetLeftMm = g.printerOffsetTopMm = 0;
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    const double z = g.zoom;
    // Grabs 300 page twips inside the frame's top-left corner, scaled to the canvas by z.
    const QPointF grab(g.frameLeft + 300 * z, g.frameTop + 300 * z);
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, grab);
    QVERIFY(editor->dragging());
    QVERIFY(editor->frameSelected());
    // The left edge ends at 1701 page twips (30 mm from the paper's edge).
    const QPointF target(1701 * z + 300 * z, grab.y() + 500 * z);
    const Recording* drawn = w.canvasPane()->canvas()->recording();
    // A move that stops short of the target comes first, so the live box is updated twice before
    // the drop.
    sendMouse(canvas, canvas, QEvent::MouseMove, target - QPointF(40, 40));
    sendMouse(canvas, canvas, QEvent::MouseMove, target);
    // The recording pointer is unchanged, so the canvas is not drawn again during the drag.
    QCOMPARE(w.canvasPane()->canvas()->recording(), drawn);  // no pass until the drop
    QVERIFY(editor->liveBox()->isVisible());
    QCOMPARE(firstLine(editor->liveBox()), QString("左 : 30. (mm)"));
    QVERIFY(editor->liveBox()->text().section('\n', 1, 1).startsWith("上 : "));
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, target);

    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    // The drop writes the margin into both the property sheet's row and the settings' text for
    // that row.
    QCOMPARE(sheet->value(kRowMarginLeft), QString("30."));
    QCOMPARE(QString::fromStdString(g.sheetText[kRowMarginLeft]), QString("30."));
    QVERIFY(!editor->liveBox()->isVisible());
    QVERIFY(editor->frameSelected());  // selected until a press outside
    QVERIFY(!editor->dragging());
}

void CanvasEditingTest::resizeByHandleSevenWritesTheWidth_data() { addZoomRows(); }

void CanvasEditingTest::resizeByHandleSevenWritesTheWidth() {
    QFETCH(QString, zoom);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    if (zoom != "100") setZoom(w, zoom);
    GraphSettings& g = w.workspace().graph;
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    const double z = g.zoom;
    // Select, then take handle 7 at the bottom-right corner.
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, QPointF(g.frameLeft + 100, g.frameTop + 100));
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, QPointF(g.frameLeft + 100, g.frameTop + 100));
    QLabel* handle = editor->handle(7);
    QVERIFY(handle->isVisible());
    const QPointF corner(g.frameRight, g.frameBottom);
    // The press goes to the handle widget, 30 twips past the corner, as a real pointer on the
    // handle would.
    sendMouse(handle, canvas, QEvent::MouseButtonPress, corner + QPointF(30, 30));
    // The pressed handle keeps the mouse grab (a hidden widget loses it under a real pointer) and
    // only stops painting; the other seven hide.
    for (int i = 0; i < kHandleCount; ++i) QCOMPARE(editor->handle(i)->isVisible(), i == 7);
    QVERIFY(!handle->autoFillBackground());
    // 5670 page twips past the left edge gives a width of 5670 / 56.7 = 100 mm, the value that the
    // live box and the sheet must show.
    const QPointF target(g.frameLeft + 5670 * z, g.frameBottom + 200 * z);
    sendMouse(handle, canvas, QEvent::MouseMove, target);
    QCOMPARE(firstLine(editor->liveBox()), QString("幅 : 100. (mm)"));
    sendMouse(handle, canvas, QEvent::MouseButtonRelease, target);
    QCOMPARE(w.findChild<PropertySheet*>("GraphProperty")->value(kRowGraphWidth), QString("100."));
    // After the drop, handle 7 shows again and paints its background.
    QVERIFY(editor->handle(7)->isVisible());
    QVERIFY(editor->handle(7)->autoFillBackground());
}

void CanvasEditingTest::handleThreePastTheRightEdgeKeepsTheLastRectangle() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    GraphSettings& g = w.workspace().graph;
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    // Handle 3 is taken just left of the frame's left edge at mid-height, so dragging it moves the
    // left edge.
    const double left = g.frameLeft, right = g.frameRight, middle = (g.frameTop + g.frameBottom) / 2.0;
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, QPointF(left + 100, middle));
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, QPointF(left + 100, middle));
    QLabel* handle = editor->handle(3);
    sendMouse(handle, canvas, QEvent::MouseButtonPress, QPointF(left - 40, middle));
    // 567 twips is 10 mm, and a left edge moved 10 mm to the right still leaves a valid rectangle.
    sendMouse(handle, canvas, QEvent::MouseMove, QPointF(left + 567, middle));
    const QString valid = editor->liveBox()->text();
    // Going 900 twips past the right edge would put the left edge beyond the right one, so the
    // live box keeps the text of the last valid rectangle.
    sendMouse(handle, canvas, QEvent::MouseMove, QPointF(right + 900, middle));
    QCOMPARE(editor->liveBox()->text(), valid);
    sendMouse(handle, canvas, QEvent::MouseButtonRelease, QPointF(right + 900, middle));
    // The drop takes the last valid rectangle: 567 twips narrower.
    QCOMPARE(g.frameLeft, roundHalfEven(left + 567));
    QCOMPARE(g.frameRight, static_cast<std::int32_t>(right));
}

void CanvasEditingTest::pressOutsideDeselects() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    GraphSettings& g = w.workspace().graph;
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    const QPointF inside(g.frameLeft + 100, g.frameTop + 100);
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, inside);
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, inside);
    QVERIFY(editor->frameSelected());
    const std::string rows = g.sheetText[kRowMarginLeft] + g.sheetText[kRowMarginTop];
    // One press lands on the frame's left edge line and one lands below and right of the frame;
    // both must deselect.
    for (QPointF outside : {QPointF(g.frameLeft, g.frameTop + 100), QPointF(g.frameRight + 500, g.frameBottom + 500)}) {
        sendMouse(canvas, canvas, QEvent::MouseButtonPress, outside);
        QVERIFY(!editor->frameSelected());
        QVERIFY(!editor->dragging());
        // A drag that began outside shows no live box, and the margins compared below stay as they
        // were.
        sendMouse(canvas, canvas, QEvent::MouseMove, outside + QPointF(900, 900), Qt::LeftButton);
        QVERIFY(!editor->liveBox()->isVisible());
        sendMouse(canvas, canvas, QEvent::MouseButtonRelease, outside + QPointF(900, 900));
    }
    QCOMPARE(g.sheetText[kRowMarginLeft] + g.sheetText[kRowMarginTop], rows);
}

void CanvasEditingTest::dropOutsideTheCanvasChangesNothing() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    GraphSettings& g = w.workspace().graph;
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    // A copy of every sheet row, compared as a whole after the drop.
    const auto rows = g.sheetText;
    const std::int32_t left = g.frameLeft;
    const QPointF grab(g.frameLeft + 100, g.frameTop + 100);
    sendMouse(canvas, canvas, QEvent::MouseButtonPress, grab);
    const QPointF away(-3000, -3000);  // left of and above the canvas
    sendMouse(canvas, canvas, QEvent::MouseMove, away);
    sendMouse(canvas, canvas, QEvent::MouseButtonRelease, away);
    QVERIFY(!editor->dragging());
    QVERIFY(!editor->liveBox()->isVisible());
    QCOMPARE(g.frameLeft, left);
    QVERIFY(g.sheetText == rows);
    QVERIFY(editor->frameSelected());
}

void CanvasEditingTest::handlesCarryTheirPointerShapes() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    FrameEditor* editor = opened.window->frameEditor();
    // The shapes pair up: handles 0 and 7 share one diagonal, 2 and 5 the other, 1 and 6 are
    // vertical, and 3 and 4 horizontal. This matches handle 7 at the bottom-right corner.
    const Qt::CursorShape shapes[kHandleCount] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,  Qt::SizeBDiagCursor,
                                                  Qt::SizeHorCursor,   Qt::SizeHorCursor,  Qt::SizeBDiagCursor,
                                                  Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
    for (int i = 0; i < kHandleCount; ++i) {
        QCOMPARE(editor->handle(i)->cursor().shape(), shapes[i]);
        // All eight handles share one object name, so findChild cannot pick one out; the tests go
        // through handle(i).
        QCOMPARE(editor->handle(i)->objectName(), QString("Handle"));
    }
}

void CanvasEditingTest::droppedTitleStaysAndGoesBackToDefault() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    // The title label only appears once a title is set and the graph is drawn.
    QVERIFY(sheet->commitText(kRowTitle, "Title"));
    w.findChild<QAction*>("mnuDraw")->trigger();
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    QLabel* label = editor->titleLabel(kTitleGraph);
    QVERIFY(label->isVisible());
    QCOMPARE(label->toolTip(), QString("タイトル（ドラッグで移動）"));
    // Title positions are in the same canvas twips that sendMouse takes.
    const HandleRect before = editor->titleHandles()[kTitleGraph];

    const QPointF grab(before.left + 30, before.top + 30);
    sendMouse(label, canvas, QEvent::MouseButtonPress, grab);
    const QPointF dropAt = grab + QPointF(1500, 3000);
    sendMouse(label, canvas, QEvent::MouseMove, dropAt);
    sendMouse(label, canvas, QEvent::MouseButtonRelease, dropAt);
    const HandleRect moved = editor->titleHandles()[kTitleGraph];
    // A tolerance of 20 twips allows for rounding between twips and pixels.
    QVERIFY(qAbs(moved.left - (before.left + 1500)) < 20);
    QVERIFY(qAbs(moved.top - (before.top + 3000)) < 20);

    // Through a zoom change and back, and another draw, the title keeps its place.
    setZoom(w, "50");
    setZoom(w, "100");
    w.findChild<QAction*>("mnuDraw")->trigger();
    const HandleRect kept = editor->titleHandles()[kTitleGraph];
    QVERIFY(qAbs(kept.left - moved.left) < 20);
    QVERIFY(qAbs(kept.top - moved.top) < 20);

    // The default-title command puts the title back exactly where it stood before the drag.
    w.findChild<QAction*>("mnuTitleDefo")->trigger();
    const HandleRect back = editor->titleHandles()[kTitleGraph];
    QCOMPARE(back.left, before.left);
    QCOMPARE(back.top, before.top);
}

enum class ClickTarget { Frame, Title };

void CanvasEditingTest::clickMovesNothing_data() {
    QTest::addColumn<ClickTarget>("target");
    QTest::newRow("on the frame: selected") << ClickTarget::Frame;
    QTest::newRow("on a title") << ClickTarget::Title;
}

// A press and a release at one point are a click, no drag: no step to undo, nothing changed (for a
// graph file, nothing to save), and the frame stays selected.
void CanvasEditingTest::clickMovesNothing() {
    QFETCH(ClickTarget, target);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    QVERIFY(w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowTitle, "Title"));
    w.findChild<QAction*>("mnuDraw")->trigger();
    FrameEditor* editor = w.frameEditor();
    QWidget* canvas = w.canvasPane()->canvas();
    // A full copy of the settings, so operator== at the end shows that the click changed nothing.
    const GraphSettings before = w.workspace().graph;
    const std::size_t stepsBefore = w.history().stepCount();

    if (target == ClickTarget::Frame) {
        const QPointF inside(before.frameLeft + 300, before.frameTop + 300);
        sendMouse(canvas, canvas, QEvent::MouseButtonPress, inside);
        sendMouse(canvas, canvas, QEvent::MouseButtonRelease, inside);
        QVERIFY(editor->frameSelected());
    } else {
        QLabel* label = editor->titleLabel(kTitleGraph);
        QVERIFY(label->isVisible());
        const HandleRect place = editor->titleHandles()[kTitleGraph];
        const QPointF on(place.left + 30, place.top + 30);
        sendMouse(label, canvas, QEvent::MouseButtonPress, on);
        sendMouse(label, canvas, QEvent::MouseButtonRelease, on);
        QCOMPARE(editor->titleHandles()[kTitleGraph].left, place.left);
        QCOMPARE(editor->titleHandles()[kTitleGraph].top, place.top);
    }
    QVERIFY(!editor->dragging());
    QCOMPARE(w.history().stepCount(), stepsBefore);
    // The newest undo step is still the title commit made above, so the click added none.
    QCOMPARE(QString::fromStdString(w.history().undoName()), QString("タイトルの変更"));
    QVERIFY(w.workspace().graph == before);
}

void CanvasEditingTest::monitorShowsLogAndExponentForms() {
    // Two data points, x from 1 to 1000 and y from 0 to 50000, give a log X axis room for values
    // such as 100.
    OpenedWindow opened("1,0\r\n1000,50000\r\n");
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    // A limit of 0 turns every axis linear, so the kind comes last.
    QVERIFY(sheet->commitText(kRowY1Min, "0"));
    QVERIFY(sheet->commitText(kRowY1Max, "50000"));
    // Choice 1 of the X kind row is the logarithmic one, as the xLog check below shows.
    sheet->commitChoice(kRowXKind, 1);
    w.findChild<QAction*>("mnuDraw")->trigger();
    const GraphSettings& g = w.workspace().graph;
    QCOMPARE(g.xLog, true);
    // The maps come from the last draw, and both X and Y1 must be laid out before the monitor can
    // read positions.
    const std::array<AxisMap, 3>& maps = w.frameEditor()->axisMaps();
    QVERIFY(maps[0].laidOut() && maps[1].laidOut());
    QWidget* canvas = w.canvasPane()->canvas();
    auto* counterX = w.findChild<QLabel*>("lblCounterX");
    auto* counterY1 = w.findChild<QLabel*>("lblCounterY1");

    // On the log X axis, two scale units past offset read as 10^2 and show as X: 100. Near the
    // frame's top, Y1 is close to 50000 and shows with an exponent.
    sendMouse(canvas, canvas, QEvent::MouseMove, QPointF(maps[0].offset + 2 * maps[0].scale, g.frameTop + 3),
              Qt::NoButton);
    QCOMPARE(counterX->text(), QString("X: 100."));
    QVERIFY2(counterY1->text().startsWith("Y1: ") && counterY1->text().contains("E+4"), qPrintable(counterY1->text()));

    // Outside the frame the labels keep their texts.
    sendMouse(canvas, canvas, QEvent::MouseMove, QPointF(g.frameLeft - 50, g.frameTop - 50), Qt::NoButton);
    QCOMPARE(counterX->text(), QString("X: 100."));
}

QTEST_MAIN(CanvasEditingTest)
#include "canvas_editing_test.moc"
