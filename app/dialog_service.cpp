// The real message boxes and file dialogs.
#include "app/dialog_service.h"

#include <QDialog>

#include <QFileDialog>
#include <QPrintDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cmath>

#include "app/path_text.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

// Runs `dialog` modally and returns its result code.
int DialogService::runDialog(QDialog& dialog) { return dialog.exec(); }

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Critical: return QMessageBox::Critical;
    }
    // A value outside the four cases gives a box with no icon.
    return QMessageBox::NoIcon;
}

int runBox(QWidget* parent, const UserMessage& message, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton escapeButton) {
    const std::unique_ptr<QMessageBox> box = makeMessageBox(parent, message, buttons);
    // The escape button decides what Escape or the close button returns; the box is deleted when
    // this function returns.
    box->setEscapeButton(escapeButton);
    return box->exec();
}

QRect availableArea(const QWidget* parent) {
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The screen of the parent is used, else the primary screen; with no screen at all a 1024×768
    // area is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Qt's own dialog, for its Japanese texts and a size that shows the names and dates in full.
void prepareFileDialog(QFileDialog& dialog) {
    // A native dialog has no Qt child widgets, so the column layout below would find no
    // "treeView".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QRect area = availableArea(dialog.parentWidget());
    // At most 880×560, and at most nine tenths of the available area: an area of 800×600 gives
    // 720×540.
    dialog.resize(std::min(880, area.width() * 9 / 10), std::min(560, area.height() * 9 / 10));
    // The detail columns are laid out once the dialog is shown: size, type and date get the room
    // their texts need, the name the rest.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!details) return;
        QHeaderView* header = details->header();
        const QFontMetrics metrics(details->font());
        const int pad = 3 * metrics.averageCharWidth();
        const QString samples[] = {QStringLiteral("999.99 KiB"), QStringLiteral("CSV document"),
                                   QStringLiteral("31 Dec 2026 23:59:59")};
        int rest = details->viewport()->width();
        // Only columns 1 to 3 that exist are sized, each to the larger of its hint and its sample
        // text plus three average character widths.
        for (int column = 1; column < header->count() && column <= 3; ++column) {
            const int width =
                std::max(header->sectionSizeHint(column), metrics.horizontalAdvance(samples[column - 1]) + pad);
            header->resizeSection(column, width);
            rest -= width;
        }
        // The name column gets the width left over, but never less than its hint: a viewport of
        // 800 with columns of 100, 120 and 180 leaves 400.
        header->resizeSection(0, std::max(rest, header->sectionSizeHint(0)));
    });
}

QString chosenFile(QFileDialog& dialog) {
    // A cancelled dialog or an empty selection gives an empty string.
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const UserMessage& message,
                                            QMessageBox::StandardButtons buttons) {
    // The box has `parent` as its Qt parent, but the unique_ptr owns it.
    auto box = std::make_unique<QMessageBox>(boxIcon(message.icon), qtString(message.title), qtString(message.text),
                                             buttons, parent);
    if (!message.detailedText.empty()) box->setDetailedText(qtString(message.detailedText));
    // Qt wraps a line wider than about 500 pixels at any character of Japanese text, which can
    // leave "た。" alone on the next line. A line that fits a sensible width stays whole; a longer
    // one is cut into lines of equal length.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The line limit is two thirds of the screen's available width, kept between 320 and 720
        // pixels.
        const int limit = std::max(320, std::min(720, availableArea(parent).width() * 2 / 3));
        const int parts = std::max(1, static_cast<int>(std::ceil(double(widest) / limit)));
        // Example: a widest line of 1500 pixels with a limit of 720 gives ceil(1500 / 720) = 3
        // parts, so the label is at least 500 pixels plus one average character plus 2 wide; a
        // line of 400 pixels gives 400 plus one character plus 2.
        label->setMinimumWidth(std::min(limit, widest / parts + metrics.averageCharWidth()) + 2);
    }
    return box;
}

void QtDialogService::showMessage(QWidget* parent, const UserMessage& message) {
    runBox(parent, message, QMessageBox::Ok, QMessageBox::Ok);
}

DialogAnswer QtDialogService::askYesNoCancel(QWidget* parent, const UserMessage& message) {
    // Escape, the close button and any unexpected result code all give Cancel.
    switch (runBox(parent, message, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes: return DialogAnswer::Yes;
    case QMessageBox::No: return DialogAnswer::No;
    default: return DialogAnswer::Cancel;
    }
}

DialogAnswer QtDialogService::askYesNo(QWidget* parent, const UserMessage& message) {
    // Escape and the close button give No.
    return runBox(parent, message, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes
               ? DialogAnswer::Yes
               : DialogAnswer::No;
}

QString QtDialogService::openFileName(QWidget* parent, const QString& folder, const QString& filters) {
    QFileDialog dialog(parent, QString(), dialogStartPath(folder), filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name that does not exist comes back, so that the reader answers it with its own
    // "ファイルが見つかりません。" rather than the dialog with Qt's message.
    dialog.setFileMode(QFileDialog::AnyFile);
    prepareFileDialog(dialog);
    return chosenFile(dialog);
}

QString QtDialogService::saveFileName(QWidget* parent, const QString& proposedPath, const QString& filters) {
    QFileDialog dialog(parent, QString(), dialogStartPath(proposedPath), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks nothing when the chosen file already exists.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepareFileDialog(dialog);
    return chosenFile(dialog);
}

QString QtDialogService::saveFileNameWithFilter(QWidget* parent, const QString& proposedPath, const QString& filters,
                                                int& filterIndex) {
    QFileDialog dialog(parent);
    dialog.setObjectName("ComDlgMetaSave");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // `filterIndex` is both input and output: it picks the filter shown first if it is in range,
    // and on acceptance receives the index of the chosen filter, -1 if that filter is not in the
    // list; on cancel it stays unchanged.
    const QStringList filterList = filters.split(QStringLiteral(";;"));
    dialog.setNameFilters(filterList);
    if (filterIndex >= 0 && filterIndex < filterList.size()) dialog.selectNameFilter(filterList[filterIndex]);
    // A file is preselected only when a path was proposed.
    if (!proposedPath.isEmpty()) dialog.selectFile(dialogStartPath(proposedPath));
    prepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    filterIndex = static_cast<int>(filterList.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}

bool QtDialogService::setupPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName("ComDlgPrinter");
    // True only when the dialog was accepted, which is when it writes the chosen settings into
    // `printer`.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvaro
