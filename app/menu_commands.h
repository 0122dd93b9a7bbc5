// The menu commands in small groups, each an object that owns its QActions (objectName, caption,
// shortcut, check state) and connects them to the window's commands. MainWindow puts the actions
// into its menus in their order; other code enables, checks and hides them through the groups.
#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace kelvaro {

class MainWindow;

// The data file commands of the file menu.
class FileCommands : public QObject {
public:
    explicit FileCommands(MainWindow& window);

    QAction* const newDocument;  // mnuNew
    QAction* const open;         // mnuOpen
    QAction* const add;          // mnuAdd
    QAction* const save;         // mnuSave
    QAction* const saveAs;       // mnuSaveAs
    QAction* const exit;         // mnuExit
};

// What leaves the program as a picture: the printer's commands in the file menu, the picture's
// copy and file in the edit menu.
class OutputCommands : public QObject {
public:
    explicit OutputCommands(MainWindow& window);

    QAction* const printerSetup;  // mnuPrinterset
    QAction* const print;         // mnuPrint
    QAction* const copyImage;     // mnuMetaPaste
    QAction* const saveImage;     // mnuMetaSave
};

// The edit menu's commands on the data: the data list's editing (wired to the list by the
// window), its auto-fill, the titles' default places and the clipboard's data.
class EditCommands : public QObject {
public:
    explicit EditCommands(MainWindow& window);

    QAction* const dataEdit;              // mnuDataEdit
    const QList<QAction*> autoFillItems;  // mnuAutoFillItem: none, down, right
    QAction* const titleDefault;          // mnuTitleDefo
    QAction* const cut;                   // mnuCut
    QAction* const copy;                  // mnuCopy
    QAction* const paste;                 // mnuPaste
    QAction* const remove;                // mnuDelete
    QAction* const insertRow;             // mnuInsertRow
    QAction* const clipboardData;         // mnuClipPaste
    QAction* const keepStyles;            // mnuKeepStyles, checkable
    QAction* const drawOnChange;          // mnuDrawOnChange, checkable
};

// The view menu and the draw command.
class ViewCommands : public QObject {
public:
    explicit ViewCommands(MainWindow& window);

    QAction* const graphVisible;  // mnuGraphVisible
    QAction* const dataVisible;   // mnuDataVisible
    QAction* const propertyShow;  // mnuPropertyShow
    QAction* const draw;          // mnuDraw
    QAction* const watchFile;     // mnuWatchFile
};

// The tools and help menus.
class ToolCommands : public QObject {
public:
    explicit ToolCommands(MainWindow& window);

    QAction* const converter;      // mnuConverter
    QAction* const paperWizard;    // mnuGraphPaper
    QAction* const printerWizard;  // mnuDetailedP
    QAction* const helpShow;       // mnuHelpShow
    QAction* const about;          // mnuAbout
};

}  // namespace kelvaro
