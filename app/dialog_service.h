// How the window asks the user: message boxes and file dialogs behind one small interface, so
// that tests can answer them.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "document/user_message.h"

class QDialog;
class QPrinter;
class QWidget;

namespace kelvaro {

enum class DialogAnswer { Yes, No, Cancel };

class DialogService {
public:
    virtual ~DialogService() = default;
    // A box with one OK button.
    virtual void showMessage(QWidget* parent, const UserMessage& message) = 0;
    // Yes, No, Cancel; closing the box answers Cancel.
    virtual DialogAnswer askYesNoCancel(QWidget* parent, const UserMessage& message) = 0;
    // Yes, No; closing the box answers No.
    virtual DialogAnswer askYesNo(QWidget* parent, const UserMessage& message) = 0;
    // The chosen path, or an empty text when the dialog was cancelled. Filters are Qt filter
    // lists ("Name (*.ext);;...").
    virtual QString openFileName(QWidget* parent, const QString& folder, const QString& filters) = 0;
    // The save dialog does not ask about an existing file itself; the caller asks once it knows
    // the final name.
    virtual QString saveFileName(QWidget* parent, const QString& proposedPath, const QString& filters) = 0;
    // The same, starting on filter `filterIndex` (0-based) and reporting the filter chosen in it.
    // By default the filter stays the one it started on.
    virtual QString saveFileNameWithFilter(QWidget* parent, const QString& proposedPath, const QString& filters,
                                           int& filterIndex) {
        (void)filterIndex;
        return saveFileName(parent, proposedPath, filters);
    }
    // One of `items` from a list, the first preselected: its index, or -1 when cancelled. By
    // default the first.
    virtual int chooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items) {
        (void)parent;
        (void)title;
        (void)label;
        return items.isEmpty() ? -1 : 0;
    }
    // A dialog of the program's own, modal: QDialog::Accepted or Rejected.
    virtual int runDialog(QDialog& dialog);
    // The printer dialog on `printer`; true when the user accepted it. By default nothing is
    // shown and nothing changes.
    virtual bool setupPrinter(QWidget* parent, QPrinter& printer) {
        (void)parent;
        (void)printer;
        return false;
    }
    // Runs `work` off the window's thread while a progress box shows `label` and a cancel button
    // that sets `cancel`; the window keeps answering meanwhile. Returns once the work is done.
    virtual void runWork(QWidget* parent, const QString& label, std::atomic<bool>& cancel,
                         const std::function<void()>& work);
};

// A message box as the real dialogs show it: Japanese lines kept whole up to a sensible width.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const UserMessage& message,
                                            QMessageBox::StandardButtons buttons);

// The real dialogs.
class QtDialogService : public DialogService {
public:
    void showMessage(QWidget* parent, const UserMessage& message) override;
    DialogAnswer askYesNoCancel(QWidget* parent, const UserMessage& message) override;
    DialogAnswer askYesNo(QWidget* parent, const UserMessage& message) override;
    QString openFileName(QWidget* parent, const QString& folder, const QString& filters) override;
    QString saveFileName(QWidget* parent, const QString& proposedPath, const QString& filters) override;
    QString saveFileNameWithFilter(QWidget* parent, const QString& proposedPath, const QString& filters,
                                   int& filterIndex) override;
    bool setupPrinter(QWidget* parent, QPrinter& printer) override;
    int chooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items) override;
};

}  // namespace kelvaro
