// kelvaro-render: a data file in, CSV or an image out.
#include "app/render_cli.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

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
    // Fonts need a GUI application; a headless tool needs no display for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return kelvaro::runRender(parsed.options, std::cout, std::cerr);
}
