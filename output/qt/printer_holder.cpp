// The printer holder.
#include "output/qt/printer_holder.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kelvaro {

PrinterHolder::PrinterHolder() = default;
PrinterHolder::~PrinterHolder() = default;

QPrinter& PrinterHolder::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PrinterHolder::choosePrinter(const QString& name) {
    QPrinter& p = printer();
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name);
}

bool PrinterHolder::anyPrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

}  // namespace kelvaro
