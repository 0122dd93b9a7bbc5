// The window's start with a 16 MB settings file of short lines beside it: construct, show, and
// take the first events.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "window_fixture.h"

using namespace kelvaro;

namespace {

void BM_WindowStartWith16MBSettings(benchmark::State& state) {
    bench::application();
    QTemporaryDir programDir;
    const QString iniName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini";
    QByteArray bytes;
    for (int section = 0; bytes.size() < (16 << 20) - 4096; ++section) {
        bytes += "[S" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 2000 && bytes.size() < (16 << 20) - 4096; ++key)
            bytes += "k" + QByteArray::number(key) + "=" + QByteArray::number(key % 10) + "\r\n";
    }
    bytes += "[Main]\r\nAutoFill=1\r\n";
    QFile file(programDir.filePath(iniName));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    for (auto _ : state) {
        MainWindowOptions options;
        options.dialogs = std::make_unique<bench::SilentDialogs>();
        options.programFolder = programDir.path();
        MainWindow window(std::move(options));
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.autoFill());
        // The next start reads the file anew, as a new process would.
        file.open(QIODevice::Append);
        file.write(";\r\n");
        file.close();
    }
}
BENCHMARK(BM_WindowStartWith16MBSettings)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
