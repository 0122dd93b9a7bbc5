// The print command: the pass against the printer at zoom 1 without the ruling, played at 100 %
// from the top-left corner of the printer's printable area, so that millimetres entered in the
// sheet land at that distance from the paper's edges.
#pragma once

#include <cstdint>
#include <string>

#include "document/data_table.h"
#include "document/user_message.h"
#include "output/print_geometry.h"
#include "settings/graph_settings.h"

class QMarginsF;
class QPageSize;
class QPagedPaintDevice;
class QPointF;
class QPrinter;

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

// Options the print job asks of the print system: the page exactly as drawn, never fitted to
// the printable area.
inline constexpr const char* kNoScalingOption = "print-scaling";
inline constexpr const char* kNoScalingValue = "none";

// Asks the print system of a printer (not a PDF file) to print the page exactly as drawn.
void askNoScaling(QPrinter& printer);

// Prints the graph on `printer`: paper size (described upright) and orientation from the sheet,
// then the pass and its playback. A printer printing into a PDF file has no unprintable border:
// its page starts at the printer offsets so that the frame still lands at the margins. The paper
// and orientation stay set on the printer.
PrintResult printGraph(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                       const TextMeasurer& measurer, QPrinter& printer);

// The same into the bytes of a PDF file, where no printer is installed: one page of the paper in
// its orientation, standing for a 1200 dpi printer whose printable area starts at the printer
// offsets (a PDF page has no unprintable border, so the frame lands at the margins). `pdf` is
// empty unless the outcome is Printed. `pass`, when given, receives the pass's whole result.
PrintResult printGraphToPdf(Document& document, GraphSettings& settings, const CanvasSize& canvas,
                            const TextMeasurer& measurer, std::string& pdf, RenderResult* pass = nullptr);

// The paper of the print as a page size: a standard one when the measures are one, else custom.
QPageSize printPageSize(const PrintPaper& paper);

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
