// Right and Left in an open menu of the bar skip the bar's titles that open no menu.
#include "app/menu_bar_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace kelvaro {

MenuBarKeys::MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    for (QAction* title : bar->actions()) {
        if (QMenu* menu = title->menu()) menu->installEventFilter(this);
    }
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Right && key != Qt::Key_Left) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    // Right on an item with a submenu opens the submenu, as ever.
    const QAction* active = menu->activeAction();
    if (key == Qt::Key_Right && active && active->menu() && active->isEnabled()) return false;

    const QList<QAction*> titles = bar_->actions();
    const qsizetype count = titles.size();
    const qsizetype here = titles.indexOf(menu->menuAction());
    if (here < 0) return false;
    const qsizetype step = key == Qt::Key_Right ? 1 : count - 1;
    for (qsizetype i = (here + step) % count; i != here; i = (i + step) % count) {
        QAction* next = titles[i];
        if (!next->menu() || !next->isVisible() || !next->isEnabled()) continue;
        bar_->setActiveAction(next);
        return true;
    }
    return false;
}

}  // namespace kelvaro
