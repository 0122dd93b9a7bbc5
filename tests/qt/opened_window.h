// A main window in a scratch program folder, shown, with a small document opened as at start-up.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "scripted_dialogs.h"

namespace kelvaro {

struct OpenedWindow {
    explicit OpenedWindow(const QByteArray& csv = "1,2,5\r\n2,4,4\r\n3,6,3\r\n4,8,2\r\n") {
        MainWindowOptions options;
        options.dialogs = std::make_unique<ScriptedDialogs>(script);
        options.programFolder = dir.path();
        window = std::make_unique<MainWindow>(std::move(options));
        window->show();
        ready = QTest::qWaitForWindowExposed(window.get());
        if (csv.isEmpty()) return;
        QFile data(dir.filePath("data.csv"));
        ready = ready && data.open(QIODevice::WriteOnly) && data.write(csv) == csv.size();
        data.close();
        window->openFileAtStart(data.fileName());
    }

    QTemporaryDir dir;
    DialogScript script;
    std::unique_ptr<MainWindow> window;
    bool ready = false;
};

}  // namespace kelvaro
