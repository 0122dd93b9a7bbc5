// The main window `Form1`: menus, the property sheet, the canvas, the style table and the data
// list, and the commands that run the document and settings operations.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog_service.h"
#include "config/edit_options.h"
#include "config/printer_offsets.h"
#include "config/settings_file.h"
#include "document/data_file_open.h"
#include "formula/formula_document.h"
#include "output/qt/printer_holder.h"
#include "render/picture.h"
#include "settings/sheet_commit.h"
#include "settings/undo_history.h"
#include "settings/workspace.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;

namespace kelvaro {

class CanvasPane;
struct ClipboardCopy;
class DataFileWatcher;
class DataListView;
class EditCommands;
class FileCommands;
class FrameEditor;
class HelpWindow;
class OutputCommands;
class PaperWizard;
class PrinterWizard;
class PropertySheet;
class StatusClock;
class StyleGrid;
class TextMeasurer;
class TitleFontDialog;
class ToolBar;
class ToolCommands;
class ViewCommands;

struct MainWindowOptions {
    // Without one, the real message boxes and file dialogs.
    std::unique_ptr<DialogService> dialogs;
    // The program's folder (settings file, catalogue, default open folder); empty: the
    // executable's folder.
    QString programFolder;
    // The user's folder for the settings file and the catalogue when the program is installed;
    // empty: the program's folder. With it, the open dialog starts in the home folder.
    QString userConfigFolder;
    // Where the recovery copy of unsaved work goes; empty: the settings file's folder.
    QString recoveryFolder;
    // How often that copy is written while there are unsaved changes.
    int recoveryIntervalMs = 30000;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a file at start-up as the open command does, without the save prompt.
    void openFileAtStart(const QString& path);
    void openFileAtStart(const std::string& pathBytes);
    // The recent files' item `index` of the file menu: the save prompt, then the file opened as
    // the open command opens it; a file that is gone leaves the list with a message.
    void openRecentFile(int index);
    // The files last opened or saved, newest first, as their bytes.
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }

    // The commands of the menus.
    void newDocument();
    void openData();
    void addData();
    void saveOverwrite();
    void saveAs();
    void exitProgram();
    void importClipboard();
    void showGraphView();
    void showDataList();
    void togglePropertyWindow();
    // Where the canvas stands after a draw: where the scroll bars had it, or at its origin.
    enum class CanvasScroll { Keep, ToOrigin };
    // The draw command and everything that follows a draw: the canvas cleared and given the new
    // picture, the scroll bars laid out once, the fit button placed.
    void drawGraph(CanvasScroll scroll = CanvasScroll::Keep);
    // Puts `workspace` in as the window's whole state and shows it: the data list follows the new
    // document (its texts are kept while they hold entries not yet drawn), the sheet, the style
    // table, the font dialog, the frame, the canvas size and the zoom list show it, and the graph
    // is drawn once from it as it is (no read-back of the data list).
    void adoptWorkspace(Workspace workspace);
    void setTitlesToDefault();
    // The Edit menu's undo and redo: the last step taken back or done again, shown and drawn once.
    void undo();
    void redo();
    const UndoHistory& history() const { return history_; }
    void printPage();
    void setUpPrinter();
    void copyImage();
    void saveImage();
    // The tools and help menus: each window opens once and is raised when it is open already.
    void showFormulaConverter();
    // The converter's table into the document (a new one or columns added), settled and drawn as
    // after a read. The one place the converter changes the document.
    void putFormulaData(const FormulaTable& table, FormulaTarget target);
    void showPaperWizard();
    void showPrinterWizard();
    void showAbout();
    void showHelp();
    // Proceed (true) or cancel (false).
    bool askSave();
    // At start: offers the recovery copy that an ended run left behind. When the user takes it,
    // the window shows it as unsaved work; true then.
    bool offerRecovery();
    // The recovery copy of this run, as bytes; written while there are unsaved changes.
    const std::string& recoveryFilePath() const { return recoveryPath_; }
    // The timer's work: the copy written when there are unsaved changes, removed when not.
    void updateRecoveryFile();
    // What the overwrite save writes and the caption names: the kind of file last opened or saved.
    enum class DocumentKind { Data, Graph };
    DocumentKind documentKind() const { return documentKind_; }
    // Changes the save prompt asks about: the data's, and for a graph file every change of what
    // the file holds (sheet, styles, fonts, frame, titles, zoom, data).
    bool hasUnsavedChanges() const;
    // "いいえ(N)" to the save prompt: the data list's entries not yet drawn are dropped.
    void discardListEdits();
    // The data list's auto-fill (0 none, 1 down, 2 right), checked in its menu and kept in the
    // settings file.
    void setAutoFill(int mode);
    // The View menu's watch of the opened data file, checked in its menu and kept in the settings
    // file: while on, a change of the file on disk reads it again and redraws, keeping the graph.
    void setDataFileWatched(bool on);
    bool dataFileWatched() const { return watchDataFile_; }
    // The Edit menu's two options, checked in the menu and kept in the settings file.
    void setEditOptions(const EditOptions& options);
    const EditOptions& editOptions() const { return editOptions_; }
    // The fits' confidence bands shown or hidden (the view menu's check), kept in the settings
    // file; a graph on the canvas is drawn again.
    void setConfidenceBands(bool shown);
    // The formula fit's dialog for style table row `row` (0: every series); the model at OK.
    std::optional<UserFitModel> askFormulaFitModel(int row);

