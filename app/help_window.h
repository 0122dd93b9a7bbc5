// The user's manual, HTML pages shipped beside the program, shown in a window of its own at its
// contents page.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace kelvaro {

// Where the manual's contents page may lie for a program in `programFolder`: in help/ of the
// installed data folder, or beside the program, where the build copies it.
QStringList helpIndexCandidates(const QString& programFolder);
// The first candidate that exists; empty when the manual is missing.
QString findHelpIndex(const QString& programFolder);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& indexPath, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }
    // Back to the contents page.
    void showContents();

private:
    QString indexPath_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace kelvaro
