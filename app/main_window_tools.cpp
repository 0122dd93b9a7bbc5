// The main window's toolbar wiring, the two wizards, the About box and the manual.
#include "app/main_window.h"

#include <QAction>
#include <QToolButton>

#include "app/about_box.h"
#include "app/help_window.h"
#include "app/main_window_support.h"
#include "app/paper_wizard.h"
#include "app/printer_wizard.h"
#include "app/property_sheet.h"
#include "app/status_clock.h"
#include "app/tool_bar.h"
#include "config/printer_offsets.h"

namespace kelvaro {

using namespace window;

namespace {

// Shows a window that may be open already, in front.
void bringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

int MainWindow::clockMode() const { return static_cast<int>(clock_->mode()); }

void MainWindow::connectToolBar() {
    const std::pair<int, QAction*> commands[] = {
        {9, findChild<QAction*>("mnuNew")},  {0, findChild<QAction*>("mnuOpen")}, {1, mnuAdd_},
        {2, mnuSaveAs_},                     {7, mnuMetaPaste_},                  {3, mnuClipPaste_},
        {4, mnuPrint_},                      {5, mnuPrinterset_},                 {6, mnuDraw_},
        {10, mnuDataVisible_},               {ToolBar::kPropertyButton, mnuPropertyShow_},
    };
    for (const auto& [button, action] : commands) toolBar_->setCommand(button, action);
    connect(this, &MainWindow::documentCommandsShown, toolBar_, [this] {
        for (int button : {1, 2, 3, 7, 4}) toolBar_->setButtonVisible(button, true);
    });
}

void MainWindow::showPaperWizard() {
    if (!paperWizard_) {
        paperWizard_ = new PaperWizard(*dialogs_, cataloguePath_, this);
        paperWizard_->paperAdded = [this](const PaperRecord& paper) {
            workspace_.graph.papers.push_back(paper);
            sheet_->listEditor(SheetEditor::PaperList)->addItem(qs(paper.name));
        };
    }
    bringUp(paperWizard_);
}

void MainWindow::showPrinterWizard() {
    if (!printerWizard_) {
        printerWizard_ = new PrinterWizard(*dialogs_, settingsFile_, this);
        printerWizard_->offsetsSaved = [this] { loadPrinterOffsets(settingsFile_, workspace_.graph); };
        printerWizard_->printer = [this] { return &printerHolder_.printer(); };
    }
    bringUp(printerWizard_);
}

void MainWindow::showAbout() {
    if (!aboutBox_) aboutBox_ = new AboutBox(this);
    bringUp(aboutBox_);
}

void MainWindow::showHelp() {
    if (!helpWindow_) {
        const QString index = findHelpIndex(programFolder_);
        if (index.isEmpty()) {
            dialogs_->showMessage(this, UserMessage{"ﾍﾙﾌﾟの表示",
                                                    "ヘルプファイルが見つかりません。\n" +
                                                        utf8(helpIndexCandidates(programFolder_).join('\n')),
                                                    MessageIcon::Warning});
            return;
        }
        helpWindow_ = new HelpWindow(index, this);
    }
    helpWindow_->showContents();
    bringUp(helpWindow_);
}

}  // namespace kelvaro
