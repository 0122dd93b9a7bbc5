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

#include "app/dialog_service.h"
#include "config/edit_options.h"
#include "config/settings_file.h"
#include "document/data_file_open.h"
#include "formula/formula_document.h"
#include "output/qt/printer_holder.h"
#include "render/picture.h"
#include "settings/sheet_commit.h"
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
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a file at start-up as the open command does, without the save prompt.
    void openFileAtStart(const QString& path);
    void openFileAtStart(const std::string& pathBytes);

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
    void setTitlesToDefault();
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

private:
    void buildMenus();
    void buildBulkMenu();
    void buildLayout();
    void connectEditors();
    // Canvas editing, the data list and the title font dialog (main_window_editing.cpp).
    void connectEditing();
    void updateListCommands();
    void takeListEntry();
    void readBackEditedList();
    void showFontDialog();
    void connectToolBar();
    void startUp();
    void setDocumentCommandsEnabled(bool enabled);

    // Showing the core state.
    void refreshSheet();
    void refreshStyleTable();
    void placeFitButton();
    void showMessages(const MessageList& messages);
    void applySheetCommit(const SheetCommitResult& result);
    // With the option on and the graph in view: the draw after a change, the grids' current
    // cells left where the user was.
    void drawAfterChange();

    // Reading data.
    void openProcedure(const QString& chosenPath, bool askForPath);
    void takeReadResult(const ReadResult& result);
    // The file the document came from, followed while the watch is on; empty: none.
    void followDataFile(const std::string& absolutePath);
    void readWatchedFile();
    // The watch's word in the status bar (the file changed while edited, the reader's message);
    // an empty text hides it.
    void showWatchNote(std::string_view text);
    // A read that left fewer series takes the highlight and the fit button off emptied rows.
    void leaveEmptiedStyleRows();
    bool saveAsInto();

    // Output.
    // The print command where no printer is installed: the page into a PDF file.
    void printPageToPdf();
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
    Workspace workspace_;
    int autoFill_ = 0;
    DataFileWatcher* watcher_ = nullptr;
    bool watchDataFile_ = false;
    std::string dataSource_;  // the file the document came from, absolute bytes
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
