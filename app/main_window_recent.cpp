// The main window's recent files (the file menu's list of the files last opened or saved) and
// the files dropped on the window.
#include "app/main_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QMenu>

#include "app/main_window_support.h"
#include "app/path_text.h"
#include "config/recent_files.h"
#include "document/atomic_file.h"

namespace kelvaro {

using namespace window;

namespace {

// The first local file among the dropped URLs, as its bytes: the URL's percent-encoding holds
// them exactly, where a decoded text would lose a name that is no UTF-8.
std::optional<std::string> droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty()) return bytes.toStdString();
    }
    return std::nullopt;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<std::string> path = droppedFile(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    // After the drop has ended, so that the program the file came from is not held by the
    // save prompt.
    QTimer::singleShot(0, this, [this, file = *path] {
        if (askSave()) openNamedFile(file);
    });
}

void MainWindow::rememberRecentFile(const std::string& pathBytes) {
    recentFiles_ = kelvaro::rememberRecentFile(recentFiles_, pathBytes);
    writeRecentFiles(settingsFile_, recentFiles_);
    showRecentFiles();
}

void MainWindow::showRecentFiles() {
    // Not clear(): the item being triggered may be the one that calls this.
    for (QAction* old : mnuRecentFiles_->actions()) {
        mnuRecentFiles_->removeAction(old);
        old->deleteLater();
    }
    for (std::size_t i = 0; i < recentFiles_.size(); ++i) {
        QString shown = pathText(recentFiles_[i]);
        shown.replace('&', "&&");
        QAction* item = mnuRecentFiles_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        item->setObjectName("mnuRecentFile");
        const int index = static_cast<int>(i);
        item->setData(index);
        connect(item, &QAction::triggered, this, [this, index] { openRecentFile(index); });
    }
    mnuRecentFiles_->setEnabled(!recentFiles_.empty());
}

void MainWindow::openRecentFile(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= recentFiles_.size()) return;
    const std::string path = recentFiles_[static_cast<std::size_t>(index)];
    if (pathIsMissing(path)) {
        recentFiles_ = forgetRecentFile(recentFiles_, path);
        writeRecentFiles(settingsFile_, recentFiles_);
        showRecentFiles();
        dialogs_->showMessage(this, UserMessage{"最近使ったﾌｧｲﾙ",
                                                "ファイルが見つかりません。\n" + utf8(pathText(path)) +
                                                    "\n最近使ったﾌｧｲﾙの一覧から削除しました。",
                                                MessageIcon::Warning});
        return;
    }
    if (!askSave()) return;
    openNamedFile(path);
}

}  // namespace kelvaro
