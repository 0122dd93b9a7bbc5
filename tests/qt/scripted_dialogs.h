// Dialogs answered from a script, for driving the main window in tests.
#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "app/dialog_service.h"

namespace kelvaro {

struct DialogScript {
    std::deque<QString> openAnswers;  // an empty text or none left: cancelled
    std::deque<QString> saveAnswers;
    std::deque<DialogAnswer> questionAnswers;  // none left: Cancel (Yes/No/Cancel) or No (Yes/No)
    std::vector<UserMessage> shown;            // boxes with one button
    std::vector<UserMessage> asked;            // questions
    std::vector<QString> openFolders;
    std::vector<QString> openFilters;  // the filters each open dialog offered
    int saveCalls = 0;
    std::deque<int> saveFilterAnswers;  // the filter chosen in a save dialog with filters; none left: as offered
    std::vector<QString> saveFilters;   // the filters each such dialog offered
    std::deque<bool> printerAnswers;    // the printer dialog: accepted or not; none left: cancelled
    int printerSetups = 0;
    // The printer dialog's choice, made on the printer when it is accepted.
    std::function<void(QPrinter&)> printerChoice;
    std::vector<QString> workLabels;  // what each progress box said, in order
    // Run before the work of the progress box with that index (0-based), on the window's thread.
    std::function<void(std::size_t)> beforeWork;
    // The program's own modal dialogs: each answer fills the dialog and returns its result; none
    // left: rejected.
    std::deque<std::function<int(QDialog&)>> dialogAnswers;
    int dialogRuns = 0;
    // Choices from a list: the index chosen; none left: cancelled. Each list offered, with its title.
    std::deque<int> choiceAnswers;
    std::vector<QStringList> choiceItems;
    std::vector<QString> choiceTitles;
};

class ScriptedDialogs : public DialogService {
public:
    explicit ScriptedDialogs(DialogScript& script) : script_(script) {}

    void showMessage(QWidget*, const UserMessage& message) override { script_.shown.push_back(message); }
    DialogAnswer askYesNoCancel(QWidget*, const UserMessage& message) override {
        script_.asked.push_back(message);
        return next(DialogAnswer::Cancel);
    }
    DialogAnswer askYesNo(QWidget*, const UserMessage& message) override {
        script_.asked.push_back(message);
        return next(DialogAnswer::No);
    }
    QString openFileName(QWidget*, const QString& folder, const QString& filters) override {
        script_.openFolders.push_back(folder);
        script_.openFilters.push_back(filters);
        return take(script_.openAnswers);
    }
    QString saveFileName(QWidget*, const QString&, const QString&) override {
        ++script_.saveCalls;
        return take(script_.saveAnswers);
    }
    QString saveFileNameWithFilter(QWidget*, const QString&, const QString& filters, int& filterIndex) override {
        ++script_.saveCalls;
        script_.saveFilters.push_back(filters);
        if (!script_.saveFilterAnswers.empty()) {
            filterIndex = script_.saveFilterAnswers.front();
            script_.saveFilterAnswers.pop_front();
        }
        return take(script_.saveAnswers);
    }
    bool setupPrinter(QWidget*, QPrinter& printer) override {
        ++script_.printerSetups;
        if (script_.printerAnswers.empty()) return false;
        const bool accepted = script_.printerAnswers.front();
        script_.printerAnswers.pop_front();
        if (accepted && script_.printerChoice) script_.printerChoice(printer);
        return accepted;
    }
    // The real progress box and thread: the work is what is tested.
    void runWork(QWidget* parent, const QString& label, std::atomic<bool>& cancel,
                 const std::function<void()>& work) override {
        script_.workLabels.push_back(label);
        if (script_.beforeWork) script_.beforeWork(script_.workLabels.size() - 1);
        DialogService::runWork(parent, label, cancel, work);
    }

    int chooseItem(QWidget*, const QString& title, const QString&, const QStringList& items) override {
        script_.choiceTitles.push_back(title);
        script_.choiceItems.push_back(items);
        if (script_.choiceAnswers.empty()) return -1;
        const int answer = script_.choiceAnswers.front();
        script_.choiceAnswers.pop_front();
        return answer;
    }

    int runDialog(QDialog& dialog) override {
        ++script_.dialogRuns;
        if (script_.dialogAnswers.empty()) return QDialog::Rejected;
        const std::function<int(QDialog&)> answer = script_.dialogAnswers.front();
        script_.dialogAnswers.pop_front();
        return answer(dialog);
    }

private:
    DialogAnswer next(DialogAnswer fallback) {
        if (script_.questionAnswers.empty()) return fallback;
        const DialogAnswer answer = script_.questionAnswers.front();
        script_.questionAnswers.pop_front();
        return answer;
    }
    static QString take(std::deque<QString>& answers) {
        if (answers.empty()) return QString();
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    DialogScript& script_;
};

}  // namespace kelvaro
