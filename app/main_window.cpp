// The main window: construction, start-up, and showing the workspace in the sheet and the grids.
#include "app/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>

#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/menu_shortcut_guard.h"
#include "app/paper_canvas.h"
#include "app/path_text.h"
#include "app/property_sheet.h"
#include "app/status_clock.h"
#include "app/style_grid.h"
#include "app/tool_bar.h"
#include "config/confidence_band_setting.h"
#include "config/printer_offsets.h"
#include "config/recent_files.h"
#include "paper/paper_catalogue.h"
#include "render/qt/qt_text_measurer.h"
#include "settings/page_geometry.h"
#include "settings/units.h"

namespace kelvaro {

using namespace window;

namespace {

// The caption the window shows until a document gives it another.
const QString kDesignCaption = QStringLiteral("Kelvaro 32  Version 2.02");

}  // namespace

// Without a dialog service a QtDialogService is made; without a program folder the application's
// own folder is used; the settings file and the paper catalogue live in the per-user folder when
// one is given, else in the program folder.
MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(options.dialogs ? std::move(options.dialogs) : std::make_unique<QtDialogService>()),
      programFolder_(options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.programFolder),
      userConfigFolder_(options.userConfigFolder),
      settingsFile_(
          settingsFilePath(utf8(QDir(userConfigFolder_.isEmpty() ? programFolder_ : userConfigFolder_)
                                    .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName())))),
      cataloguePath_(qs(paperCataloguePath(utf8(userConfigFolder_.isEmpty() ? programFolder_ : userConfigFolder_)))),
      measurer_(std::make_unique<QtTextMeasurer>()) {
    setObjectName("Form1");
    setAcceptDrops(true);
    setWindowTitle(kDesignCaption);
    buildMenus();
    buildLayout();
    connectEditors();
    connectEditing();
    // Parented to the window, so Qt deletes it with the window.
    new MenuShortcutGuard(this);
    startUp();
    // Set only after startUp; the order of preference is the given recovery folder, then the
    // per-user folder, then the program folder. The timer is started once this folder is known.
    recoveryFolder_ =
        pathBytes(options.recoveryFolder.isEmpty() ? (userConfigFolder_.isEmpty() ? programFolder_ : userConfigFolder_)
                                                   : options.recoveryFolder);
    startRecoveryTimer(options.recoveryIntervalMs);
}

