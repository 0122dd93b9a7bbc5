// Printing into a PDF file where no printer is installed: the pages go into a scratch file, which
// is then written whole onto the file the user chose, or not at all.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include "document/user_message.h"

class QPrinter;
class QWidget;

namespace kelvaro {

class DialogService;

// "NAME は既に存在します。\n上書きしますか？" under `title`.
UserMessage replaceFileQuestion(const char* title, const QString& path);
// "ファイルを保存できませんでした。" with the full path, under `title`.
UserMessage fileNotWrittenMessage(const char* title, const QString& path);

class PdfPrintFile {
public:
    // Asks for the file (".pdf" added when missing; a question before replacing one) and points
    // `printer` at the scratch file. False when the user cancelled or no scratch file can be made
    // (the message then shown).
    bool choose(DialogService& dialogs, QWidget* parent, const char* title, QPrinter& printer);
    // Writes what was printed onto the chosen file; shows the message when it cannot.
    bool keep(DialogService& dialogs, QWidget* parent, const char* title, const QPrinter& printer) const;

private:
    QString path_;
    QTemporaryDir scratch_;
};

}  // namespace kelvaro
