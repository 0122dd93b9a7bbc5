// The main window's file commands: new, open, add, clipboard import, save, exit.
#include "app/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTableWidget>

#include <sys/stat.h>
#include <unistd.h>

#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/path_text.h"
#include "app/style_grid.h"
#include "app/tool_bar.h"
#include "document/data_file_writer.h"
#include "document/file_write_reason.h"

namespace kelvaro {

using namespace window;

namespace {

// The open dialog's filters: comma, tab and blank separated files, and every file.
const QString kOpenFilters = QStringLiteral(
    "CSV(カンマ区切り) (*.csv);;ﾃｷｽﾄ(ﾀﾌﾞ区切り) (*.txt);;ﾃｷｽﾄ(ｽﾍﾟｰｽ区切り) (*.prn);;すべてのファイル (*)");
const QString kSaveFilters = QStringLiteral("CSV(カンマ区切り) (*.csv)");

// A data save that failed, with the file and the reason, so the user knows the data is not there.
UserMessage saveFailure(const std::string& title, const QString& path, const FileWriteResult& written) {
    std::string text = "ファイルを保存できませんでした。\n" + utf8(path);
    if (const std::string reason = fileWriteReason(written); !reason.empty()) text += "\n" + reason;
    return UserMessage{title, text, MessageIcon::Warning};
}

}  // namespace

bool MainWindow::askSave() {
    DocumentState& state = workspace_.document.state;
    state.saveFailed = false;
    if (!state.modified && !state.listEdited) return true;
    const UserMessage question{"保存確認", "データが変更されています。保存しますか？", MessageIcon::Question};
    switch (dialogs_->askYesNoCancel(this, question)) {
    case DialogAnswer::Yes:
        // Only a save that succeeded clears the flag: a cancelled or failed one asks again later.
        saveAs();
        return !state.saveFailed;
    case DialogAnswer::No:
        state.modified = false;
        discardListEdits();
        return true;
    case DialogAnswer::Cancel: break;
    }
    return false;
}

void MainWindow::discardListEdits() {
    DocumentState& state = workspace_.document.state;
    if (!state.listEdited) return;
    // The list goes back to the document's numbers: a later draw must not read the discarded
    // entries back over what opens next.
    state.listEdited = false;
    state.listFilled = false;
    dataList_->clearTexts();
    if (viewStack_->currentWidget() == dataList_) showDataList();
}

void MainWindow::takeReadResult(const ReadResult& result) {
    if (result.documentCleared && !workspace_.document.state.listEdited) dataList_->clearTexts();
    if (result.documentCleared) frameEditor_->forgetAxisMaps();
    const bool sheetReset = settleAfterRead(workspace_, result);
    showMessages(result.messages);
    // The document holds other data than the file's now; an open that replaced it follows its file again.
    if (result.tableRead || result.documentCleared) followDataFile(std::string());
    if (result.tableRead) setDocumentCommandsEnabled(true);
    if (sheetReset) {
        setCanvasSize();
        moveCanvasToOrigin();
    }
    refreshSheet();
    refreshStyleTable();
    leaveEmptiedStyleRows();
}

void MainWindow::leaveEmptiedStyleRows() {
    StyleTable& styles = workspace_.styles;
    if (styles.currentStyleRow > 0 &&
        styles.cells[static_cast<std::size_t>(styles.currentStyleRow)][kStyleColName].empty()) {
        styles.currentStyleRow = 0;
        styleTable_->highlightRow(0);
        styleTable_->showFitButton(0);
    }
}

// Paths travel as their bytes from the dialog or the command line to the open call: a name need
// not be UTF-8 (pathText and pathBytes carry the other bytes through the dialogs' texts).
void MainWindow::openProcedure(const QString& chosenPath, bool askForPath) {
    std::string path = pathBytes(chosenPath);
    if (askForPath) {
        const QString folder = pathText(settingsFile_.readOpenFolder(pathBytes(defaultOpenFolder())));
        toolBar_->setButtonsEnabled(0, 6, false);
        const QString chosen = dialogs_->openFileName(this, folder, kOpenFilters);
        toolBar_->setButtonsEnabled(0, 6, true);
        if (chosen.isEmpty()) return;
        path = absolutePathBytes(pathBytes(chosen));
        (void)!::chdir(splitDataPath(path).folder.c_str());
    }
    WaitCursor wait;
    const OpenResult open = openDataFile(workspace_.document, path);
    takeReadResult(open.read);
    if (open.captionChanged) {
        setWindowTitle(qs(open.caption));
        settingsFile_.writeOpenFolder(open.openDir);
        if (open.read.appendBase == -1) followDataFile(absolutePathBytes(path));
    }
}

void MainWindow::openFileAtStart(const QString& path) { openFileAtStart(pathBytes(path)); }

void MainWindow::openFileAtStart(const std::string& pathBytes) {
    workspace_.document.state.appendBase = -1;
    // As after a pick in the open dialog: an overwrite-save goes back to this file's folder.
    const std::string path = absolutePathBytes(pathBytes);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) (void)!::chdir(splitDataPath(path).folder.c_str());
    openProcedure(pathText(path), false);
    showGraphView();
}

