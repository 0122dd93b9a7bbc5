// The main window's menus and their commands' wiring.
#include "app/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/main_window_support.h"
#include "app/menu_bar_keys.h"
#include "app/style_grid.h"

namespace kelvaro {

using namespace window;

QAction* MainWindow::addCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("ﾌｧｲﾙ(&F)");
    file->setObjectName("mnuFile");
    connect(addCommand(file, "mnuNew", "新規作成(&N)"), &QAction::triggered, this, &MainWindow::newDocument);
    file->addSeparator();
    connect(addCommand(file, "mnuOpen", "新しくデータを開く(&O)", QKeySequence("Ctrl+O")), &QAction::triggered, this,
            &MainWindow::openData);
    mnuAdd_ = addCommand(file, "mnuAdd", "データの追加(&A)", QKeySequence("Ctrl+A"));
    connect(mnuAdd_, &QAction::triggered, this, &MainWindow::addData);
    file->addSeparator();
    mnuSave_ = addCommand(file, "mnuSave", "上書き保存(&S)");
    connect(mnuSave_, &QAction::triggered, this, &MainWindow::saveOverwrite);
    mnuSaveAs_ = addCommand(file, "mnuSaveAs", "名前を付けて保存(&A)");
    connect(mnuSaveAs_, &QAction::triggered, this, &MainWindow::saveAs);
    file->addSeparator();
    mnuPrinterset_ = addCommand(file, "mnuPrinterset", "ﾌﾟﾘﾝﾀの設定(&U)");
    connect(mnuPrinterset_, &QAction::triggered, this, &MainWindow::setUpPrinter);
    mnuPrint_ = addCommand(file, "mnuPrint", "印刷(&P)");
    connect(mnuPrint_, &QAction::triggered, this, &MainWindow::printPage);
    file->addSeparator();
    mnuExit_ = addCommand(file, "mnuExit", "終了(&X)");
    connect(mnuExit_, &QAction::triggered, this, &MainWindow::exitProgram);

