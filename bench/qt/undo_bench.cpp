// Undo and redo with the largest document: one step back or forward with its redraw, and the
// memory the history holds after 100 single-cell entries and 10 whole-column pastes.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <malloc.h>

#include "app/data_list_model.h"
#include "app/data_list_view.h"
#include "app/paper_canvas.h"
#include "window_fixture.h"

using namespace kelvaro;

namespace {

using bench::Fixture;
using bench::fixture;

constexpr double kMiB = 1024.0 * 1024.0;

std::size_t heapInUse() { return mallinfo2().uordblks; }

QAction* action(MainWindow& window, const char* name) { return window.findChild<QAction*>(name); }

// The largest document opened, its list shown, and the history started afresh.
void openLargestList(Fixture& f) {
    f.window->openFileAtStart(f.largest);
    f.window->showDataList();
    QApplication::processEvents();
}

void sendKey(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// Typed as the user types it: the first character opens the edit box, Return commits.
void typeEntry(DataListView* list, int row, int column, const QString& text) {
    list->setCurrentListCell(row, column);
    sendKey(list, Qt::Key_unknown, text);
    sendKey(list->editBox(), Qt::Key_Return);
}

// Column `from` copied whole and pasted over column `to`.
void pasteColumn(MainWindow& window, int from, int to) {
    DataListView* list = window.dataList();
    list->setCurrentListCell(0, from);
    const QModelIndex top = list->model()->index(0, from);
    const QModelIndex bottom = list->model()->index(kListDataRows - 1, from);
    list->selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
    action(window, "mnuCopy")->trigger();
    list->setCurrentListCell(0, to);
    action(window, "mnuPaste")->trigger();
}

// Undo and redo in turn, each with the redraw of the whole page.
void undoAndRedo(Fixture& f, benchmark::State& state) {
    auto* canvas = f.window->canvasPane()->canvas();
    bool back = true;
    for (auto _ : state) {
        action(*f.window, back ? "mnuUndo" : "mnuRedo")->trigger();
        back = !back;
        benchmark::DoNotOptimize(canvas->renderedImage().constBits());
        QApplication::processEvents();
    }
}

// One step back or forward in turn (a single-cell entry), each with the redraw of the whole page.
void BM_UndoRedoCellEntryLargest(benchmark::State& state) {
    Fixture& f = fixture();
    openLargestList(f);
    typeEntry(f.window->dataList(), 10, 5, "1");
    undoAndRedo(f, state);
}
BENCHMARK(BM_UndoRedoCellEntryLargest)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with a whole column pasted: 2999 texts each way.
void BM_UndoRedoColumnPasteLargest(benchmark::State& state) {
    Fixture& f = fixture();
    openLargestList(f);
    pasteColumn(*f.window, 1, 2);
    undoAndRedo(f, state);
}
BENCHMARK(BM_UndoRedoColumnPasteLargest)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the history holds: its copy of the state (measured as a copy of the workspace and the
// list's rows) and the 110 steps.
void BM_HistoryMemoryLargest(benchmark::State& state) {
    Fixture& f = fixture();
    double stepsMiB = 0;
    double copyMiB = 0;
    for (auto _ : state) {
        openLargestList(f);
        malloc_trim(0);
        const std::size_t copyBase = heapInUse();
        {
            const Workspace workspace = f.window->workspace();
            const std::vector<ListRow> rows = f.window->dataList()->listModel()->list().rows;
            copyMiB = double(heapInUse() - copyBase) / kMiB;
            benchmark::DoNotOptimize(rows.data());
            benchmark::DoNotOptimize(&workspace);
        }
        const std::size_t base = heapInUse();
        for (int entry = 0; entry < 100; ++entry)
            typeEntry(f.window->dataList(), entry, 1 + entry % 50, QString::number(entry + 0.5));
        for (int paste = 0; paste < 10; ++paste) pasteColumn(*f.window, 1 + paste, 60 + paste);
        stepsMiB = double(heapInUse() - base) / kMiB;
    }
    state.counters["stepsMiB"] = stepsMiB;
    state.counters["copyMiB"] = copyMiB;
    state.counters["totalMiB"] = stepsMiB + copyMiB;
    state.counters["steps"] = double(f.window->history().stepCount());
    if (stepsMiB + copyMiB > 64) state.SkipWithError("the history holds more than 64 MB");
}
BENCHMARK(BM_HistoryMemoryLargest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
