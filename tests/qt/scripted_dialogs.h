// Dialogs answered from a script, for driving the main window in tests.
#pragma once

#include <QStringList>
#include <deque>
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
    int saveCalls = 0;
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
    QString openFileName(QWidget*, const QString& folder, const QString&) override {
        script_.openFolders.push_back(folder);
        return take(script_.openAnswers);
    }
    QString saveFileName(QWidget*, const QString&, const QString&) override {
        ++script_.saveCalls;
        return take(script_.saveAnswers);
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
