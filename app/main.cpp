// Kelvaro, the desktop program.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, "Kelvaro", "Kelvaro");
    return 0;
}
