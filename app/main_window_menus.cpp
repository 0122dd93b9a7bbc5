// The main window's menus and their commands' wiring.
#include "app/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/main_window_support.h"
#include "app/menu_bar_keys.h"
#include "app/menu_commands.h"
#include "app/style_grid.h"

namespace kelvaro {

using namespace window;

namespace {

// Adds a captioned action to the menu and gives it the object name. Several actions can share one
// name: buildBulkMenu gives every item in a submenu the same name.
QAction* addCommand(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

// The command holders are created first because every menu below takes its actions from them.
// Menus appear on the bar in the order they are added here.
void MainWindow::buildMenus() {
    files_ = new FileCommands(*this);
    output_ = new OutputCommands(*this);
    edits_ = new EditCommands(*this);
    views_ = new ViewCommands(*this);
    tools_ = new ToolCommands(*this);

    QMenu* file = menuBar()->addMenu("ﾌｧｲﾙ(&F)");
    file->setObjectName("mnuFile");
    file->addAction(files_->newDocument);
    file->addSeparator();
    file->addActions({files_->open, files_->add});
    file->addSeparator();
    file->addActions({files_->save, files_->saveAs});
    file->addSeparator();
    file->addActions({output_->printerSetup, output_->print});
    file->addSeparator();
    file->addAction(files_->exit);

    QMenu* edit = menuBar()->addMenu("編集(&E)");
    edit->setObjectName("mnuEdit");
    mnuEdit_ = edit;
    edit->addAction(edits_->dataEdit);
    mnuAutoFill_ = edit->addMenu("ﾃﾞｰﾀ編集時のｵｰﾄﾌｨﾙ(&F)");
    mnuAutoFill_->setObjectName("mnuAutoFill");
    mnuAutoFill_->addActions(edits_->autoFillItems);
    edit->addSeparator();
    mnuDrawStyle_ = edit->addMenu(qs(kDrawStyleMenuCaption));
    mnuDrawStyle_->setObjectName("mnuDrawStyle");
    // This must come after mnuDrawStyle_ is created above, because buildBulkMenu adds its submenus
    // to that menu.
    buildBulkMenu();
    edit->addSeparator();
    edit->addAction(edits_->titleDefault);
    edit->addSeparator();
    edit->addActions({edits_->cut, edits_->copy, edits_->paste, edits_->remove, edits_->insertRow});
    edit->addSeparator();
    edit->addAction(edits_->clipboardData);
    edit->addSeparator();
    edit->addActions({output_->copyImage, output_->saveImage});
    edit->addSeparator();
    edit->addActions({edits_->keepStyles, edits_->drawOnChange});

    QMenu* view = menuBar()->addMenu("表示(&V)");
    view->setObjectName("mnuView");
    view->addAction(views_->graphVisible);
    view->addSeparator();
    view->addAction(views_->dataVisible);
    view->addSeparator();
    view->addAction(views_->propertyShow);
    view->addSeparator();
    view->addAction(views_->watchFile);

    // The draw command sits directly on the menu bar as an action of its own, not inside a menu.
    menuBar()->addAction(views_->draw);

    QMenu* tools = menuBar()->addMenu("ツール(&T)");
    tools->setObjectName("mnuTool");
    tools->addAction(tools_->converter);
    tools->addSeparator();
    tools->addActions({tools_->paperWizard, tools_->printerWizard});

    QMenu* help = menuBar()->addMenu("ﾍﾙﾌﾟ(&H)");
    help->setObjectName("mnuHelp");
    help->addActions({tools_->helpShow, tools_->about});

    new MenuBarKeys(menuBar());
}

// Adds one submenu for each style column from 1 to kStyleColumns - 1; column 0 gets none. The
// submenu's items come from allSeriesMenuItems(column), and each item's position is both the
// action's data and the value that applyToAllSeries receives.
void MainWindow::buildBulkMenu() {
    // These are indexed by column - 1. For example, column 3 takes "mnuAllStyle", so its submenu
    // is named "mnuAllStyleMenu" and its items are named "mnuAllStyle".
    const char* itemNames[] = {"mnuAllAxis",    "mnuAllMark",  "mnuAllStyle",
                               "mnuAllPattern", "mnuAllColor", "mnuAllLineW"};
    for (int column = 1; column < kStyleColumns; ++column) {
        QMenu* submenu = mnuDrawStyle_->addMenu(qs(kAllSeriesSubmenuCaptions[static_cast<std::size_t>(column - 1)]));
        submenu->setObjectName(QString(itemNames[column - 1]) + "Menu");
        const std::vector<std::string_view> items = allSeriesMenuItems(column);
        for (int index = 0; index < static_cast<int>(items.size()); ++index) {
            QAction* action = addCommand(submenu, itemNames[column - 1], qs(items[static_cast<std::size_t>(index)]));
            action->setData(index);
            // column and index are captured by value, so each action keeps its own pair after the
            // loop moves on.
            connect(action, &QAction::triggered, this, [this, column, index] {
                styleTable_->hideLists();
                // The result is the count of series that changed. The table is always refreshed,
                // but the graph is redrawn only when at least one series changed.
                const int changed = applyToAllSeries(workspace_.document, workspace_.styles, column, index);
                refreshStyleTable();
                if (changed > 0) drawAfterChange();
            });
        }
    }
}

}  // namespace kelvaro