MainWindow::~MainWindow() {
    // The child widgets are deleted after this body; a signal they send on the way (the zoom list
    // reporting its text as it goes) must not reach a window that is half destroyed.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

void MainWindow::connectEditors() {
    sheet_->rowShown = [this](int row) {
        explanation_->setText(qs(rowDescription(row)));
        // The font target follows the row only while column 1 is current, and only for rows that
        // map to a target; other rows leave the last target in place.
        if (sheet_->currentColumn() == 1) {
            if (const std::optional<int> target = fontTargetForRow(row)) fontTarget_ = *target;
        }
    };
    sheet_->startText = [this](int row) { return qs(editorStartText(workspace_.graph, row)); };
    // One undo step, named after the row's caption. Committing with redraw already draws inside
    // applySheetCommit, so the extra draw runs only when the entry was accepted, asked for no
    // redraw, and really changed the graph. The accepted flag goes back so the sheet can refuse
    // the text.
    sheet_->commitText = [this](int row, const QString& text) {
        return runStepFor(changeStepName(kSheetCaptions[static_cast<std::size_t>(row)]), [&] {
            const GraphSettings before = workspace_.graph;
            const SheetCommitResult result = commitSheetText(workspace_, row, utf8(text));
            applySheetCommit(result);
            if (result.accepted && !result.redraw && !(workspace_.graph == before)) drawAfterChange();
            return result.accepted;
        });
    };
    sheet_->refusalHint = [](int row) { return qs(refusedEntryHint(row)); };
    // The same rule as a text commit, for a choice from the row's list; nothing is returned
    // because a choice cannot be refused back to the list.
    sheet_->commitChoice = [this](int row, int index) {
        runStep(changeStepName(kSheetCaptions[static_cast<std::size_t>(row)]), [&] {
            const GraphSettings before = workspace_.graph;
            const SheetCommitResult result = commitSheetChoice(workspace_, row, index);
            applySheetCommit(result);
            if (result.accepted && !result.redraw && !(workspace_.graph == before)) drawAfterChange();
        });
    };

    styleTable_->rowPressed = [this](int row) {
        workspace_.styles.currentRow = row;
        workspace_.styles.currentColumn = styleTable_->currentColumn();
        highlightStyleRow(workspace_.styles);
        styleTable_->highlightRow(workspace_.styles.currentStyleRow);
        placeFitButton();
        // Choosing a row is no edit.
        absorbChanges();
    };
    styleTable_->canOpenList = [this](int row, int column) {
        return listForCell(workspace_.styles, row, column).has_value();
    };
    styleTable_->commitChoice = [this](int row, int column, int index) { commitStyleChoice(row, column, index); };
    styleTable_->popupRequested = [this](const QPoint& globalPos) { mnuDrawStyle_->popup(globalPos); };
    // The tag read here is the one placeFitButton last stored on the button.
    connect(styleTable_->fitButton(), &QToolButton::clicked, this, [this] {
        const std::optional<UserMessage> message =
            fitFunctionMessage(workspace_.document, utf8(styleTable_->fitButton()->property("tag").toString()));
        if (message) dialogs_->showMessage(this, *message);
    });
}

// A choice in the style table's list, one step; the formula fit asks for its model first.
void MainWindow::commitStyleChoice(int row, int column, int index) {
    runStep(changeStepName(kStyleHeaders[static_cast<std::size_t>(column)]), [&] {
        bool changed = false;
        if (choosesFormulaFit(column, index)) {
            const std::optional<UserFitModel> model = askFormulaFitModel(row);
            // A cancelled model dialog leaves the step without refreshing the table or drawing.
            if (!model) return;
            changed = chooseFormulaFit(workspace_.document, workspace_.styles, row, *model).changed;
        } else {
            changed = chooseStyleItem(workspace_.document, workspace_.styles, row, column, index).changed;
        }
        refreshStyleTable();
        // Moving the X role changes which row may show a fit.
        placeFitButton();
        if (changed) drawAfterChange();
    });
}

void MainWindow::startUp() {
    clearWorkspace(workspace_);

    // Start size in pixels; on a smaller screen it is cut down to the free area minus the
    // decoration allowance, centred horizontally, and placed vertically with the allowance's
    // height taken off, never above the free area's top.
    QSize startSize(1016, 740);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a small screen the window, with its title bar and borders, fits what the screen
        // has free, so that the status bar shows.
        const QRect area = screen->availableGeometry();
        startSize = startSize.boundedTo(area.size() - kWindowDecorationAllowance);
        resize(startSize);
        move(area.left() + (area.width() - width()) / 2,
             area.top() + std::max(0, (area.height() - height() - kWindowDecorationAllowance.height()) / 2));
    } else {
        resize(startSize);
    }
    // The sheet pane gets a width of 4200 twips converted to pixels; the canvas pane gets the rest
    // of the start width.
    paneSplitter_->setSizes({4200 / kScreenTwipsPerPixel, startSize.width() - 4200 / kScreenTwipsPerPixel});
    // The style grid below gets 130 pixels; the part above gets the start height less 170.
    styleSplitter_->setSizes({startSize.height() - 170, 130});

    setDocumentCommandsEnabled(false);
    views_->graphVisible->setChecked(true);

    writeSheetCaptions(workspace_);
    for (int row = 0; row < kSheetRows; ++row)
        sheet_->setCaption(row, qs(kSheetCaptions[static_cast<std::size_t>(row)]));

    // The lists are filled before initializeWorkspace. The paper list holds the standard papers
    // first and then the catalogue's papers, in the catalogue's order.
    fillList(sheet_->listEditor(SheetEditor::AxisKindList), kAxisKindItems);
    fillList(sheet_->listEditor(SheetEditor::TickModeList), kTickModeItems);
    fillList(styleTable_->list(kStyleColAxis), styleListItems(kStyleColAxis));
    fillList(sheet_->listEditor(SheetEditor::PaperList), kStandardPaperItems);
    workspace_.graph.papers = readPaperCatalogue(utf8(cataloguePath_));
    for (const PaperRecord& paper : workspace_.graph.papers)
        sheet_->listEditor(SheetEditor::PaperList)->addItem(qs(paper.name));
    fillList(sheet_->listEditor(SheetEditor::OrientationList), kOrientationItems);
    for (int column = kStyleColMark; column < kStyleColumns; ++column)
        fillList(styleTable_->list(column), styleListItems(column));
    fillList(zoomList_, kZoomItems);
    zoomList_->setCurrentIndex(0);

    initializeWorkspace(workspace_);
    setCanvasSize();
    moveCanvasToOrigin();

    // Stored settings are read only after the workspace is initialised, so they override its
    // defaults.
    loadPrinterOffsets(settingsFile_, workspace_.graph);
    // setAutoFill also writes the mode back to the settings file.
    setAutoFill(settingsFile_.readSettingInt(kMainSection, kAutoFillKey, 0));
    watchDataFile_ = settingsFile_.readSettingInt(kDataWatchSection, kDataWatchKey, 0) != 0;
    views_->watchFile->setChecked(watchDataFile_);
    setEditOptions(readEditOptions(settingsFile_));
    workspace_.graph.confidenceBands = readConfidenceBands(settingsFile_);
    views_->confidenceBand->setChecked(workspace_.graph.confidenceBands);
    clock_->setMode(clockModeFromSetting(settingsFile_.readSettingInt(kClockSection, kClockModeKey, 0)));
    recentFiles_ = readRecentFiles(settingsFile_);
    showRecentFiles();
    connectToolBar();

    refreshSheet();
    refreshStyleTable();
    // The history is reset last, so nothing done during start-up can be undone.
    resetHistory();
    // The keyboard starts on the page rather than in the zoom box.
    canvasPane_->canvas()->setFocus();
}

