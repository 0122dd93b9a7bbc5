// The main window `Form1`: menus, the property sheet, the canvas, the style table and the data
// list, and the commands that run the document and settings operations.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/dialog_service.h"
#include "document/data_table.h"
#include "settings/graph_settings.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTableWidget;

namespace kelvaro {

class CanvasPane;
class PropertySheet;
class StyleTable;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Without a dialog service the real message boxes and file dialogs are used.
    explicit MainWindow(std::unique_ptr<DialogService> dialogs = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a file at start-up as the open command does, without the save prompt.
    void openFileAtStart(const QString& path);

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
    void drawGraph();

    Document& document() { return document_; }
    GraphSettings& settings() { return settings_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildLayout();
    void startUp();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = QKeySequence());
    void setDocumentCommandsEnabled(bool enabled);
    void clampStyleSplitter();
    void layoutWindow();
    void changeZoomFromList(bool fromEnter);
    void setCaptionFileName();

    std::unique_ptr<DialogService> dialogs_;
    Document document_;
    GraphSettings settings_;
    bool closing_ = false;

    // Menu commands that other code enables, checks or hides.
    QAction* mnuAdd_ = nullptr;
    QAction* mnuSave_ = nullptr;
    QAction* mnuSaveAs_ = nullptr;
    QAction* mnuPrinterset_ = nullptr;
    QAction* mnuPrint_ = nullptr;
    QAction* mnuExit_ = nullptr;
    QAction* mnuDataEdit_ = nullptr;
    QMenu* mnuAutoFill_ = nullptr;
    QMenu* mnuDrawStyle_ = nullptr;
    QAction* mnuTitleDefo_ = nullptr;
    QAction* mnuCut_ = nullptr;
    QAction* mnuCopy_ = nullptr;
    QAction* mnuPaste_ = nullptr;
    QAction* mnuDelete_ = nullptr;
    QAction* mnuInsertRow_ = nullptr;
    QAction* mnuClipPaste_ = nullptr;
    QAction* mnuMetaPaste_ = nullptr;
    QAction* mnuMetaSave_ = nullptr;
    QAction* mnuGraphVisible_ = nullptr;
    QAction* mnuDataVisible_ = nullptr;
    QAction* mnuPropertyShow_ = nullptr;
    QAction* mnuDraw_ = nullptr;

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
    QTableWidget* dataList_ = nullptr;
    StyleTable* styleTable_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* clock_ = nullptr;
};

}  // namespace kelvaro
