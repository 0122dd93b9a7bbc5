// Small helpers that the main window's files share: text conversion, list filling, the wait cursor.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QString>
#include <string>
#include <string_view>

#include "app/paper_canvas.h"
#include "render/qt/qt_text.h"

namespace kelvaro::window {

inline QString qs(std::string_view text) { return qtString(text); }
inline std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

template <typename Items>
void fillList(QComboBox* list, const Items& items) {
    for (const auto& item : items) list->addItem(qs(item));
}

// Twips of the main window as the layout holds them, from pixels.
inline float pixelsToTwips(int pixels) { return static_cast<float>(pixels * kScreenTwipsPerPixel); }

// Room left on the screen for the window manager's title bar and borders, which a window cannot
// know before it is shown.
inline const QSize kWindowDecorationAllowance(16, 48);

// A wait cursor for the length of a command.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kelvaro::window