void MainWindow::openData() {
    if (!askSave()) return;
    workspace_.document.state.appendBase = -1;
    openProcedure(QString(), true);
    showGraphView();
}

void MainWindow::addData() {
    workspace_.document.state.appendBase = workspace_.document.table.lastColumn;
    openProcedure(QString(), true);
}

void MainWindow::importClipboard() {
    QString text = QGuiApplication::clipboard()->text();
    // The clipboard hands over lines ended by LF alone; the reader's lines end in CR LF.
    text.replace("\r\n", "\n");
    text.replace('\n', "\r\n");
    // Pasted data replaces the document: unsaved work gets the save prompt first, unless the
    // clipboard holds nothing to read.
    if (!clipboardImportBytes(utf8(text)) || !askSave()) return;
    const std::optional<ReadResult> result = importClipboardText(workspace_.document, utf8(text));
    if (!result) return;
    takeReadResult(*result);
    if (views_->graphVisible->isChecked()) {
        showGraphView();
    } else {
        showDataList();
    }
}

bool MainWindow::saveAsInto() {
    DocumentState& state = workspace_.document.state;
    QString proposed;
    if (!state.fileName.empty()) proposed = pathText(absolutePathBytes(state.fileName));
    for (;;) {
        const QString chosen = dialogs_->saveFileName(this, proposed, kSaveFilters);
        if (chosen.isEmpty()) return false;
        const std::string finalPath = absolutePathBytes(csvSaveName(pathBytes(chosen)));
        const DataPath parts = splitDataPath(finalPath);
        struct stat st {};
        if (::stat(finalPath.c_str(), &st) == 0) {
            const UserMessage replace{"名前を付けて保存",
                                      utf8(qs(parts.fileName)) + " は既に存在します。\n上書きしますか？",
                                      MessageIcon::Warning};
            if (dialogs_->askYesNo(this, replace) != DialogAnswer::Yes) {
                proposed = chosen;
                continue;
            }
        }
        (void)!::chdir(parts.folder.c_str());
        const FileWriteResult written = writeDataFile(workspace_.document, finalPath);
        if (!written.ok) {
            dialogs_->showMessage(this, saveFailure("名前を付けて保存", qs(finalPath), written));
            return false;
        }
        state.fileName = parts.fileName;
        state.readCutShort = false;
        followDataFile(finalPath);
        setWindowTitle(qs(windowCaption(state.fileName)));
        return true;
    }
}

void MainWindow::saveAs() {
    if (!saveAsInto()) workspace_.document.state.saveFailed = true;
}

void MainWindow::saveOverwrite() {
    DocumentState& state = workspace_.document.state;
    const std::string& fileName = state.fileName;
    if (fileName.empty()) {
        saveAs();
        return;
    }
    if (state.readCutShort) {
        const UserMessage question{"上書き保存",
                                   fileName +
                                       " は途中までしか読み込んでいません。\n"
                                       "上書きすると、読み込んでいない残りのデータは失われます。\n上書きしますか？",
                                   MessageIcon::Warning};
        if (dialogs_->askYesNo(this, question) != DialogAnswer::Yes) return;
    }
    const FileWriteResult written = writeDataFile(workspace_.document, fileName);
    if (!written.ok) {
        dialogs_->showMessage(this, saveFailure("上書き保存", QDir::current().filePath(qs(fileName)), written));
        return;
    }
    state.readCutShort = false;
}

void MainWindow::newDocument() {
    if (!askSave()) return;
    clearWorkspace(workspace_);
    frameEditor_->forgetAxisMaps();
    if (!workspace_.document.state.listEdited) dataList_->clearTexts();
    writeSheetCaptions(workspace_);
    refreshSheet();
    refreshStyleTable();
    showDataList();
    workspace_.document.state.fileName.clear();
    followDataFile(std::string());
}

void MainWindow::exitProgram() {
    if (!askSave()) return;
    closing_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_ && !askSave()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

}  // namespace kelvaro