    Workspace& workspace() { return workspace_; }
    const SettingsFile& settingsFile() const { return settingsFile_; }
    // GraphPaper.dat, beside the settings file.
    const QString& cataloguePath() const { return cataloguePath_; }
    CanvasPane* canvasPane() const { return canvasPane_; }
    FrameEditor* frameEditor() const { return frameEditor_; }
    int fontTarget() const { return fontTarget_; }  // the title the font button sets
    DataListView* dataList() const { return dataList_; }
    TitleFontDialog* fontDialog() const { return fontDialog_; }
    // The printer that printing and the calibration wizard print on.
    PrinterHolder& printerHolder() { return printerHolder_; }
    int autoFill() const { return autoFill_; }
    int clockMode() const;
    ToolBar* toolBar() const { return toolBar_; }
    StatusClock* statusClock() const { return clock_; }

signals:
    // An entry in the data list made the document commands available: the toolbar shows its
    // buttons 1, 2, 3, 7 and 4.
    void documentCommandsShown();
    // The watched data file was read again and its data shown.
    void watchedFileRead();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A data or graph file dropped on the window opens as the open command opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildEditMenu();
    void buildBulkMenu();
    void buildLayout();
    void connectEditors();
    // Canvas editing, the data list and the title font dialog (main_window_editing.cpp).
    void connectEditing();
    void connectDataList();
    void connectFontDialog();
    void updateListCommands();
    void takeListEntry();
    void readBackEditedList();
    void showFontDialog();
    void connectToolBar();
    void startUp();
    void setDocumentCommandsEnabled(bool enabled);

    // The history of edits (main_window_state.cpp). A command that is a step runs inside runStep;
    // one that changes the workspace without being a step lets the history take its changes
    // (absorbChanges), so that the next step does not hold them.
    template <typename Command>
    void runStep(std::string_view name, Command command) {
        ++stepDepth_;
        command();
        --stepDepth_;
        recordStep(name);
    }
    // The same for a command that returns a value.
    template <typename Command>
    auto runStepFor(std::string_view name, Command command) {
        ++stepDepth_;
        auto result = command();
        --stepDepth_;
        recordStep(name);
        return result;
    }
    void recordStep(std::string_view name);
    void absorbChanges();
    void resetHistory();
    // After a save: the state now is the one saved (a save under way within a step happens before
    // the step changes anything).
    void markSaved();
    // Undo and redo: the state the history put back shown, at the zoom the window had.
    void showRestoredState(float zoomBefore, const std::string& fileNameBefore);
    void updateUndoCommands();

    // Showing the core state.
    // The draw command's pass and all that follows it, on the workspace as it is.
    void drawWorkspace(CanvasScroll scroll);
    // Every view of the workspace from workspace_, then one draw (adoptWorkspace, undo, redo).
    void showWorkspace();
    void refreshSheet();
    void refreshStyleTable();
    void placeFitButton();
    void showMessages(const MessageList& messages);
    void applySheetCommit(const SheetCommitResult& result);
    void commitStyleChoice(int row, int column, int index);
    // With the option on and the graph in view: the draw after a change, the grids' current
    // cells left where the user was.
    void drawAfterChange();

    // Reading data.
    // False when the user chose no file.
    bool openProcedure(const QString& chosenPath, bool askForPath);
    // Asks which sheet of a workbook of several sheets to read.
    SheetChooser sheetChooser();
    // A file named without the dialog (start, recent files, a drop), opened as the open command
    // opens a chosen one; the caller has asked the save prompt where one is due.
    void openNamedFile(const std::string& pathBytes);
    // The recent files (main_window_recent.cpp): `path` on top of the list, kept in the settings
    // file and shown in the menu.
    void rememberRecentFile(const std::string& pathBytes);
    void showRecentFiles();
    void takeReadResult(const ReadResult& result);
    // A graph file's open: false (after the message) when it could not be read.
    bool openGraphDocument(const std::string& path);
    // The file the document came from, followed while the watch is on; empty: none.
    void followDataFile(const std::string& absolutePath);
    void readWatchedFile();
    // The watch's word in the status bar (the file changed while edited, the reader's message);
    // an empty text hides it.
    void showWatchNote(std::string_view text);
    // A read that left fewer series takes the highlight and the fit button off emptied rows.
    void leaveEmptiedStyleRows();
    bool saveAsInto();
    bool saveGraphInto(const std::string& path, const std::string& title);
    // The current content became the saved one: nothing left to ask about or to recover.
    void markDocumentSaved();
    // Recovery (main_window_recovery.cpp).
    void startRecoveryTimer(int intervalMs);
    void removeRecoveryFile();

