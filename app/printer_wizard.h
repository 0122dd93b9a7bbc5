// The printer calibration wizard `Form5`: it prints two test sheets, the user measures how far
// the arrow tips lie from the paper's edges and types the four values, and Finish stores them in
// the settings file. Modeless; it closes itself after Finish or a confirmed Cancel.
#pragma once

#include <array>
#include <functional>

#include "app/wizard_frame.h"
#include "config/printer_calibration.h"

class QLineEdit;
class QPrinter;

namespace kelvaro {

class DialogService;

class PrinterWizard : public WizardFrame {
    Q_OBJECT
public:
    PrinterWizard(DialogService& dialogs, SettingsFile settings, QWidget* parent = nullptr);

    // The printer chosen with the printer setup command; none: the system's default printer.
    // Where no printer is installed, the sheets go into a PDF file.
    std::function<QPrinter*()> printer;
    // Called after Finish wrote the offsets, so that those of the current orientation are loaded.
    std::function<void()> offsetsSaved;

    MarginTexts marginTexts() const;
    void testPrint();

protected:
    QString captionFor(int page) const override;
    void goNext() override;

private:
    void buildPages();
    bool checkMargins();

    SettingsFile settings_;
    std::array<QLineEdit*, 4> margins_{};
};

}  // namespace kelvaro
