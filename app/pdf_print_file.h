// Printing into a PDF file where no printer is installed: the file the user chose gets the whole
// PDF, or nothing.
#pragma once

#include <QString>

#include <string_view>

#include "document/user_message.h"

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

private:
    QString path_;
};

}  // namespace kelvaro
