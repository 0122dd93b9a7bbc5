// The window with the largest document: open and draw, a zoom change, and window resizes (which
// lay out but do not draw).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "app/paper_canvas.h"

using namespace kelvaro;

namespace {

// Messages are counted, never shown: the bench must not wait for a click.
class SilentDialogs : public DialogService {
public:
    void showMessage(QWidget*, const UserMessage&) override {}
    DialogAnswer askYesNoCancel(QWidget*, const UserMessage&) override { return DialogAnswer::No; }
    DialogAnswer askYesNo(QWidget*, const UserMessage&) override { return DialogAnswer::No; }
    QString openFileName(QWidget*, const QString&, const QString&) override { return QString(); }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return QString(); }
};

QApplication& application() {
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

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Open, read, reset the sheet and styles, render and play the picture onto the canvas.
void BM_OpenAndDrawLargest(benchmark::State& state) {
    Fixture& f = fixture();
    auto* canvas = f.window->findChild<PaperCanvas*>("Zoduz");
    for (auto _ : state) {
        f.window->openFileAtStart(f.largest);
        benchmark::DoNotOptimize(canvas->renderedImage().constBits());
        QApplication::processEvents();
    }
    state.counters["lastColumn"] = f.window->workspace().document.table.lastColumn;
}
BENCHMARK(BM_OpenAndDrawLargest)->Unit(benchmark::kMillisecond)->Iterations(5);

// A zoom change redraws once at the new size.
void BM_ZoomChangeLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    auto* zoom = f.window->findChild<QComboBox*>("cboGbai");
    auto* canvas = f.window->findChild<PaperCanvas*>("Zoduz");
    int index = 0;
    for (auto _ : state) {
        index = index == 0 ? 2 : 0;  // 100 % and 50 % in turn
        zoom->setCurrentIndex(index);
        emit zoom->activated(index);
        benchmark::DoNotOptimize(canvas->renderedImage().constBits());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ZoomChangeLargest)->Unit(benchmark::kMillisecond)->Iterations(6);

// Resizing lays the window out and repaints from the cached picture; it never draws again.
void BM_ResizeLargest(benchmark::State& state) {
    Fixture& f = fixture();
    f.window->openFileAtStart(f.largest);
    auto* canvas = f.window->findChild<PaperCanvas*>("Zoduz");
    const Recording* drawn = canvas->recording();
    int step = 0;
    for (auto _ : state) {
        f.window->resize(1000 + (step % 20) * 10, 760 + (step % 7) * 10);
        ++step;
        QApplication::processEvents();
    }
    if (canvas->recording() != drawn) state.SkipWithError("a resize drew the graph again");
}
BENCHMARK(BM_ResizeLargest)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
