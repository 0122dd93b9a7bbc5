// kelvaro-render: a data file in, CSV or an image out.
#include "cli/render_cli.h"
#include "config/config_folder.h"
#include "paper/paper_catalogue.h"

#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {
const char* const kSettingsFileName = "kelvaro.ini";
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    kelvaro::ParsedRenderArguments parsed = kelvaro::parseRenderArguments(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "kelvaro-render: " << parsed.error << "\n"
                  << "Try 'kelvaro-render --help'.\n";
        return kelvaro::kRenderBadArguments;
    }
    if (parsed.options.showHelp) {
        std::cout << kelvaro::renderUsage();
        return kelvaro::kRenderSuccess;
    }
    if (parsed.options.showVersion) {
        std::cout << kelvaro::renderVersion();
        return kelvaro::kRenderSuccess;
    }
    // Fonts need a GUI application; a headless tool needs no display for that, whatever platform
    // the caller's environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A reader that goes away is a failed write (EPIPE), reported with an exit status, not a death.
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder and complains on standard error without one.
        const std::string runtime = "/tmp/kelvaro-runtime-" + std::to_string(getuid());
        mkdir(runtime.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    QGuiApplication application(argc, argv);
    kelvaro::RenderOptions& options = parsed.options;
    if (options.settingsPath.empty() || options.cataloguePath.empty()) {
        // The window's files: the tool reads what the desktop program keeps.
        const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
        const kelvaro::ConfigFolder config = kelvaro::startConfigFolder(programDir, kSettingsFileName);
        if (options.settingsPath.empty()) options.settingsPath = config.path + "/" + kSettingsFileName;
        if (options.cataloguePath.empty()) options.cataloguePath = kelvaro::paperCataloguePath(config.path);
    }
    return kelvaro::runRender(options, std::cout, std::cerr);
}
