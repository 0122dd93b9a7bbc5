// Menu shortcuts win over the keys of the window's editors: with the focus in a list of the sheet
// or the style table, Ctrl+V still imports the clipboard and Ctrl+A still adds data, as the menus
// promise. A text field (the zoom box, the sheet's text editor) keeps the keys that edit its text
// (Ctrl+A, C, X, V, Z, Y, Shift+Z) and plain keys such as Del.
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
