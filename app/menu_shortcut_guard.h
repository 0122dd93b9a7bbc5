// Menu shortcuts win over the standard keys of the window's editors: with the focus in the zoom
// box or an editor of the sheet or the style table, Ctrl+V still imports the clipboard and Ctrl+A
// still adds data, as the menus promise. Plain keys such as Del keep editing the text.
#pragma once

#include <QObject>

class QWidget;

namespace kelvaro {

class MenuShortcutGuard : public QObject {
    Q_OBJECT
public:
    // Watches the application's key events for `window`, and lives as long as it does.
    explicit MenuShortcutGuard(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace kelvaro
