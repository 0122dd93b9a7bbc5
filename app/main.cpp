// Kelvaro, the desktop program. An argument names a data file to open at start.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstring>
#include <iostream>

#include "app/main_window.h"
#include "app/qt_translation.h"
#include "config/config_folder.h"
#include "config/recovery_files.h"

namespace {

const char* const kUsage =
    "usage: kelvaro [FILE]\n"
    "\n"
    "Draws graphs of the numbers in FILE (comma-, tab- or blank-separated) and prints them at\n"
    "true size. FILE is opened at start as the open command opens it.\n"
    "\n"
    "options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "The settings file kelvaro.ini and the graph paper catalogue GraphPaper.dat are kept beside\n"
    "the program, or in $XDG_CONFIG_HOME/kelvaro (~/.config/kelvaro) when it is installed. While there\n"
    "are unsaved changes, a recovery copy is kept beside them, or in $XDG_STATE_HOME/kelvaro\n"
    "(~/.local/state/kelvaro) when installed; the next start offers it after a crash.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system is asked for, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "kelvaro " KELVARO_VERSION "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The desktop entry and the icon theme's kelvaro icon, as the install puts them; the built-in
    // copy where no theme has it (a run from the build folder).
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvaro"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("kelvaro"), QIcon(QStringLiteral(":/icons/kelvaro.svg"))));
    kelvaro::installQtTranslation(app);
    kelvaro::MainWindowOptions options;
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString settingsName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini";
    const kelvaro::ConfigFolder config =
        kelvaro::startConfigFolder(programFolder.toStdString(), settingsName.toStdString());
    if (config.perUser) {
        options.userConfigFolder = QString::fromStdString(config.path);
        // An installed program keeps its recovery copy with the user's state; one in a folder of
        // its own, beside itself with its settings.
        if (const std::string state = kelvaro::processStateFolder(); !state.empty())
            options.recoveryFolder = QString::fromStdString(state);
    }
    kelvaro::MainWindow window(std::move(options));
    window.show();
    const bool recovered = window.offerRecovery();
    // The file's name as its bytes (Qt has taken its own options out of argv): it need not be UTF-8.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) continue;
        if (!recovered || window.askSave()) window.openFileAtStart(std::string(argv[i]));
        break;
    }
    return app.exec();
}
