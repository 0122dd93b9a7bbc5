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
    const auto* key = static_cast<QKeyEvent*>(event);
    // Del and other plain keys stay with a text field: they edit its text, as the data list's
    // own edit box keeps Del while it is open. Keys with Ctrl or Alt and function keys go to
    // the menus.
    const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                          !(key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
    if (plainKey) return false;
    const QKeySequence pressed(key->keyCombination());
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
