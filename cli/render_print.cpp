// kelvaro-render's print.
#include "cli/render_print.h"

#include <QMarginsF>

#include <ostream>

#include "cli/render_cli.h"
#include "config/printer_offsets.h"
#include "config/settings_file.h"
#include "output/print_geometry.h"
#include "output/qt/graph_printing.h"
#include "output/qt/queue_printing.h"
#include "render/qt/qt_text_measurer.h"
#include "settings/workspace.h"

namespace kelvaro {
namespace {

// Builds the fault's user message under the "印刷" title, then adds a line of its own: the NoPrinter
// line names no queue because none was found, any other fault names the queue. Every refusal exits
// with kRenderBadArguments.
int refuse(const std::string& queue, QueueFault fault, const std::string& detail, std::ostream& err) {
    const UserMessage message = queueFaultMessage("印刷", queue, fault, detail);
    err << message.title << ": " << message.text << "\n";
    if (fault == QueueFault::NoPrinter) err << "kelvaro-render: no printer is installed and none is the default\n";
    else err << "kelvaro-render: cannot print on '" << queue << "'\n";
    return kRenderBadArguments;
}

}  // namespace

int printFromCommandLine(Workspace& workspace, const std::string& printerName, const std::string& settingsPath,
                         std::ostream& err) {
    // The scheduler is asked through one connection that gives up after the time limit.
    CupsConnection cups;
    // The paper comes from the graph and the canvas size in twips.
    const PrintPaper paper = printPaper(workspace.graph, workspace.canvas.widthTwips, workspace.canvas.heightTwips);
    const QPageSize size = printPageSize(paper);
    // An invalid page size makes the queue choice use A4 instead. The job options at the end still
    // get the original size.
    const QueueChoice choice = chooseQueue(cups, printerName, size.isValid() ? size : QPageSize(QPageSize::A4));
    // A failed choice returns before the workspace is changed.
    if (choice.fault != QueueFault::None) return refuse(choice.queue, choice.fault, choice.detail, err);

    // The queue's own offsets (the default ones where it has none), the frame from the margins
    // typed into the sheet, as the window places it.
    const QueueOffsets offsets =
        loadQueueOffsets(SettingsFile(settingsPath), choice.queue, workspace.graph.orientation);
    // The offsets go into the graph before the frame is placed and the graph printed, so both see
    // them. The workspace keeps them after the call.
    workspace.graph.printerOffsetTopMm = offsets.topMm;
    workspace.graph.printerOffsetLeftMm = offsets.leftMm;
    applyFrameFromSheet(workspace.graph);
    err << "kelvaro-render: printing on '" << choice.queue << "' with offsets top " << offsets.topMm << " mm, left "
        << offsets.leftMm << " mm" << (offsets.calibrated ? "" : " (未校正)") << "\n";

    QtTextMeasurer measurer;
    std::string pdf;
    // Dereferenced only after the choice succeeded. Passed below in QMarginsF's order: left, top,
    // right, bottom.
    const PrintableMarginsMm& m = *choice.margins;
    const PrintResult result = printGraphForQueue(workspace.document, workspace.graph, workspace.canvas, measurer,
                                                  QMarginsF(m.left, m.top, m.right, m.bottom), pdf);
    // The print pass's messages are written whatever its outcome.
    for (const UserMessage& message : result.messages) err << message.title << ": " << message.text << "\n";
    // NoPicture maps to the range error exit code. A refused paper or a job that cannot start maps
    // to bad arguments. Only Printed goes on to send the job.
    switch (result.outcome) {
    case PrintOutcome::Printed: break;
    case PrintOutcome::NoPicture: return kRenderRangeError;
    case PrintOutcome::PaperRefused:
    case PrintOutcome::CannotStart:
        err << "kelvaro-render: cannot print on '" << choice.queue << "'\n";
        return kRenderBadArguments;
    }
    // The job is the `pdf` text that the print pass filled. It is sent on the same connection used
    // to choose the queue, with the landscape flag taken from the paper.
    const QueueFault sent = sendToQueue(cups, choice.queue, pdf,
                                        jobOptions(size, paper.orientation == PaperOrientation::Landscape, nullptr));
    // A send failure is reported with the connection's own detail text.
    if (sent != QueueFault::None) return refuse(choice.queue, sent, cups.detail(), err);
    return kRenderSuccess;
}

}  // namespace kelvaro
