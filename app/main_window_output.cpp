// The main window's output commands: print, printer setup, copy image, save image.
#include "app/main_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/main_window_support.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "document/atomic_file.h"
#include "document/number_text.h"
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
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
constexpr const char* kSaveImageTitle = "画像をﾌｧｲﾙに保存";
constexpr const char* kPrintTitle = "印刷";

UserMessage replaceQuestion(const char* title, const QString& path) {
    return {title, utf8(QFileInfo(path).fileName()) + " は既に存在します。\n上書きしますか？", MessageIcon::Warning};
}

UserMessage notWrittenMessage(const char* title, const QString& path) {
    return {title, "ファイルを保存できませんでした。\n" + utf8(QFileInfo(path).absoluteFilePath()), MessageIcon::Warning};
}

}  // namespace

void MainWindow::printPage() {
    sheet_->hideLists();
    styleTable_->hideLists();
    QPrinter& printer = printerHolder_.printer();
    // Without a printer the page goes into a PDF file, written whole or not at all.
    QString pdfPath;
    QTemporaryDir scratch;
    if (!PrinterHolder::anyPrinterInstalled()) {
        QString proposed;
        for (;;) {
            const QString chosen = dialogs_->saveFileName(this, proposed, kPdfFilter);
            if (chosen.isEmpty()) return;
            pdfPath = chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + ".pdf";
            if (!QFileInfo::exists(pdfPath) || dialogs_->askYesNo(this, replaceQuestion(kPrintTitle, pdfPath)) == DialogAnswer::Yes)
                break;
            proposed = chosen;
        }
        if (!scratch.isValid()) {
            dialogs_->showMessage(this, notWrittenMessage(kPrintTitle, pdfPath));
            return;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch.filePath(QStringLiteral("page.pdf")));
    }
    PrintResult result;
    {
        WaitCursor wait;
        printer.setDocName(QStringLiteral("Kelvaro"));
        result = printGraph(workspace_.document, workspace_.graph, workspace_.canvas, *measurer_, printer);
    }
    showMessages(result.messages);
    if (pdfPath.isEmpty() || result.outcome != PrintOutcome::Printed) return;
    QFile page(printer.outputFileName());
    const bool written = page.open(QIODevice::ReadOnly) &&
                         writeWholeFile(utf8(pdfPath), std::string_view(page.readAll().toStdString())).ok;
    if (!written) dialogs_->showMessage(this, notWrittenMessage(kPrintTitle, pdfPath));
}

void MainWindow::setUpPrinter() {
    sheet_->hideLists();
    styleTable_->hideLists();
    dialogs_->setupPrinter(this, printerHolder_.printer());
}

std::optional<Picture> MainWindow::copyImageToClipboard() {
    sheet_->hideLists();
    styleTable_->hideLists();
    std::optional<Picture> picture;
    {
        WaitCursor wait;
        ExportPictureResult exported = renderExportPicture(workspace_.document, workspace_.graph, *measurer_,
                                                           numericPrefix(utf8(zoomList_->currentText())));
        picture = exported.render.picture;
        putPictureOnClipboard(*QGuiApplication::clipboard(), picture, *measurer_);
        showMessages(exported.render.messages);
    }
    drawGraph();
    return picture;
}

void MainWindow::copyImage() { copyImageToClipboard(); }

void MainWindow::saveImage() {
    int filterIndex = 0;
    QString proposed;
    ImageFileChoice choice;
    for (;;) {
        const QString chosen = dialogs_->saveFileNameWithFilter(this, proposed, kImageFilters, filterIndex);
        if (chosen.isEmpty()) return;
        choice = chooseImageFileFormat(utf8(chosen), filterIndex + 1);
        if (choice.format == ImageFileFormat::None) return;
        const QString finalName = qs(choice.fileName);
        if (!QFileInfo::exists(finalName) ||
            dialogs_->askYesNo(this, replaceQuestion(kSaveImageTitle, finalName)) == DialogAnswer::Yes)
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
    if (!written.written) dialogs_->showMessage(this, notWrittenMessage(kSaveImageTitle, qs(choice.fileName)));
}

}  // namespace kelvaro
