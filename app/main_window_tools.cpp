// The main window's toolbar wiring, the two wizards, the About box and the manual.
#include "app/main_window.h"

#include <QAction>
#include <QToolButton>

#include "app/about_box.h"
#include "app/formula_dialog.h"
#include "app/help_window.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/paper_wizard.h"
#include "app/printer_wizard.h"
#include "app/property_sheet.h"
#include "app/status_clock.h"
#include "app/tool_bar.h"
#include "config/formula_history.h"
#include "config/printer_offsets.h"

namespace kelvaro {

using namespace window;

namespace {

// Shows a window that may be open already, in front.
void bringUp(QWidget* window) {
    // show() alone leaves an already open window behind the others; raise() and activateWindow()
    // put it on top and give it the focus.
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// The clock's mode as a plain int, for code that keeps it as a number.
int MainWindow::clockMode() const { return static_cast<int>(clock_->mode()); }

void MainWindow::connectToolBar() {
    // Each pair is a toolbar button's number and the action it runs; the property button has a
    // named number of its own.
    const std::pair<int, QAction*> commands[] = {
        {9, files_->newDocument},
        {0, files_->open},
        {1, files_->add},
        {2, files_->saveAs},
        {7, output_->copyImage},
        {3, edits_->clipboardData},
        {4, output_->print},
        {5, output_->printerSetup},
        {6, views_->draw},
        {10, views_->dataVisible},
        {ToolBar::kPropertyButton, views_->propertyShow},
    };
    for (const auto& [button, action] : commands) toolBar_->setCommand(button, action);
    // Once the document commands are shown, the add, save-as, clipboard-data, copy-image and print
    // buttons (1, 2, 3, 7 and 4 in the table above) appear as well.
    connect(this, &MainWindow::documentCommandsShown, toolBar_, [this] {
        for (int button : {1, 2, 3, 7, 4}) toolBar_->setButtonVisible(button, true);
    });
}

void MainWindow::showFormulaConverter() {
    const FormulaHistory history = readFormulaHistory(settingsFile_);
    FormulaDialog dialog(history, documentXRange(workspace_.document), this);
    // A cancelled dialog or a run with a problem ends here, before the history is written.
    if (dialogs_->runDialog(dialog) != QDialog::Accepted || dialog.run().problem) return;
    // The history is written before the save prompt, so the texts are kept even if the user then
    // cancels that prompt.
    writeFormulaHistory(settingsFile_, FormulaHistory{rememberTexts(history.formulas, dialog.run().table.formulas),
                                                      rememberTexts(history.constants, dialog.input().constantLines)});
    // Only a new document replaces the current one, so only then must unsaved work be saved or
    // given up first.
    if (dialog.target() == FormulaTarget::NewDocument && !askSave()) return;
    putFormulaData(dialog.run().table, dialog.target());
}

void MainWindow::putFormulaData(const FormulaTable& table, FormulaTarget target) {
    runStep(kStepFormulaData, [&] {
        const ReadResult result = putFormulaTable(workspace_.document, table, target);
        takeReadResult(result);
        // Nothing was read: the title and the view stay as they are.
        if (!result.tableRead) return;
        if (target == FormulaTarget::NewDocument) setWindowTitle(qs(windowCaption(std::string(kNoTitleName))));
        showGraphView();
    });
}

void MainWindow::showPaperWizard() {
    // Made once with this window as parent; later calls show the same wizard with its state as it
    // was left.
    if (!paperWizard_) {
        paperWizard_ = new PaperWizard(*dialogs_, cataloguePath_, this);
        // A paper the wizard adds goes into the graph and into the sheet's paper list, so it can
        // be chosen at once.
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
        // The wizard asks for the printer when it needs it, so it always gets the holder's current
        // one.
        printerWizard_->printer = [this] { return &printerHolder_.printer(); };
    }
    bringUp(printerWizard_);
}

void MainWindow::showAbout() {
    if (!aboutBox_) aboutBox_ = new AboutBox(this);
    bringUp(aboutBox_);
}

void MainWindow::showHelp() {
    // If no help index is found, helpWindow_ stays null, so the next call searches again.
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