QString MainWindow::defaultOpenFolder() const {
    // An installed program's folder holds no data files.
    QString folder = userConfigFolder_.isEmpty() ? programFolder_ : QDir::homePath();
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

void MainWindow::setDocumentCommandsEnabled(bool enabled) {
    for (QAction* action :
         {files_->add, files_->save, files_->saveAs, output_->print, output_->copyImage, output_->saveImage})
        action->setEnabled(enabled);
    // Add data, save as, print and copy image stand on the toolbar once there is a document.
    for (int button : {1, 2, 4, 7}) toolBar_->setButtonVisible(button, enabled);
}

void MainWindow::setAutoFill(int mode) {
    autoFill_ = mode;
    dataList_->setAutoFill(mode);
    // Only the menu item whose index equals the mode is checked; a mode outside the list leaves
    // all of them unchecked.
    for (int i = 0; i < edits_->autoFillItems.size(); ++i) edits_->autoFillItems[i]->setChecked(i == mode);
    // Written on every call, even when the mode is unchanged.
    settingsFile_.writeSetting(kMainSection, kAutoFillKey, std::to_string(mode));
}

void MainWindow::setConfidenceBands(bool shown) {
    views_->confidenceBand->setChecked(shown);
    workspace_.graph.confidenceBands = shown;
    writeConfidenceBands(settingsFile_, shown);
    // A view of the fits, kept in the settings file: no edit to undo.
    absorbChanges();
    if (views_->graphVisible->isChecked() && canvasPane_->canvas()->hasPicture()) drawGraph();
}

void MainWindow::setEditOptions(const EditOptions& options) {
    // Only these two fields decide whether the file is written.
    const bool changed = options.keepStylesAfterListEdit != editOptions_.keepStylesAfterListEdit ||
                         options.drawOnChange != editOptions_.drawOnChange;
    editOptions_ = options;
    {
        // The blockers stop the toggled signals from feeding back into this method while the check
        // marks are set.
        const QSignalBlocker keepBlock(edits_->keepStyles);
        const QSignalBlocker drawBlock(edits_->drawOnChange);
        edits_->keepStyles->setChecked(options.keepStylesAfterListEdit);
        edits_->drawOnChange->setChecked(options.drawOnChange);
    }
    if (changed) writeEditOptions(settingsFile_, options);
}

void MainWindow::drawAfterChange() {
    // Draws only when drawing on change is on, the canvas is the page in view, and the workspace
    // has a series.
    if (!editOptions_.drawOnChange || viewStack_->currentWidget() != canvasPane_ || !hasSeries(workspace_)) return;
    // The current cells are saved before drawGraph and put back afterwards without signals. Style
    // row 0 is the header, so only rows from 1 are restored.
    const int sheetRow = sheet_->currentRow();
    const int sheetColumn = sheet_->currentColumn();
    const int styleRow = styleTable_->currentStyleRowOfGrid();
    const int styleColumn = styleTable_->currentColumn();
    drawGraph();
    if (sheetRow >= 0) {
        workspace_.sheetCurrent = {sheetRow, sheetColumn};
        sheet_->setCurrentCellQuietly(sheetRow, sheetColumn);
    }
    if (styleRow >= 1) {
        workspace_.styles.currentRow = styleRow;
        workspace_.styles.currentColumn = styleColumn;
        styleTable_->setCurrentStyleCell(styleRow, styleColumn);
    }
}

void MainWindow::refreshSheet() {
    for (int row = 0; row < kSheetRows; ++row)
        sheet_->setValue(row, qs(workspace_.graph.sheetText[static_cast<std::size_t>(row)]));
    sheet_->setCurrentCellQuietly(workspace_.sheetCurrent.row, workspace_.sheetCurrent.column);
}

void MainWindow::refreshStyleTable() {
    const StyleTable& styles = workspace_.styles;
    // Updates are paused while every cell is rewritten, so the grid repaints once. Row 0 of the
    // cells is the header text.
    styleTable_->setUpdatesEnabled(false);
    for (int column = 0; column < kStyleColumns; ++column)
        styleTable_->setHeaderText(column, qs(styles.cells[0][static_cast<std::size_t>(column)]));
    for (int row = 1; row < kStyleRows; ++row) {
        for (int column = 0; column < kStyleColumns; ++column)
            styleTable_->setCellText(row, column,
                                     qs(styles.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
    }
    styleTable_->setUpdatesEnabled(true);
}

void MainWindow::placeFitButton() {
    const FitButtonPlacement placement =
        kelvaro::placeFitButton(workspace_.document, workspace_.styles, styleTable_->isVisible());
    // Passing row 0 hides the button.
    styleTable_->showFitButton(placement.visible ? placement.row : 0);
    if (placement.visible) styleTable_->fitButton()->setProperty("tag", qs(placement.tag));
}

void MainWindow::showMessages(const MessageList& messages) {
    for (const UserMessage& message : messages) dialogs_->showMessage(this, message);
}

void MainWindow::applySheetCommit(const SheetCommitResult& result) {
    // A refused entry changes nothing on screen.
    if (!result.accepted) return;
    // The outline is laid on the new frame before anything is drawn with it.
    if (result.frameChanged || result.canvasChanged) frameEditor_->layOnFrame();
    for (int row : result.rowsChanged)
        sheet_->setValue(row, qs(workspace_.graph.sheetText[static_cast<std::size_t>(row)]));
    if (result.canvasChanged) setCanvasSize();
    // When a redraw is asked for, it also takes over the scroll-to-origin and the scroll-bar
    // layout; otherwise these two are done here on their own.
    if (result.redraw) {
        // The draw clears the canvas and lays out the bars once; a layout asked for after the draw
        // or a move to the origin of the canvas in view leaves the bars at the origin.
        const bool toOrigin =
            result.layoutScrollBars || (result.canvasToOrigin && viewStack_->currentWidget() == canvasPane_);
        drawGraph(toOrigin ? CanvasScroll::ToOrigin : CanvasScroll::Keep);
    } else {
        if (result.canvasToOrigin) moveCanvasToOrigin();
        if (result.layoutScrollBars) updateCanvasScrollBars();
    }
    // Runs after the draw, so that draw still uses the previous printer's offsets.
    if (result.reloadPrinterOffsets) useOffsetsOfChosenPrinter();
    showMessages(result.messages);
    // The commit may move the sheet's current cell; it is set quietly so that rowShown does not
    // run again.
    if (result.sheetCurrent) {
        workspace_.sheetCurrent = *result.sheetCurrent;
        sheet_->setCurrentCellQuietly(result.sheetCurrent->row, result.sheetCurrent->column);
    }
}

}  // namespace kelvaro
