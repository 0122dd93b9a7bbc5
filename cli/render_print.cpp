// kelvaro-render's print.
#include "cli/render_print.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <ostream>

#include "cli/render_cli.h"
#include "config/printer_offsets.h"
#include "config/settings_file.h"
#include "output/qt/graph_printing.h"
#include "render/qt/qt_text_measurer.h"
#include "settings/workspace.h"

namespace kelvaro {

int printFromCommandLine(Workspace& workspace, const std::string& printerName, const std::string& settingsPath,
                         std::ostream& err) {
    const QString name = printerName.empty() ? QPrinterInfo::defaultPrinterName() : QString::fromStdString(printerName);
    if (name.isEmpty()) {
        err << "kelvaro-render: no printer is installed and none is the default\n";
        return kRenderBadArguments;
    }
    if (!QPrinterInfo::availablePrinterNames().contains(name)) {
        err << "kelvaro-render: there is no printer '" << name.toStdString() << "'\n";
        return kRenderBadArguments;
    }

    // As the window has them: offsets read at start and on each orientation change, the frame
    // from the margins typed into the sheet.
    loadPrinterOffsets(SettingsFile(settingsPath), workspace.graph);
    applyFrameFromSheet(workspace.graph);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(QStringLiteral("Kelvaro"));
    QtTextMeasurer measurer;
    const PrintResult result = printGraph(workspace.document, workspace.graph, workspace.canvas, measurer, printer);
    for (const UserMessage& m : result.messages) err << m.title << ": " << m.text << "\n";
    switch (result.outcome) {
    case PrintOutcome::Printed: return kRenderSuccess;
    case PrintOutcome::NoPicture: return kRenderRangeError;
    case PrintOutcome::PaperRefused:
    case PrintOutcome::CannotStart: break;
    }
    err << "kelvaro-render: cannot print on '" << name.toStdString() << "'\n";
    return kRenderBadArguments;
}

}  // namespace kelvaro
