// Kelvaro, the desktop program. An argument names a data file to open at start.
#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelvaro::MainWindow window;
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) window.openFileAtStart(arguments.at(1));
    return app.exec();
}
