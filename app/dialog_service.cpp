// The real message boxes and file dialogs.
#include "app/dialog_service.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QMessageBox>

namespace kelvaro {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

int runBox(QWidget* parent, const UserMessage& message, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton escapeButton) {
    QMessageBox box(boxIcon(message.icon), QString::fromStdString(message.title),
                    QString::fromStdString(message.text), buttons, parent);
    box.setEscapeButton(escapeButton);
    return box.exec();
}

}  // namespace

void QtDialogService::showMessage(QWidget* parent, const UserMessage& message) {
    runBox(parent, message, QMessageBox::Ok, QMessageBox::Ok);
}

DialogAnswer QtDialogService::askYesNoCancel(QWidget* parent, const UserMessage& message) {
    switch (runBox(parent, message, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Cancel)) {
    case QMessageBox::Yes: return DialogAnswer::Yes;
    case QMessageBox::No: return DialogAnswer::No;
    default: return DialogAnswer::Cancel;
    }
}

DialogAnswer QtDialogService::askYesNo(QWidget* parent, const UserMessage& message) {
    return runBox(parent, message, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes
               ? DialogAnswer::Yes
               : DialogAnswer::No;
}

QString QtDialogService::openFileName(QWidget* parent, const QString& folder, const QString& filters) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filters);
}

QString QtDialogService::saveFileName(QWidget* parent, const QString& proposedPath, const QString& filters) {
    return QFileDialog::getSaveFileName(parent, QString(), proposedPath, filters, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogService::saveFileNameWithFilter(QWidget* parent, const QString& proposedPath, const QString& filters,
                                                int& filterIndex) {
    QFileDialog dialog(parent);
    dialog.setObjectName("ComDlgMetaSave");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filterList = filters.split(QStringLiteral(";;"));
    dialog.setNameFilters(filterList);
    if (filterIndex >= 0 && filterIndex < filterList.size()) dialog.selectNameFilter(filterList[filterIndex]);
    if (!proposedPath.isEmpty()) dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    filterIndex = static_cast<int>(filterList.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}

bool QtDialogService::setupPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName("ComDlgPrinter");
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvaro
