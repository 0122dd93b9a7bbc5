// Printing into a PDF file where no printer is installed: the pages go into a scratch file, which
// is then written whole onto the file the user chose, or not at all.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string_view>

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
    // Asks for the file (".pdf" added when missing; a question before replacing one). False when
    // the user cancelled.
    bool choose(DialogService& dialogs, QWidget* parent, const char* title);
    // Writes the PDF onto the chosen file, whole or not at all; shows the message when it cannot.
    bool keep(DialogService& dialogs, QWidget* parent, const char* title, std::string_view pdf) const;

    // The same for pages printed through `printer`: choose also points it at a scratch file (false,
    // with the message shown, when none can be made), and keep writes what was printed there.
    bool choose(DialogService& dialogs, QWidget* parent, const char* title, QPrinter& printer);
    bool keep(DialogService& dialogs, QWidget* parent, const char* title, const QPrinter& printer) const;

private:
    QString path_;
    QTemporaryDir scratch_;
};

}  // namespace kelvaro