    QMenu* edit = menuBar()->addMenu("編集(&E)");
    edit->setObjectName("mnuEdit");
    mnuEdit_ = edit;
    mnuDataEdit_ = addCommand(edit, "mnuDataEdit", "ﾃﾞｰﾀの編集", QKeySequence(Qt::Key_F2));
    mnuAutoFill_ = edit->addMenu("ﾃﾞｰﾀ編集時のｵｰﾄﾌｨﾙ(&F)");
    mnuAutoFill_->setObjectName("mnuAutoFill");
    const char* autoFillCaptions[] = {"なし(&N)", "下方向(&D)", "右方向(&R)"};
    for (int i = 0; i < 3; ++i) {
        QAction* item = addCommand(mnuAutoFill_, "mnuAutoFillItem", autoFillCaptions[i]);
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { setAutoFill(i); });
        autoFillItems_.append(item);
    }
    edit->addSeparator();
    mnuDrawStyle_ = edit->addMenu(qs(kDrawStyleMenuCaption));
    mnuDrawStyle_->setObjectName("mnuDrawStyle");
    buildBulkMenu();
    edit->addSeparator();
    mnuTitleDefo_ = addCommand(edit, "mnuTitleDefo", "ﾀｲﾄﾙ表示位置をﾃﾞﾌｫﾙﾄにする。");
    connect(mnuTitleDefo_, &QAction::triggered, this, &MainWindow::setTitlesToDefault);
    edit->addSeparator();
    mnuCut_ = addCommand(edit, "mnuCut", "切り取り(&T)", QKeySequence("Ctrl+X"));
    mnuCopy_ = addCommand(edit, "mnuCopy", "コピー(&C)", QKeySequence("Ctrl+C"));
    mnuPaste_ = addCommand(edit, "mnuPaste", "貼り付け(&P)", QKeySequence("Ctrl+P"));
    mnuDelete_ = addCommand(edit, "mnuDelete", "削除(&D)", QKeySequence(Qt::Key_Delete));
    mnuInsertRow_ = addCommand(edit, "mnuInsertRow", "行の挿入(&A)", QKeySequence("Ctrl+R"));
    edit->addSeparator();
    mnuClipPaste_ = addCommand(edit, "mnuClipPaste", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀの張り付け(&P)", QKeySequence("Ctrl+V"));
    connect(mnuClipPaste_, &QAction::triggered, this, &MainWindow::importClipboard);
    edit->addSeparator();
    mnuMetaPaste_ = addCommand(edit, "mnuMetaPaste", "画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー(&G)", QKeySequence("Ctrl+G"));
    connect(mnuMetaPaste_, &QAction::triggered, this, &MainWindow::copyImage);
    mnuMetaSave_ = addCommand(edit, "mnuMetaSave", "画像をﾌｧｲﾙに保存(&S)");
    connect(mnuMetaSave_, &QAction::triggered, this, &MainWindow::saveImage);

    QMenu* view = menuBar()->addMenu("表示(&V)");
    view->setObjectName("mnuView");
    mnuGraphVisible_ = addCommand(view, "mnuGraphVisible", "ｸﾞﾗﾌの表示(&G)", QKeySequence("Ctrl+S"));
    mnuGraphVisible_->setCheckable(true);
    connect(mnuGraphVisible_, &QAction::triggered, this, &MainWindow::showGraphView);
    view->addSeparator();
    mnuDataVisible_ = addCommand(view, "mnuDataVisible", "ﾃﾞｰﾀの一覧表示(&D)");
    mnuDataVisible_->setCheckable(true);
    connect(mnuDataVisible_, &QAction::triggered, this, &MainWindow::showDataList);
    view->addSeparator();
    mnuPropertyShow_ = addCommand(view, "mnuPropertyShow", "ﾌﾟﾛﾊﾟﾃｨｰｳｨﾝﾄﾞｳ(&P)");
    mnuPropertyShow_->setCheckable(true);
    mnuPropertyShow_->setChecked(true);
    connect(mnuPropertyShow_, &QAction::triggered, this, &MainWindow::togglePropertyWindow);

    mnuDraw_ = menuBar()->addAction("描画(&D)");
    mnuDraw_->setObjectName("mnuDraw");
    connect(mnuDraw_, &QAction::triggered, this, [this] { drawGraph(); });

    QMenu* tools = menuBar()->addMenu("ツール(&T)");
    tools->setObjectName("mnuTool");
    connect(addCommand(tools, "mnuConverter", "数式→データコンバータ"), &QAction::triggered, this,
            &MainWindow::showFormulaConverter);
    tools->addSeparator();
    connect(addCommand(tools, "mnuGraphPaper", "ｸﾞﾗﾌ用紙ｶｽﾀﾏｲｽﾞｳｨｻﾞｰﾄﾞ(&G)"), &QAction::triggered, this,
            &MainWindow::showPaperWizard);
    connect(addCommand(tools, "mnuDetailedP", "ﾌﾟﾘﾝﾀｰ詳細設定ｳｨｻﾞｰﾄﾞ(&P)"), &QAction::triggered, this,
            &MainWindow::showPrinterWizard);

    QMenu* help = menuBar()->addMenu("ﾍﾙﾌﾟ(&H)");
    help->setObjectName("mnuHelp");
    connect(addCommand(help, "mnuHelpShow", "ﾍﾙﾌﾟの表示", QKeySequence("Ctrl+H")), &QAction::triggered, this,
            &MainWindow::showHelp);
    connect(addCommand(help, "mnuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)"), &QAction::triggered, this, &MainWindow::showAbout);

    new MenuBarKeys(menuBar());

    // The data list's editing is not in this program yet.
    for (QAction* later : {mnuDataEdit_, mnuCut_, mnuCopy_, mnuPaste_, mnuDelete_, mnuInsertRow_}) {
        later->setEnabled(false);
    }
}

void MainWindow::buildBulkMenu() {
    const char* itemNames[] = {"mnuAllAxis", "mnuAllMark", "mnuAllStyle", "mnuAllPattern", "mnuAllColor", "mnuAllLineW"};
    for (int column = 1; column < kStyleColumns; ++column) {
        QMenu* submenu = mnuDrawStyle_->addMenu(qs(kAllSeriesSubmenuCaptions[static_cast<std::size_t>(column - 1)]));
        submenu->setObjectName(QString(itemNames[column - 1]) + "Menu");
        const std::vector<std::string_view> items = allSeriesMenuItems(column);
        for (int index = 0; index < static_cast<int>(items.size()); ++index) {
            QAction* action = addCommand(submenu, itemNames[column - 1], qs(items[static_cast<std::size_t>(index)]));
            action->setData(index);
            connect(action, &QAction::triggered, this, [this, column, index] {
                styleTable_->hideLists();
                applyToAllSeries(workspace_.document, workspace_.styles, column, index);
                refreshStyleTable();
            });
        }
    }
}

}  // namespace kelvaro
