// The main window's watch of the data file the document came from: the file read again and the
// graph redrawn when it changes on disk, unless the window holds edits not yet saved.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>

#include "app/data_file_watcher.h"
#include "app/data_list_view.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"

namespace kelvaro {

using namespace window;

namespace {

// The status bar's word when the file changed while the window holds edits not yet saved.
constexpr std::string_view kFileChangedWhileEdited =
    "ﾃﾞｰﾀﾌｧｲﾙが更新されました。編集中のﾃﾞｰﾀがあるため、読み込んでいません。";

// The status bar's word when the workbook no longer has the sheet the document was read from.
std::string sheetMissingNote(const std::string& sheet) {
    return "ﾃﾞｰﾀﾌｧｲﾙが更新されましたが、ｼｰﾄ「" + sheet + "」がないため、読み込んでいません。";
}

}  // namespace

void MainWindow::setDataFileWatched(bool on) {
    watchDataFile_ = on;
    views_->watchFile->setChecked(on);
    settingsFile_.writeSetting(kDataWatchSection, kDataWatchKey, on ? "1" : "0");
    if (!on) showWatchNote(std::string_view());
    followDataFile(dataSource_);
}

void MainWindow::followDataFile(const std::string& absolutePath) {
    if (!watcher_) {
        watcher_ = new DataFileWatcher(this);
        connect(watcher_, &DataFileWatcher::changed, this, &MainWindow::readWatchedFile);
    }
    dataSource_ = absolutePath;
    // What the note said was about the data the window held until now.
    showWatchNote(std::string_view());
    watcher_->follow(watchDataFile_ ? dataSource_ : std::string());
}

void MainWindow::readWatchedFile() {
    if (!watchDataFile_ || dataSource_.empty()) return;
    // A dialog of a command or a drag under way: the document is not to change beneath it.
    if (QApplication::activeModalWidget() != nullptr || QWidget::mouseGrabber() != nullptr) {
        watcher_->retryLater();
        return;
    }
    const DocumentState& state = workspace_.document.state;
    // A cell of the data list being typed in is an edit too: showing the new data would drop it.
    if (state.modified || state.listEdited || dataList_->isEditing()) {
        showWatchNote(kFileChangedWhileEdited);
        return;
    }
    Document fresh;
    fresh.state = state;
    fresh.state.appendBase = -1;
    // A workbook is read again at the sheet it was read from, found by its name.
    const std::string sheet = watchedSheet_;
    const ReadResult read = readCompleteLines(
        fresh, dataSource_, [&sheet](const std::vector<std::string>& names) { return sheetIndexNamed(names, sheet); });
    // Messages go to the status bar: a file that grows must not open a box at every line.
    if (read.outcome == ReadOutcome::NoSheetChosen) showWatchNote(sheetMissingNote(sheet));
    else showWatchNote(read.messages.empty() ? std::string_view() : std::string_view(read.messages.front().text));
    // A file that is gone, empty, unreadable or no data file now leaves the data shown as it is.
    // The new data is a step: undo shows the data as it was before.
    const bool taken = runStepFor(kStepWatchedRead, [&] {
        if (!takeWatchedData(workspace_, std::move(fresh), read)) return false;
        dataList_->clearTexts();
        refreshStyleTable();
        leaveEmptiedStyleRows();
        if (viewStack_->currentWidget() == dataList_) showDataList();
        else drawGraph();
        return true;
    });
    if (taken) emit watchedFileRead();
}

// A label of its own beside the toolbar's hint, which the hint's texts do not cover.
void MainWindow::showWatchNote(std::string_view text) {
    if (!watchNote_) {
        if (text.empty()) return;
        watchNote_ = new QLabel(statusBar());
        watchNote_->setObjectName("lblFileWatch");
        statusBar()->addWidget(watchNote_);
    }
    watchNote_->setText(qs(text));
    watchNote_->setVisible(!text.empty());
}

}  // namespace kelvaro
