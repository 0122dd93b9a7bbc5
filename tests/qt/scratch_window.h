// The main window on a scratch program folder, its dialogs answered from a script.
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "scripted_dialogs.h"

namespace kelvaro {

// Shown and exposed; `dialogs` replaces the plain scripted dialogs when given.
inline std::unique_ptr<MainWindow> showScratchWindow(const QTemporaryDir& folder, DialogScript& script,
                                                     std::unique_ptr<DialogService> dialogs = nullptr) {
    MainWindowOptions options;
    options.dialogs = dialogs ? std::move(dialogs) : std::make_unique<ScriptedDialogs>(script);
    options.programFolder = folder.path();
    auto window = std::make_unique<MainWindow>(std::move(options));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
}

}  // namespace kelvaro
