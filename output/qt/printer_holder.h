// The printer that printing and the calibration wizard use: the one chosen in the printer setup
// dialog while the program runs, or the system's default until then.
#pragma once

#include <QString>

#include <memory>

class QPrinter;

namespace kelvaro {

// Owns one QPrinter, made on first use for the default printer (or the named queue). What the
// setup dialog changes on it stays for the next print.
class PrinterHolder {
public:
    PrinterHolder();
    ~PrinterHolder();
    PrinterHolder(const PrinterHolder&) = delete;
    PrinterHolder& operator=(const PrinterHolder&) = delete;

    // The printer, made on first use.
    QPrinter& printer();

    // Sends the following prints to the named queue (an empty name: the system's default).
    void choosePrinter(const QString& name);

    // True when the system knows at least one printer.
    static bool anyPrinterInstalled();

private:
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace kelvaro
