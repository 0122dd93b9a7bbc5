// Keyboard travel along the menu bar passes over its one command that is no menu ("描画(&D)"):
// from an open menu, Right and Left go on to the next menu instead of stopping on that title.
#pragma once

#include <QObject>

class QMenuBar;

namespace kelvaro {

class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Watches the menus of `bar` (those it holds when called) and lives as long as the bar.
    explicit MenuBarKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* bar_;
};

}  // namespace kelvaro
