// Keeps the editors of the main window from claiming the keys of its menu commands.
#include "app/menu_shortcut_guard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace kelvaro {

namespace {

// A field the user types text into, with a caret.
bool isTextField(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// The keys that edit a text field's own text: select all, copy, cut, paste, undo and redo (both
// keys of the Edit menu's redo, whichever of them the platform gives its text fields).
bool isTextEditingKey(const QKeyEvent* key) {
    for (const QKeySequence::StandardKey standard : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                                     QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
        if (key->matches(standard)) return true;
    }
    const QKeySequence pressed(key->keyCombination());
    return pressed == QKeySequence("Ctrl+Y") || pressed == QKeySequence("Ctrl+Shift+Z");
}

}  // namespace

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
    // In a text field Ctrl+A, C, X, V and Z edit its text: a paste into a title must never
    // replace the document.
    if (isTextField(widget) && isTextEditingKey(key)) return false;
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