    // Output.
    // The print command where no printer is installed: the page into a PDF file.
    void printPageToPdf();
    void printPageToFile(const QString& path);
    void offerPdfWithoutPrinter();
    // Puts the queue's offsets in force (the frame follows the typed margins); the offsets.
    QueueOffsets useQueueOffsets(const std::string& queue);
    // The same for the queue the setup chose, or the one printed on last.
    QueueOffsets useOffsetsOfChosenPrinter();
    // The offsets a graph file opens with: those in force for the window's orientation, the
    // chosen queue's for the other, as changing the orientation puts them in force.
    PrinterOffsetsByOrientation offsetsForOpening() const;
    std::optional<Picture> copyImageToClipboard(ClipboardCopy* copy = nullptr);

    // Canvas.
    void setCanvasSize();
    void moveCanvasToOrigin();
    void updateCanvasScrollBars();
    void changeZoomFromList(const QString& text, bool enterKey);
    // Ctrl+wheel on the canvas: the neighbouring item of the zoom list.
    void stepZoom(bool zoomIn);
    void clampStyleSplitter();
    // The style table's height for the style splitter's current size: its height at the last
    // drag (or at start) and half of what the window has grown since.
    void growStyleTable();
    void layoutWindow();

    QString defaultOpenFolder() const;

    std::unique_ptr<DialogService> dialogs_;
    QString programFolder_;
    QString userConfigFolder_;
    SettingsFile settingsFile_;
    QString cataloguePath_;
    std::unique_ptr<TextMeasurer> measurer_;
    PrinterHolder printerHolder_;
    std::string printedQueue_;  // the default queue as the last print found it
    Workspace workspace_;
    UndoHistory history_;
    int stepDepth_ = 0;  // steps under way; only the outermost records
    DocumentKind documentKind_ = DocumentKind::Data;
    // The graph file's name as fileName holds a data file's (without folder, in the current
    // folder); fileName keeps the name of the graph's data, which the file records.
    std::string graphFileName_;
    std::string savedGraph_;  // the graph file's bytes as last opened or saved
    std::string recoveryFolder_;
    std::string recoveryPath_;
    bool recoveryWritten_ = false;
    int autoFill_ = 0;
    DataFileWatcher* watcher_ = nullptr;
    bool watchDataFile_ = false;
    std::string dataSource_;    // the file the document came from, absolute bytes
    std::string chosenSheet_;   // the sheet the last workbook read took
    std::string watchedSheet_;  // the sheet read again when the followed file is a workbook
    QLabel* watchNote_ = nullptr;
    EditOptions editOptions_;
    int fontTarget_ = 0;  // 0..3, a TitleIndex
    bool closing_ = false;
    int styleTableBase_ = 0;     // style table height at the last drag, pixels; 0 until laid out
    int styleSplitterBase_ = 0;  // the splitter's height then

    // The menu commands, in groups that own their actions.
    FileCommands* files_ = nullptr;
    OutputCommands* output_ = nullptr;
    EditCommands* edits_ = nullptr;
    ViewCommands* views_ = nullptr;
    ToolCommands* tools_ = nullptr;
    QMenu* mnuAutoFill_ = nullptr;
    QMenu* mnuRecentFiles_ = nullptr;
    std::vector<std::string> recentFiles_;
    QMenu* mnuDrawStyle_ = nullptr;

    // Areas.
    QComboBox* zoomList_ = nullptr;
    QLabel* counterX_ = nullptr;
    QLabel* counterY1_ = nullptr;
    QLabel* counterY2_ = nullptr;
    QWidget* propertyPane_ = nullptr;
    QLabel* propertyHeading_ = nullptr;
    PropertySheet* sheet_ = nullptr;
    QFrame* explanationFrame_ = nullptr;
    QLabel* explanation_ = nullptr;
    QSplitter* styleSplitter_ = nullptr;
    QSplitter* paneSplitter_ = nullptr;
    QStackedWidget* viewStack_ = nullptr;
    CanvasPane* canvasPane_ = nullptr;
    DataListView* dataList_ = nullptr;
    FrameEditor* frameEditor_ = nullptr;
    TitleFontDialog* fontDialog_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    StyleGrid* styleTable_ = nullptr;
    QLabel* hint_ = nullptr;
    StatusClock* clock_ = nullptr;
    ToolBar* toolBar_ = nullptr;

    QPointer<PaperWizard> paperWizard_;
    QPointer<PrinterWizard> printerWizard_;
    QPointer<QWidget> aboutBox_;
    QPointer<HelpWindow> helpWindow_;
};

}  // namespace kelvaro
