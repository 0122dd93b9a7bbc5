// The printer that printing and the calibration wizard use: the one chosen in the printer setup
// dialog while the program runs, or the system's default until then.
#pragma once

#include <QString>

#include <memory>
#include <string>

class QPrinter;

namespace kelvaro {

// Owns one QPrinter for the setup dialog, made on first use for the default printer (or the
// named queue), and what the dialog chose: the queue, or a PDF file to print into. Printing
// reads the choice; it never needs the QPrinter itself, whose making asks the print system.
class PrinterHolder {
public:
    PrinterHolder();
    ~PrinterHolder();
    PrinterHolder(const PrinterHolder&) = delete;
    PrinterHolder& operator=(const PrinterHolder&) = delete;

    // The printer, made on first use.
    QPrinter& printer();
    // The printer when it was made (the setup dialog's options), else none.
    const QPrinter* madePrinter() const { return printer_.get(); }

    // Sends the following prints to the named queue (an empty name: the system's default).
    void choosePrinter(const QString& name);
    // Takes what the setup dialog chose on the printer: its queue or its output file.
    void takeSetup();

    // The queue prints go to; empty: the system's default.
    const std::string& queue() const { return queue_; }
    // The PDF file the setup dialog chose to print into; empty: a queue.
    const QString& outputFile() const { return outputFile_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::string queue_;
    QString outputFile_;
};

}  // namespace kelvaro
