// The main window's recovery copy: while there are unsaved changes the whole graph is written as
// a graph file every little while, so that a crash or a kill loses little; a save or a clean
// exit removes it, and the next start offers the copy an ended run left behind.
#include "app/main_window.h"

#include <QComboBox>
#include <QTimer>
#include <unistd.h>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/main_window_support.h"
#include "app/property_sheet.h"
#include "config/graph_file.h"
#include "config/recovery_files.h"

namespace kelvaro {

using namespace window;

void MainWindow::startRecoveryTimer(int intervalMs) {
    recoveryPath_ = kelvaro::recoveryFilePath(recoveryFolder_, static_cast<long>(::getpid()));
    auto* timer = new QTimer(this);
    timer->setObjectName("tmrRecovery");
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &MainWindow::updateRecoveryFile);
    timer->start();
}

void MainWindow::updateRecoveryFile() {
    if (!hasUnsavedChanges()) {
        removeRecoveryFile();
        return;
    }
    // A copy that cannot be written is no reason to trouble the user in the middle of work; the
    // next tick tries again.
    if (!makeRecoveryFolder(recoveryFolder_)) return;
    if (!workspace_.document.state.listEdited) {
        recoveryWritten_ = saveGraphFile(recoveryPath_, workspace_).ok || recoveryWritten_;
        return;
    }
    // Entries in the data list not yet drawn are work too: the copy holds them read back, as the
    // next draw would read them.
    Workspace copy = workspace_;
    DataList list = dataList_->listModel()->list();
    takeListReadBack(copy, list);
    recoveryWritten_ = saveGraphFile(recoveryPath_, copy).ok || recoveryWritten_;
}

void MainWindow::removeRecoveryFile() {
    if (!recoveryWritten_) return;
    ::unlink(recoveryPath_.c_str());
    recoveryWritten_ = false;
}

bool MainWindow::offerRecovery() {
    const std::optional<std::string> left = orphanedRecoveryFile(recoveryFolder_, static_cast<long>(::getpid()));
    // This run's own copy is no copy left behind.
    if (!left || (recoveryWritten_ && *left == recoveryPath_)) return false;
    const UserMessage question{"データの復元",
                               "前回、保存されずに終了したグラフがあります。\n復元しますか？\n"
                               "（「いいえ」を選ぶと、このデータは削除されます。）",
                               MessageIcon::Question};
    const DialogAnswer answer = dialogs_->askYesNoCancel(this, question);
    // Escape or the box's close button is no "いいえ": the copy waits for the next start.
    if (answer == DialogAnswer::Cancel) return false;
    const bool take = answer == DialogAnswer::Yes;
    GraphFileRead read;
    if (take) read = openGraphFile(*left, workspace_.graph, offsetsForOpening());
    if (take && !read.ok) {
        // The copy stays where it is, so that nothing more is lost than the program could read.
        dialogs_->showMessage(this, read.message);
        return false;
    }
    ::unlink(left->c_str());
    if (!take) return false;
    if (read.addedPaper) sheet_->listEditor(SheetEditor::PaperList)->addItem(qs(read.addedPaper->name));
    adoptWorkspace(std::move(read.workspace));
    resetHistory();
    // Unsaved work with no file of its own yet: the overwrite save asks for a name, and the save
    // dialog starts on the graph file, which keeps all of it.
    documentKind_ = DocumentKind::Graph;
    graphFileName_.clear();
    savedGraph_.clear();
    workspace_.document.state.fileName.clear();
    workspace_.document.state.modified = true;
    updateRecoveryFile();
    return true;
}

}  // namespace kelvaro
