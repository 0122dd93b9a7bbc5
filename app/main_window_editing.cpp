// The main window's share of canvas editing, the data list and the title font dialog: their
// signals reach the commands here, and the Edit menu's list commands follow the list.
#include "app/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/frame_editor.h"
#include "app/main_window_support.h"
#include "app/menu_commands.h"
#include "app/property_sheet.h"
#include "app/title_font_dialog.h"
#include "settings/units.h"

namespace kelvaro {

using namespace window;

void MainWindow::connectEditing() {
    // The editor has changed the settings when it reports a drop; the history's copy still holds
    // them as they were, so the drop and its draw are one step.
    connect(frameEditor_, &FrameEditor::frameDropped, this, [this](bool resized) {
        runStep(resized ? kStepFrameResize : kStepFrameDrop, [this] {
            for (int row = kRowMarginLeft; row <= kRowGraphHeight; ++row)
                sheet_->setValue(row, qs(workspace_.graph.sheetText[static_cast<std::size_t>(row)]));
            drawGraph();
        });
    });
    connect(frameEditor_, &FrameEditor::titleDropped, this,
            [this] { runStep(kStepTitleDrop, [this] { drawGraph(); }); });
    connect(frameEditor_, &FrameEditor::monitorChanged, this,
            [this](const QString& x, const QString& y1, const QString& y2) {
                if (!x.isEmpty()) counterX_->setText(x);
                if (!y1.isEmpty()) counterY1_->setText(y1);
                if (!y2.isEmpty()) counterY2_->setText(y2);
            });
    connectDataList();
    connectFontDialog();
}

void MainWindow::connectDataList() {
    connect(dataList_, &DataListView::entryCommitted, this,
            [this] { runStep(kStepListEntry, [this] { takeListEntry(); }); });
    connect(dataList_, &DataListView::blockEdited, this, [this] {
        workspace_.document.state.listEdited = true;
        updateListCommands();
    });
    // Del belongs to the edit box while it is open.
    connect(dataList_, &DataListView::editingStarted, this, [this] { edits_->remove->setVisible(false); });
    connect(dataList_, &DataListView::editingEnded, this, [this] { edits_->remove->setVisible(true); });
    connect(dataList_, &DataListView::popupRequested, this, [this](const QPoint& globalPos) {
        updateListCommands();
        mnuEdit_->popup(globalPos);
    });
    connect(dataList_->selectionModel(), &QItemSelectionModel::currentChanged, this, &MainWindow::updateListCommands);
    connect(mnuEdit_, &QMenu::aboutToShow, this, &MainWindow::updateListCommands);
    connect(edits_->dataEdit, &QAction::triggered, dataList_, &DataListView::startEditing);
    connect(edits_->copy, &QAction::triggered, dataList_, &DataListView::copyBlock);
    // A copy marks the list edited but changes no text: no step.
    connect(edits_->copy, &QAction::triggered, this, &MainWindow::absorbChanges);
    // The list's commands that change its texts are steps of the history.
    struct ListStep {
        QAction* action;
        std::string_view name;
        void (DataListView::*command)();
    };
    const ListStep listSteps[] = {{edits_->cut, kStepCut, &DataListView::cutBlock},
                                  {edits_->remove, kStepDelete, &DataListView::deleteBlock},
                                  {edits_->paste, kStepPaste, &DataListView::paste},
                                  {edits_->insertRow, kStepInsertRow, &DataListView::insertRowHere}};
    for (const ListStep& step : listSteps) {
        DataListView* list = dataList_;
        const auto command = step.command;
        connect(step.action, &QAction::triggered, this,
                [this, list, command, name = step.name] { runStep(name, [list, command] { (list->*command)(); }); });
    }
    for (QAction* command : {edits_->copy, edits_->cut, edits_->remove, edits_->paste, edits_->insertRow})
        connect(command, &QAction::triggered, this, &MainWindow::updateListCommands);
}

void MainWindow::connectFontDialog() {
    fontDialog_ = new TitleFontDialog(this);
    sheet_->fontButton()->setEnabled(true);
    // A click on the button must not take the focus from the title's text box: that would commit
    // the entry and hide the button before the click lands. The box stands in for it.
    sheet_->fontButton()->setFocusPolicy(Qt::ClickFocus);
    sheet_->fontButton()->setFocusProxy(sheet_->textEditor());
    connect(sheet_->fontButton(), &QToolButton::clicked, this, &MainWindow::showFontDialog);
    connect(fontDialog_, &TitleFontDialog::activated, this, [this] {
        fontDialog_->loadRecord(workspace_.graph.titleFonts[static_cast<std::size_t>(fontTarget_)]);
        sheet_->fontButton()->show();
    });
    connect(fontDialog_, &TitleFontDialog::chosen, this, [this] {
        runStep(kStepTitleFont, [this] {
            const GraphSettings before = workspace_.graph;
            fontDialog_->applyChoice(workspace_.graph.titleFonts[static_cast<std::size_t>(fontTarget_)]);
            if (!(workspace_.graph == before)) drawAfterChange();
        });
    });
    connect(fontDialog_, &TitleFontDialog::dismissed, this, [this] { sheet_->fontButton()->hide(); });
}

void MainWindow::updateListCommands() {
    const ListCommandStates states = listCommandStates(
        dataList_->listModel()->list(), viewStack_->currentWidget() == dataList_, dataList_->selectionStart());
    edits_->dataEdit->setEnabled(states.edit);
    edits_->copy->setEnabled(states.copy);
    edits_->cut->setEnabled(states.cut);
    edits_->paste->setEnabled(states.paste);
    edits_->remove->setEnabled(states.remove);
    edits_->insertRow->setEnabled(states.insertRow);
}

void MainWindow::takeListEntry() {
    DocumentState& state = workspace_.document.state;
    state.listEdited = true;
    state.modified = true;
    setDocumentCommandsEnabled(true);
    updateListCommands();
    emit documentCommandsShown();
}

void MainWindow::readBackEditedList() {
    if (!workspace_.document.state.listEdited) return;
    dataList_->discardEditing();
    bool sheetReset = false;
    dataList_->listModel()->changeAll([&](DataList& list) {
        sheetReset = takeListReadBack(
            workspace_, list, editOptions_.keepStylesAfterListEdit ? ListStyles::KeepExisting : ListStyles::Defaults);
    });
    if (sheetReset) setCanvasSize();
    frameEditor_->layOnFrame();
    refreshSheet();
    refreshStyleTable();
}

void MainWindow::showFontDialog() {
    fontDialog_->loadRecord(workspace_.graph.titleFonts[static_cast<std::size_t>(fontTarget_)]);
    // Beside the property pane at the height of the title's row, so that the row and its text box
    // stay in view.
    const int row = std::max(0, sheet_->currentRow());
    const QPoint rowTop = sheet_->viewport()->mapToGlobal(QPoint(0, sheet_->rowViewportPosition(row)));
    const QPoint paneLeft = propertyPane_->mapToGlobal(QPoint(0, 0));
    const QRect rows(paneLeft.x(), rowTop.y(), propertyPane_->width(), sheet_->rowHeight(row));
    fontDialog_->adjustSize();
    const QSize frameSize = fontDialog_->isVisible() ? fontDialog_->frameGeometry().size()
                                                     : fontDialog_->size() + kWindowDecorationAllowance;
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), frameSize);
    fontDialog_->move(placeBesideRows(rows, frameSize, area));
    fontDialog_->show();
    fontDialog_->raise();
    fontDialog_->activateWindow();
    sheet_->fontButton()->show();
}

}  // namespace kelvaro
