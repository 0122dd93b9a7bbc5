// The main window's file commands: new, open, add, clipboard import, save, exit, for data files
// and graph files.
#include "app/main_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTableWidget>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/path_text.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "app/tool_bar.h"
#include "config/graph_file.h"
#include "document/ascii_text.h"
#include "document/data_file_writer.h"
#include "document/file_write_reason.h"

namespace kelvaro {

using namespace window;

namespace {

// The open dialog's filters: comma, tab and blank separated files, every file, the workbooks, graph
// files.
const QString kOpenFilters = QStringLiteral(
    "CSV(カンマ区切り) (*.csv);;ﾃｷｽﾄ(ﾀﾌﾞ区切り) (*.txt);;ﾃｷｽﾄ(ｽﾍﾟｰｽ区切り) (*.prn);;すべてのファイル (*);;"
    "Excel ﾌﾞｯｸ (*.xlsx);;OpenDocument ｽﾌﾟﾚｯﾄﾞｼｰﾄ (*.ods);;ｸﾞﾗﾌﾌｧｲﾙ (*.kelvaro)");
// The save dialog's: a data file (0) or a graph file (1).
const QString kSaveFilters = QStringLiteral("CSV(カンマ区切り) (*.csv);;ｸﾞﾗﾌﾌｧｲﾙ (*.kelvaro)");
constexpr int kGraphSaveFilter = 1;

bool endsWithIgnoringCase(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() && lowerAscii(name.substr(name.size() - ending.size())) == ending;
}

// The save-as name and kind: the filter's, unless the name ends in the other kind's extension.
std::string saveName(const std::string& chosen, bool& graph) {
    if (endsWithIgnoringCase(chosen, kGraphFileExtension)) graph = true;
    else if (endsWithIgnoringCase(chosen, ".csv")) graph = false;
    return graph ? chosen + (endsWithIgnoringCase(chosen, kGraphFileExtension) ? "" : std::string(kGraphFileExtension))
                 : csvSaveName(chosen);
}

// The first bytes of the file, enough to tell a graph file; nothing when it cannot be read.
std::string fileHead(const std::string& path) {
    std::string head(512, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string();
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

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
    if (!hasUnsavedChanges()) return true;
    const UserMessage question{"保存確認", "データが変更されています。保存しますか？", MessageIcon::Question};
    switch (dialogs_->askYesNoCancel(this, question)) {
    case DialogAnswer::Yes:
        // Only a save that succeeded clears the flag: a cancelled or failed one asks again later.
        saveAs();
        return !state.saveFailed;
    case DialogAnswer::No:
        state.modified = false;
        if (documentKind_ == DocumentKind::Graph) savedGraph_ = writeGraphFile(workspace_);
        discardListEdits();
        return true;
    case DialogAnswer::Cancel: break;
    }
    return false;
}

bool MainWindow::hasUnsavedChanges() const {
    const DocumentState& state = workspace_.document.state;
    if (state.modified || state.listEdited) return true;
    return documentKind_ == DocumentKind::Graph && writeGraphFile(workspace_) != savedGraph_;
}

void MainWindow::markDocumentSaved() {
    workspace_.document.state.modified = false;
    workspace_.document.state.readCutShort = false;
    savedGraph_ = documentKind_ == DocumentKind::Graph ? writeGraphFile(workspace_) : std::string();
    removeRecoveryFile();
    markSaved();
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
bool MainWindow::openProcedure(const QString& chosenPath, bool askForPath) {
    std::string path = pathBytes(chosenPath);
    if (askForPath) {
        const QString folder = pathText(settingsFile_.readOpenFolder(pathBytes(defaultOpenFolder())));
        toolBar_->setButtonsEnabled(0, 6, false);
        const QString chosen = dialogs_->openFileName(this, folder, kOpenFilters);
        toolBar_->setButtonsEnabled(0, 6, true);
        if (chosen.isEmpty()) return false;
        path = absolutePathBytes(pathBytes(chosen));
        (void)!::chdir(splitDataPath(path).folder.c_str());
    }
    WaitCursor wait;
    // A graph file is told by its content; adding data reads any file as data.
    const bool adding = workspace_.document.state.appendBase >= 0;
    if (!adding && looksLikeGraphFile(fileHead(path))) {
        openGraphDocument(path);
        return true;
    }
    chosenSheet_.clear();
    const OpenResult open = openDataFile(workspace_.document, path, sheetChooser());
    takeReadResult(open.read);
    if (!open.captionChanged) return true;
    settingsFile_.writeOpenFolder(open.openDir);
    rememberRecentFile(absolutePathBytes(path));
    if (open.read.appendBase == -1) {
        watchedSheet_ = chosenSheet_;
        followDataFile(absolutePathBytes(path));
    }
    if (adding && documentKind_ == DocumentKind::Graph) {
        // Data added to a graph stays that graph's, to be saved into its file.
        setWindowTitle(qs(windowCaption(graphFileName_)));
        return true;
    }
    setWindowTitle(qs(open.caption));
    documentKind_ = DocumentKind::Data;
    graphFileName_.clear();
    savedGraph_.clear();
    return true;
}

bool MainWindow::openGraphDocument(const std::string& path) {
    GraphFileRead read = openGraphFile(path, workspace_.graph, offsetsForOpening());
    if (!read.ok) {
        dialogs_->showMessage(this, read.message);
        return false;
    }
    const DataPath parts = splitDataPath(absolutePathBytes(path));
    if (read.addedPaper) sheet_->listEditor(SheetEditor::PaperList)->addItem(qs(read.addedPaper->name));
    adoptWorkspace(std::move(read.workspace));
    documentKind_ = DocumentKind::Graph;
    graphFileName_ = parts.fileName;
    setWindowTitle(qs(windowCaption(graphFileName_)));
    settingsFile_.writeOpenFolder(parts.folder);
    rememberRecentFile(parts.folder + parts.fileName);
    // The graph holds its data; no data file is followed.
    followDataFile(std::string());
    resetHistory();
    markDocumentSaved();
    return true;
}

SheetChooser MainWindow::sheetChooser() {
    return [this](const std::vector<std::string>& names) -> std::optional<int> {
        if (names.size() < 2) {
            chosenSheet_ = names.empty() ? std::string() : names.front();
            return 0;
        }
        QStringList items;
        for (const std::string& name : names) items << qs(name);
        // The list waits for the user: no busy cursor over it.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int chosen = dialogs_->chooseItem(this, QStringLiteral("ｼｰﾄの選択"),
                                                QStringLiteral("読み込むｼｰﾄを選んでください。"), items);
        QApplication::restoreOverrideCursor();
        if (chosen < 0) return std::nullopt;
        chosenSheet_ = names[static_cast<std::size_t>(chosen)];
        return chosen;
    };
}

void MainWindow::openFileAtStart(const QString& path) { openFileAtStart(pathBytes(path)); }

void MainWindow::openFileAtStart(const std::string& pathBytes) { openNamedFile(pathBytes); }

void MainWindow::openNamedFile(const std::string& pathBytes) {
    workspace_.document.state.appendBase = -1;
    // As after a pick in the open dialog: an overwrite-save goes back to this file's folder.
    const std::string path = absolutePathBytes(pathBytes);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) (void)!::chdir(splitDataPath(path).folder.c_str());
    openProcedure(pathText(path), false);
    showGraphView();
    resetHistory();
}

void MainWindow::openData() {
    if (!askSave()) return;
    workspace_.document.state.appendBase = -1;
    const bool opened = openProcedure(QString(), true);
    showGraphView();
    if (opened) resetHistory();
}

void MainWindow::addData() {
    runStep(kStepAddData, [this] {
        std::int16_t& appendBase = workspace_.document.state.appendBase;
        const std::int16_t before = appendBase;
        appendBase = workspace_.document.table.lastColumn;
        // No file chosen: nothing changed, and no step.
        if (!openProcedure(QString(), true)) appendBase = before;
    });
}

void MainWindow::importClipboard() {
    QString text = QGuiApplication::clipboard()->text();
    // The clipboard hands over lines ended by LF alone; the reader's lines end in CR LF.
    text.replace("\r\n", "\n");
    text.replace('\n', "\r\n");
    // Pasted data replaces the document: unsaved work gets the save prompt first, unless the
    // clipboard holds nothing to read.
    if (!clipboardImportBytes(utf8(text))) return;
    runStep(kStepClipboardData, [&] {
        if (!askSave()) return;
        const std::optional<ReadResult> result = importClipboardText(workspace_.document, utf8(text));
        if (!result) return;
        takeReadResult(*result);
        if (views_->graphVisible->isChecked()) {
            showGraphView();
        } else {
            showDataList();
        }
    });
}

bool MainWindow::saveAsInto() {
    DocumentState& state = workspace_.document.state;
    const bool graphNow = documentKind_ == DocumentKind::Graph;
    const std::string& currentName = graphNow ? graphFileName_ : state.fileName;
    QString proposed;
    if (!currentName.empty()) proposed = pathText(absolutePathBytes(currentName));
    int filter = graphNow ? kGraphSaveFilter : 0;
    for (;;) {
        const QString chosen = dialogs_->saveFileNameWithFilter(this, proposed, kSaveFilters, filter);
        if (chosen.isEmpty()) return false;
        bool graph = filter == kGraphSaveFilter;
        const std::string finalPath = absolutePathBytes(saveName(pathBytes(chosen), graph));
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
        if (graph) return saveGraphInto(finalPath, "名前を付けて保存");
        const FileWriteResult written = writeDataFile(workspace_.document, finalPath);
        if (!written.ok) {
            dialogs_->showMessage(this, saveFailure("名前を付けて保存", qs(finalPath), written));
            return false;
        }
        state.fileName = parts.fileName;
        documentKind_ = DocumentKind::Data;
        graphFileName_.clear();
        markDocumentSaved();
        followDataFile(finalPath);
        setWindowTitle(qs(windowCaption(state.fileName)));
        rememberRecentFile(finalPath);
        return true;
    }
}

bool MainWindow::saveGraphInto(const std::string& path, const std::string& title) {
    const FileWriteResult written = saveGraphFile(path, workspace_);
    if (!written.ok) {
        dialogs_->showMessage(this, saveFailure(title, qs(absolutePathBytes(path)), written));
        return false;
    }
    documentKind_ = DocumentKind::Graph;
    graphFileName_ = splitDataPath(path).fileName;
    followDataFile(std::string());
    markDocumentSaved();
    setWindowTitle(qs(windowCaption(graphFileName_)));
    rememberRecentFile(absolutePathBytes(path));
    return true;
}

void MainWindow::saveAs() {
    if (!saveAsInto()) workspace_.document.state.saveFailed = true;
}

void MainWindow::saveOverwrite() {
    DocumentState& state = workspace_.document.state;
    if (documentKind_ == DocumentKind::Graph) {
        if (graphFileName_.empty()) saveAs();
        else saveGraphInto(graphFileName_, "上書き保存");
        return;
    }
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
    markDocumentSaved();
    rememberRecentFile(absolutePathBytes(fileName));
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
    documentKind_ = DocumentKind::Data;
    graphFileName_.clear();
    savedGraph_.clear();
    resetHistory();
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
    // A clean exit leaves nothing to recover.
    removeRecoveryFile();
    event->accept();
}

}  // namespace kelvaro
