// Plays a recording onto a QPainter (canvas, printer, raster images, PNG, SVG, PDF) with the
// meaning GDI gives each operation.
#pragma once

#include <QRectF>

#include "render/drawing_surface.h"

class QPainter;

namespace kelvaro {

// Plays the recording scaled so that its window area maps onto target (painter coordinates).
// devicePixel is the size of one device pixel in painter units: the width of the thinnest line
// and the step by which right and bottom edges are exclusive (1 for images and the screen; for a
// high-resolution vector device, the pixel of the printer it stands for). Pen widths are logical
// units, never thinner than that pixel; dash patterns are in pixels of the recording's reference
// device and apply to thin pens only (wider pens are solid); texts are black on an opaque white
// cell. The painter's render hints are left as the caller set them; its state is restored.
void playRecording(QPainter& painter, const Recording& recording, const QRectF& target, double devicePixel = 1.0);

// Plays the recording as PlayEnhMetaFile does: its frame (hundredths of a millimetre, through the
// reference device) lands on target, and what lies outside the frame falls outside target.
// Printing and bitmap conversion rely on this to keep one twip of the drawing one twip wide.
void playRecordingInFrame(QPainter& painter, const Recording& recording, const QRectF& target,
                          double devicePixel = 1.0);

// The rectangle to give playRecording so that the frame lands on target.
QRectF windowTargetForFrame(const Recording& recording, const QRectF& target);

}  // namespace kelvaro
