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
#include "app/style_grid.h"
#include "output/export_picture.h"
#include "output/picture_conversion.h"
#include "output/qt/clipboard_picture.h"
#include "output/qt/graph_printing.h"
#include "output/qt/picture_files.h"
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

void MainWindow::printPage() {
    sheet_->hideLists();
    styleTable_->hideLists();
    if (!PrinterHolder::anyPrinterInstalled()) {
        printPageToPdf();
        return;
    }
    QPrinter& printer = printerHolder_.printer();
    PrintResult result;
    {
        WaitCursor wait;
        printer.setDocName(QStringLiteral("Kelvaro"));
        result = printGraph(workspace_.document, workspace_.graph, workspace_.canvas, *measurer_, printer);
    }
    showMessages(result.messages);
}

void MainWindow::printPageToPdf() {
    PdfPrintFile file;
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

void MainWindow::setUpPrinter() {
    sheet_->hideLists();
    styleTable_->hideLists();
    dialogs_->setupPrinter(this, printerHolder_.printer());
}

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
    for (;;) {
        const QString chosen = dialogs_->saveFileNameWithFilter(this, proposed, kImageFilters, filterIndex);
        if (chosen.isEmpty()) return;
        choice = chooseImageFileFormat(utf8(chosen), filterIndex + 1);
        if (choice.format == OutputKind::None) return;
        const QString finalName = qs(choice.fileName);
        if (!QFileInfo::exists(finalName) ||
            dialogs_->askYesNo(this, replaceFileQuestion(kSaveImageTitle, finalName)) == DialogAnswer::Yes)
            break;
        proposed = chosen;
    }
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
