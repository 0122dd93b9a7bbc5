// The window the Qt benchmarks drive: shown on the offscreen platform, with the largest
// document (3000 rows of 100 columns) in a scratch file.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/main_window.h"

namespace kelvaro::bench {

// Messages are counted, never shown: the bench must not wait for a click.
class SilentDialogs : public DialogService {
public:
    void showMessage(QWidget*, const UserMessage&) override {}
    DialogAnswer askYesNoCancel(QWidget*, const UserMessage&) override { return DialogAnswer::No; }
    DialogAnswer askYesNo(QWidget*, const UserMessage&) override { return DialogAnswer::No; }
    QString openFileName(QWidget*, const QString&, const QString&) override { return QString(); }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return QString(); }
};

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "kelvaro_qt_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Fixture {
    QTemporaryDir dir;
    QString largest;
    std::unique_ptr<MainWindow> window;

    Fixture() {
        application();
        // 3000 rows of 100 columns: X and 99 series.
        largest = dir.filePath("largest.csv");
        QFile file(largest);
        file.open(QIODevice::WriteOnly);
        QByteArray bytes;
        for (int row = 0; row < 3000; ++row) {
            for (int column = 0; column < 100; ++column) {
                if (column) bytes += ',';
                bytes += QByteArray::number(column == 0 ? row * 0.01 : std::sin(row * 0.01 + column) * column, 'g', 10);
            }
            bytes += "\r\n";
        }
        file.write(bytes);
        file.close();
        MainWindowOptions options;
        options.dialogs = std::make_unique<SilentDialogs>();
        options.programFolder = dir.path();
        window = std::make_unique<MainWindow>(std::move(options));
        window->resize(1200, 900);
        window->show();
        QApplication::processEvents();
    }
};

inline Fixture& fixture() {
    static Fixture f;
    return f;
}

}  // namespace kelvaro::bench
