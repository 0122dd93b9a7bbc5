// The printer holder.
#include "output/qt/printer_holder.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kelvaro {

PrinterHolder::PrinterHolder() = default;
PrinterHolder::~PrinterHolder() = default;

// Made only when asked for, because making a QPrinter queries the print system; a remembered queue
// name is applied then.
QPrinter& PrinterHolder::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!queue_.empty()) printer_->setPrinterName(QString::fromStdString(queue_));
    }
    return *printer_;
}

// Choosing a queue drops any PDF file choice; an already-made printer goes back to native output,
// with an empty name meaning the system default.
void PrinterHolder::choosePrinter(const QString& name) {
    queue_ = name.toStdString();
    outputFile_.clear();
    if (!printer_) return;
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name);
}

void PrinterHolder::takeSetup() {
    QPrinter& p = printer();
    // A PDF output with a file name wins and leaves the queue as it was; otherwise the printer's
    // name becomes the queue.
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) {
        outputFile_ = p.outputFileName();
        return;
    }
    outputFile_.clear();
    queue_ = p.printerName().toStdString();
}

}  // namespace kelvaro
