// The manual's window.
#include "app/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "config/config_folder.h"

namespace kelvaro {

// The installed data folder is tried first, so an installed manual is preferred over a copy beside
// the program; both candidates end in help/index.html.
QStringList helpIndexCandidates(const QString& programFolder) {
    const QString installed = QString::fromStdString(installedDataFolder(programFolder.toStdString()));
    return {QDir(installed).filePath("help/index.html"), QDir(programFolder).filePath("help/index.html")};
}

QString findHelpIndex(const QString& programFolder) {
    for (const QString& candidate : helpIndexCandidates(programFolder)) {
        // Only a regular file counts, and its canonical path is returned so that the browser
        // resolves relative links from the real folder.
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    }
    return QString();
}

// Qt::Window keeps this a top-level window even when it has a parent; with WA_DeleteOnClose the
// widget is deleted on close, so a caller must not keep its pointer afterwards.
HelpWindow::HelpWindow(const QString& indexPath, QWidget* parent) : QWidget(parent, Qt::Window), indexPath_(indexPath) {
    setObjectName("helpWindow");
    setWindowTitle("Kelvaro ヘルプ");
    setAttribute(Qt::WA_DeleteOnClose);

    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton("目次", this);
    contents->setObjectName("cmdContents");
    auto* back = new QPushButton("戻る", this);
    back->setObjectName("cmdHelpBack");
    auto* forward = new QPushButton("進む", this);
    forward->setObjectName("cmdHelpForward");
    for (QPushButton* button : {contents, back, forward}) buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(true);
    // Relative resource names in the pages are looked up in the folder of the contents page.
    browser_->setSearchPaths({QFileInfo(indexPath_).absolutePath()});
    column->addWidget(browser_, 1);

    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The back and forward buttons start disabled and then follow whether the browser's history
    // has a page in that direction.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    // Each page change puts that page's document title after the fixed caption.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle("Kelvaro ヘルプ - " + browser_->documentTitle()); });

    resize(760, 640);
    // Called last, once the browser exists, so the window opens on the contents page.
    showContents();
}

void HelpWindow::showContents() { browser_->setSource(QUrl::fromLocalFile(indexPath_)); }

}  // namespace kelvaro
