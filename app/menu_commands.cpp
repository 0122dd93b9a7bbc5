// The menu commands' actions and what each triggers.
#include "app/menu_commands.h"

#include <QAction>
#include <QKeySequence>

#include "app/main_window.h"

namespace kelvaro {
namespace {

// Each action is parented to `owner`, so it is destroyed with its group. Its objectName is how
// other code finds it. The default empty key sequence skips setShortcut, so the action gets no
// shortcut at all.
QAction* command(QObject* owner, const char* name, const QString& caption,
                 const QKeySequence& shortcut = QKeySequence()) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// Hands back the same pointer, so it can wrap command() inside a member initializer.
QAction* checkable(QAction* action) {
    action->setCheckable(true);
    return action;
}

// All three choices share one objectName and are told apart only by their data, which matches
// their caption order: none is 0, down is 1, right is 2.
QList<QAction*> autoFillCommands(QObject* owner) {
    QList<QAction*> items;
    const char* captions[] = {"なし(&N)", "下方向(&D)", "右方向(&R)"};
    for (int i = 0; i < 3; ++i) {
        // The loop bound of 3 is the length of `captions`.
        QAction* item = checkable(command(owner, "mnuAutoFillItem", captions[i]));
        item->setData(i);
        items.append(item);
    }
    return items;
}

}  // namespace

// The window is the group's parent and the receiver of every connection, so the group, its actions
// and their connections all end with the window. The initializer list follows the header's member
// order, so each action exists before the body connects it.
FileCommands::FileCommands(MainWindow& window)
    : QObject(&window),
      newDocument(command(this, "mnuNew", "新規作成(&N)")),
      open(command(this, "mnuOpen", "新しくデータを開く(&O)", QKeySequence("Ctrl+O"))),
      add(command(this, "mnuAdd", "データの追加(&A)", QKeySequence("Ctrl+A"))),
      save(command(this, "mnuSave", "上書き保存(&S)")),
      saveAs(command(this, "mnuSaveAs", "名前を付けて保存(&A)")),
      exit(command(this, "mnuExit", "終了(&X)")) {
    connect(newDocument, &QAction::triggered, &window, &MainWindow::newDocument);
    connect(open, &QAction::triggered, &window, &MainWindow::openData);
    connect(add, &QAction::triggered, &window, &MainWindow::addData);
    connect(save, &QAction::triggered, &window, &MainWindow::saveOverwrite);
    connect(saveAs, &QAction::triggered, &window, &MainWindow::saveAs);
    connect(exit, &QAction::triggered, &window, &MainWindow::exitProgram);
}

// Ctrl+G is the only shortcut in this group.
OutputCommands::OutputCommands(MainWindow& window)
    : QObject(&window),
      printerSetup(command(this, "mnuPrinterset", "ﾌﾟﾘﾝﾀの設定(&U)")),
      print(command(this, "mnuPrint", "印刷(&P)")),
      copyImage(command(this, "mnuMetaPaste", "画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにコピー(&G)", QKeySequence("Ctrl+G"))),
      saveImage(command(this, "mnuMetaSave", "画像をﾌｧｲﾙに保存(&S)")) {
    connect(printerSetup, &QAction::triggered, &window, &MainWindow::setUpPrinter);
    connect(print, &QAction::triggered, &window, &MainWindow::printPage);
    connect(copyImage, &QAction::triggered, &window, &MainWindow::copyImage);
    connect(saveImage, &QAction::triggered, &window, &MainWindow::saveImage);
}

// The six data-list actions get shortcuts (F2, Ctrl+X, Ctrl+C, Ctrl+P, Delete, Ctrl+R) but are
// disabled at the end of this constructor. A disabled action's shortcut does not fire, so these
// keys do nothing until other code enables the actions.
EditCommands::EditCommands(MainWindow& window)
    : QObject(&window),
      dataEdit(command(this, "mnuDataEdit", "ﾃﾞｰﾀの編集", QKeySequence(Qt::Key_F2))),
      autoFillItems(autoFillCommands(this)),
      titleDefault(command(this, "mnuTitleDefo", "ﾀｲﾄﾙ表示位置をﾃﾞﾌｫﾙﾄにする。")),
      cut(command(this, "mnuCut", "切り取り(&T)", QKeySequence("Ctrl+X"))),
      copy(command(this, "mnuCopy", "コピー(&C)", QKeySequence("Ctrl+C"))),
      paste(command(this, "mnuPaste", "貼り付け(&P)", QKeySequence("Ctrl+P"))),
      remove(command(this, "mnuDelete", "削除(&D)", QKeySequence(Qt::Key_Delete))),
      insertRow(command(this, "mnuInsertRow", "行の挿入(&A)", QKeySequence("Ctrl+R"))),
      clipboardData(command(this, "mnuClipPaste", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからﾃﾞｰﾀの張り付け(&P)", QKeySequence("Ctrl+V"))),
      keepStyles(checkable(command(this, "mnuKeepStyles", "ﾃﾞｰﾀ編集後も書式を保持"))),
      drawOnChange(checkable(command(this, "mnuDrawOnChange", "変更時に自動描画"))) {
    // The lambda copies `i`, so each item passes its own index. For example, clicking the third
    // item calls setAutoFill(2).
    for (int i = 0; i < autoFillItems.size(); ++i)
        connect(autoFillItems[i], &QAction::triggered, &window, [&window, i] { window.setAutoFill(i); });
    connect(titleDefault, &QAction::triggered, &window, &MainWindow::setTitlesToDefault);
    connect(clipboardData, &QAction::triggered, &window, &MainWindow::importClipboard);
    // `toggled` fires on any change of the check state, including setChecked from code, so the
    // window's options follow the check mark. The whole EditOptions is read, one field is changed
    // and the whole is written back, so the other field keeps its value.
    connect(keepStyles, &QAction::toggled, &window, [&window](bool on) {
        EditOptions options = window.editOptions();
        options.keepStylesAfterListEdit = on;
        window.setEditOptions(options);
    });
    connect(drawOnChange, &QAction::toggled, &window, [&window](bool on) {
        EditOptions options = window.editOptions();
        options.drawOnChange = on;
        window.setEditOptions(options);
    });
    // The data list's editing is not in this program yet.
    for (QAction* later : {dataEdit, cut, copy, paste, remove, insertRow}) later->setEnabled(false);
}

// Ctrl+S here shows the graph; the save command in FileCommands has no shortcut.
ViewCommands::ViewCommands(MainWindow& window)
    : QObject(&window),
      graphVisible(checkable(command(this, "mnuGraphVisible", "ｸﾞﾗﾌの表示(&G)", QKeySequence("Ctrl+S")))),
      dataVisible(checkable(command(this, "mnuDataVisible", "ﾃﾞｰﾀの一覧表示(&D)"))),
      propertyShow(checkable(command(this, "mnuPropertyShow", "ﾌﾟﾛﾊﾟﾃｨｰｳｨﾝﾄﾞｳ(&P)"))),
      draw(command(this, "mnuDraw", "描画(&D)")),
      watchFile(checkable(command(this, "mnuWatchFile", "ﾃﾞｰﾀﾌｧｲﾙの更新を監視"))) {
    // The check is set before the connections exist, so this first check does not call
    // togglePropertyWindow. Because these actions use `triggered`, a later setChecked from code
    // does not reach the window either.
    propertyShow->setChecked(true);
    connect(graphVisible, &QAction::triggered, &window, &MainWindow::showGraphView);
    connect(dataVisible, &QAction::triggered, &window, &MainWindow::showDataList);
    connect(propertyShow, &QAction::triggered, &window, &MainWindow::togglePropertyWindow);
    // A lambda with no parameters, so drawGraph is called with no arguments.
    connect(draw, &QAction::triggered, &window, [&window] { window.drawGraph(); });
    // `triggered` carries the action's new check state.
    connect(watchFile, &QAction::triggered, &window, &MainWindow::setDataFileWatched);
}

ToolCommands::ToolCommands(MainWindow& window)
    : QObject(&window),
      converter(command(this, "mnuConverter", "数式→データコンバータ")),
      paperWizard(command(this, "mnuGraphPaper", "ｸﾞﾗﾌ用紙ｶｽﾀﾏｲｽﾞｳｨｻﾞｰﾄﾞ(&G)")),
      printerWizard(command(this, "mnuDetailedP", "ﾌﾟﾘﾝﾀｰ詳細設定ｳｨｻﾞｰﾄﾞ(&P)")),
      helpShow(command(this, "mnuHelpShow", "ﾍﾙﾌﾟの表示", QKeySequence("Ctrl+H"))),
      about(command(this, "mnuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)")) {
    connect(converter, &QAction::triggered, &window, &MainWindow::showFormulaConverter);
    connect(paperWizard, &QAction::triggered, &window, &MainWindow::showPaperWizard);
    connect(printerWizard, &QAction::triggered, &window, &MainWindow::showPrinterWizard);
    connect(helpShow, &QAction::triggered, &window, &MainWindow::showHelp);
    connect(about, &QAction::triggered, &window, &MainWindow::showAbout);
}

}  // namespace kelvaro
