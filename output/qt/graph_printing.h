// The print command: the pass against the printer at zoom 1 without the ruling, played at 100 %
// from the top-left corner of the printer's printable area, so that millimetres entered in the
// sheet land at that distance from the paper's edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/data_table.h"
#include "document/user_message.h"
#include "output/print_geometry.h"
#include "settings/graph_settings.h"

class QMarginsF;
class QPageLayout;
class QPageSize;
class QPagedPaintDevice;
class QPdfWriter;
class QPointF;

namespace kelvaro {

class TextMeasurer;
struct RenderResult;

enum class PrintOutcome {
    Printed,
    NoPicture,     // the pass ended in the range error; its message is in `messages`
    PaperRefused,  // the printer does not take the paper size or the orientation
    CannotStart,   // the print job could not be opened
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Printed;
    MessageList messages;  // the pass's, then the printer's
    // The frame the pass drew, in page twips.
    std::int32_t passFrameLeft = 0, passFrameTop = 0, passFrameRight = 0, passFrameBottom = 0;
};

// The same into the bytes of a PDF file, where no printer is installed: one page of the paper in
// its orientation, standing for a 1200 dpi printer whose printable area starts at the printer
// offsets (a PDF page has no unprintable border, so the frame lands at the margins). `pdf` is
// empty unless the outcome is Printed. `pass`, when given, receives the pass's whole result.
PrintResult printGraphToPdf(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                            const TextMeasurer& measurer, std::string& pdf, RenderResult* pass = nullptr);

// The paper of the print as a page size: a standard one when the measures are one, else custom.
QPageSize printPageSize(const PrintPaper& paper);

// The resolution of the PDFs sent to print queues.
inline constexpr int kQueueDpi = 1200;

// A PDF as a print queue gets it: pages of `layout` at kQueueDpi, painted by `draw` on the
// writer. Empty when `draw` says it could not paint.
std::string queuePdf(const QPageLayout& layout, const std::function<bool(QPdfWriter&)>& draw);

// How far the printable area's exact corner lies from the painter's origin on `device`, in its
// pixels: Qt starts the painter at that corner rounded to whole points.
QPointF printableCornerShift(const QPagedPaintDevice& device);

// The graph as the PDF a print queue gets, at 1200 dpi: the page the paper's size, the printable
// area inside `marginsMm` (as the paper lies upright, kept so on a landscape page as Qt keeps a
// printer's), the frame drawn from the area's exact corner. `pdf` is empty unless the outcome
// is Printed.
PrintResult printGraphForQueue(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                               const TextMeasurer& measurer, const QMarginsF& marginsMm, std::string& pdf);

}  // namespace kelvaro
