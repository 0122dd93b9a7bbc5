// Keeps the editors of the main window from claiming the keys of its menu commands.
#include "app/menu_shortcut_guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace kelvaro {

MenuShortcutGuard::MenuShortcutGuard(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

bool MenuShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    // An editor claims a key by accepting its ShortcutOverride; leaving it unaccepted lets the
    // shortcut run. Keys that no enabled command takes still reach the editor.
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : window_->findChildren<QAction*>()) {
        if (!action->isEnabled() || !action->isVisible()) continue;
        if (action->shortcuts().contains(pressed)) {
            event->ignore();
            return true;
        }
    }
    return false;
}

}  // namespace kelvaro
