// Printing into a PDF file.
#include "app/pdf_print_file.h"

#include <QFileInfo>

#include "app/dialog_service.h"
#include "document/atomic_file.h"

namespace kelvaro {

namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

UserMessage replaceFileQuestion(const char* title, const QString& path) {
    return {title, utf8(QFileInfo(path).fileName()) + " は既に存在します。\n上書きしますか？", MessageIcon::Warning};
}

UserMessage fileNotWrittenMessage(const char* title, const QString& path) {
    return {title, "ファイルを保存できませんでした。\n" + utf8(QFileInfo(path).absoluteFilePath()),
            MessageIcon::Warning};
}

bool PdfPrintFile::choose(DialogService& dialogs, QWidget* parent, const char* title) {
    QString proposed;
    for (;;) {
        // The first dialog opens with no name. After the user declines a replacement, it reopens
        // on the name they typed.
        const QString chosen = dialogs.saveFileName(parent, proposed, QStringLiteral("PDF (*.pdf)"));
        if (chosen.isEmpty()) return false;
        // "a.PDF" is kept and "a" becomes "a.pdf"; the existence check and the question use the
        // name with the suffix added.
        path_ = chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + ".pdf";
        if (!QFileInfo::exists(path_) ||
            dialogs.askYesNo(parent, replaceFileQuestion(title, path_)) == DialogAnswer::Yes)
            return true;
        proposed = chosen;
    }
}

bool PdfPrintFile::keep(DialogService& dialogs, QWidget* parent, const char* title, std::string_view pdf) const {
    // An empty PDF counts as a failure and the file is never touched; otherwise the outcome is
    // writeWholeFile's ok flag.
    const bool written = !pdf.empty() && writeWholeFile(utf8(path_), pdf).ok;
    if (!written) dialogs.showMessage(parent, fileNotWrittenMessage(title, path_));
    return written;
}

}  // namespace kelvaro
