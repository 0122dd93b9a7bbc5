// The printer calibration wizard `Form5`: it prints two test sheets, the user measures how far
// the arrow tips lie from the paper's edges and types the four values, and Finish stores them in
// the settings file. Modeless; it closes itself after Finish or a confirmed Cancel.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/wizard_frame.h"
#include "config/printer_calibration.h"

class QLineEdit;

namespace kelvaro {

class DialogService;

class PrinterWizard : public WizardFrame {
    Q_OBJECT
public:
    PrinterWizard(DialogService& dialogs, SettingsFile settings, QWidget* parent = nullptr);

    // The queue chosen with the printer setup command; empty or none: the system's default.
    // Where no printer is installed, the wizard says that calibration needs one.
    std::function<std::string()> queue;
    // Called after Finish wrote the offsets, with the queue they are for (empty: the default
    // ones), so that those of the current orientation come into force.
    std::function<void(const std::string&)> offsetsSaved;
    // The queue the last test print went to; Finish stores the offsets for it.
    const std::string& printedQueue() const { return printedQueue_; }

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
    std::string printedQueue_;
};

}  // namespace kelvaro
