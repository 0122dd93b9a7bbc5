// The main window's output commands: print, printer setup, copy image, save image.
#include "app/main_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

#include "app/main_window_support.h"
#include "app/pdf_print_file.h"
#include "app/property_sheet.h"
#include "app/frame_editor.h"
#include "app/style_grid.h"
#include "config/printer_offsets.h"
#include "document/atomic_file.h"
#include "output/export_picture.h"
#include "output/print_geometry.h"
#include "output/picture_conversion.h"
#include "output/qt/clipboard_picture.h"
#include "output/qt/graph_printing.h"
#include "output/qt/picture_files.h"
#include "output/qt/queue_printing.h"
#include "render/text_measurer.h"

namespace kelvaro {

using namespace window;

namespace {

// The save dialog's filters: the three picture formats, then the three most Linux programs open.
const QString kImageFilters = QStringLiteral(
    "EMF(拡張ﾒﾀﾌｧｲﾙ) (*.emf);;WMF(ﾒﾀﾌｧｲﾙ) (*.wmf);;BMP(ﾋﾞｯﾄﾏｯﾌﾟ) (*.bmp);;PNG (*.png);;SVG (*.svg);;PDF (*.pdf)");
constexpr const char* kSaveImageTitle = "画像をﾌｧｲﾙに保存";
constexpr const char* kPrintTitle = "印刷";

}  // namespace

// Prints in stages. If an output file is set, the page goes to that file as a PDF. Otherwise a
// CUPS queue is chosen inside a cancellable wait. That queue's offsets are applied, the graph is
// rendered to PDF within the queue's printable margins, and the PDF is sent to the queue in a
// second cancellable wait.
void MainWindow::printPage() {
    sheet_->hideLists();
    styleTable_->hideLists();
    if (!printerHolder_.outputFile().isEmpty()) {
        printPageToFile(printerHolder_.outputFile());
        return;
    }
    const PrintPaper paper = printPaper(workspace_.graph, workspace_.canvas.widthTwips, workspace_.canvas.heightTwips);
    const QPageSize size = printPageSize(paper);
    // The same flag serves both waits and the CUPS connection, so a cancel in either stage reaches
    // the connection.
    std::atomic<bool> cancel{false};
    CupsConnection cups(kSchedulerTimeLimit, &cancel);
    QueueChoice choice;
    const std::string wanted = printerHolder_.queue();
    dialogs_->runWork(this, QStringLiteral("ﾌﾟﾘﾝﾀを確認しています..."), cancel,
                      [&] { choice = chooseQueue(cups, wanted, size.isValid() ? size : QPageSize(QPageSize::A4)); });
    // When no printer exists, a real-size PDF is offered instead of an error message.
    if (choice.fault == QueueFault::NoPrinter) {
        offerPdfWithoutPrinter();
        return;
    }
    if (choice.fault != QueueFault::None) {
        dialogs_->showMessage(this, queueFaultMessage(kPrintTitle, choice.queue, choice.fault, choice.detail));
        return;
    }
    // Stored so that later offset lookups have a queue to use when the printer holder names none.
    printedQueue_ = choice.queue;
    // Applied before rendering, so the printed frame already follows this queue's offsets.
    const QueueOffsets offsets = useQueueOffsets(choice.queue);

    PrintResult result;
    std::string pdf;
    {
        WaitCursor wait;
        const PrintableMarginsMm& m = *choice.margins;
        result = printGraphForQueue(workspace_.document, workspace_.graph, workspace_.canvas, *measurer_,
                                    QMarginsF(m.left, m.top, m.right, m.bottom), pdf);
    }
    showMessages(result.messages);
    if (result.outcome != PrintOutcome::Printed) return;
    const JobOptions options =
        jobOptions(size, paper.orientation == PaperOrientation::Landscape, printerHolder_.madePrinter());
    QueueFault sent = QueueFault::None;
    dialogs_->runWork(this, qs(queueOffsetsText(choice.queue, offsets) + "\n印刷しています..."), cancel,
                      [&] { sent = sendToQueue(cups, choice.queue, pdf, options); });
    // The detail for a failed send comes from the connection, not from the queue choice.
    if (sent != QueueFault::None)
        dialogs_->showMessage(this, queueFaultMessage(kPrintTitle, choice.queue, sent, cups.detail()));
}

// Loads the queue's offsets for the graph's current orientation. The frame is re-laid and the
// graph redrawn only when usePrinterOffsets reports a change.
QueueOffsets MainWindow::useQueueOffsets(const std::string& queue) {
    const QueueOffsets offsets = loadQueueOffsets(settingsFile_, queue, workspace_.graph.orientation);
    // The typed margins stay; the frame follows them with the offsets now in force.
    if (usePrinterOffsets(workspace_.graph, offsets.topMm, offsets.leftMm)) {
        frameEditor_->layOnFrame();
        drawGraph();
    }
    return offsets;
}

QueueOffsets MainWindow::useOffsetsOfChosenPrinter() {
    // If the holder names no queue, the last queue printed to is used.
    return useQueueOffsets(printerHolder_.queue().empty() ? printedQueue_ : printerHolder_.queue());
}

// Returns stored offsets for both orientations, indexed by the orientation value. The entry for
// the graph's current orientation is then replaced by the offsets the graph holds, so the values
// now in force win over the stored ones.
PrinterOffsetsByOrientation MainWindow::offsetsForOpening() const {
    const std::string& queue = printerHolder_.queue().empty() ? printedQueue_ : printerHolder_.queue();
    PrinterOffsetsByOrientation offsets{loadQueueOffsets(settingsFile_, queue, PaperOrientation::Portrait),
                                        loadQueueOffsets(settingsFile_, queue, PaperOrientation::Landscape)};
    QueueOffsets& inForce = offsets[static_cast<std::size_t>(workspace_.graph.orientation)];
    inForce.topMm = workspace_.graph.printerOffsetTopMm;
    inForce.leftMm = workspace_.graph.printerOffsetLeftMm;
    return offsets;
}

void MainWindow::offerPdfWithoutPrinter() {
    const UserMessage question{kPrintTitle,
                               "ﾌﾟﾘﾝﾀが見つかりません。\n実寸のPDFﾌｧｲﾙに保存しますか？\n"
                               "(印刷するときは倍率100%で印刷してください。)",
                               MessageIcon::Question};
    // Any answer other than Yes ends the print command with nothing written.
    if (dialogs_->askYesNo(this, question) == DialogAnswer::Yes) printPageToPdf();
}

void MainWindow::printPageToPdf() {
    PdfPrintFile file;
    // If no file is chosen, the command ends quietly. The file is kept only when rendering reports
    // Printed.
    if (!file.choose(*dialogs_, this, kPrintTitle)) return;
    PrintResult result;
    std::string pdf;
    {
        WaitCursor wait;
        result = printGraphToPdf(workspace_.document, workspace_.graph, workspace_.canvas, *measurer_, pdf);
    }
    showMessages(result.messages);
    if (result.outcome == PrintOutcome::Printed) file.keep(*dialogs_, this, kPrintTitle, pdf);
}

// Writes the PDF straight to the given path without asking. A failed write shows a message that
// names the path.
void MainWindow::printPageToFile(const QString& path) {
    PrintResult result;
    std::string pdf;
    {
        WaitCursor wait;
        result = printGraphToPdf(workspace_.document, workspace_.graph, workspace_.canvas, *measurer_, pdf);
    }
    showMessages(result.messages);
    if (result.outcome != PrintOutcome::Printed) return;
    if (!writeWholeFile(utf8(path), pdf).ok) dialogs_->showMessage(this, fileNotWrittenMessage(kPrintTitle, path));
}

void MainWindow::setUpPrinter() {
    sheet_->hideLists();
    styleTable_->hideLists();
    // A cancelled setup dialog leaves the holder and the offsets untouched.
    if (!dialogs_->setupPrinter(this, printerHolder_.printer())) return;
    printerHolder_.takeSetup();
    // Offsets are applied only when printing goes to a queue, not when it goes to an output file.
    if (printerHolder_.outputFile().isEmpty()) useOffsetsOfChosenPrinter();
}

// Renders the export picture, puts it on the clipboard and returns it, so saveImage writes the
// same picture. The optional copy receives what the clipboard took. The graph is redrawn in every
// case.
std::optional<Picture> MainWindow::copyImageToClipboard(ClipboardCopy* copy) {
    sheet_->hideLists();
    styleTable_->hideLists();
    std::optional<Picture> picture;
    {
        WaitCursor wait;
        ExportPictureResult exported = renderExportPicture(workspace_.document, workspace_.graph, *measurer_);
        picture = exported.render.picture;
        const ClipboardCopy made = putPictureOnClipboard(*QGuiApplication::clipboard(), picture);
        if (copy) *copy = made;
        showMessages(exported.render.messages);
    }
    drawGraph();
    return picture;
}

void MainWindow::copyImage() {
    ClipboardCopy copy;
    copyImageToClipboard(&copy);
    // The other formats are on the clipboard; the user must know that the bitmap is not.
    if (copy.bitmapLeftOut) dialogs_->showMessage(this, bitmapLeftOutMessage(copy));
}

void MainWindow::saveImage() {
    int filterIndex = 0;
    QString proposed;
    ImageFileChoice choice;
    // Repeats until a name is accepted. An empty name or no recognised format ends the command.
    // Declining to replace an existing file reopens the dialog with the chosen name proposed.
    for (;;) {
        const QString chosen = dialogs_->saveFileNameWithFilter(this, proposed, kImageFilters, filterIndex);
        if (chosen.isEmpty()) return;
        // The dialog's filter index counts from 0, but it is passed counting from 1. So EMF is 1
        // and PDF is 6.
        choice = chooseImageFileFormat(utf8(chosen), filterIndex + 1);
        if (choice.format == OutputKind::None) return;
        const QString finalName = qs(choice.fileName);
        // The existence check uses the name returned by chooseImageFileFormat, which is the name
        // later written.
        if (!QFileInfo::exists(finalName) ||
            dialogs_->askYesNo(this, replaceFileQuestion(kSaveImageTitle, finalName)) == DialogAnswer::Yes)
            break;
        proposed = chosen;
    }
    // Saving an image also puts it on the clipboard, because it renders through the same path.
    const std::optional<Picture> picture = copyImageToClipboard();
    if (!picture) return;  // the range error was shown; no file
    ImageFileResult written;
    {
        WaitCursor wait;
        written = writeImageFile(*picture, choice.format, choice.fileName, *measurer_);
    }
    if (!written.written) dialogs_->showMessage(this, fileNotWrittenMessage(kSaveImageTitle, qs(choice.fileName)));
}

}  // namespace kelvaro
