// What the main window's Qt tests do the same way: files in their scratch folder, clicks on the
// sheet's and the style table's cells.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/main_window.h"
#include "app/property_sheet.h"
#include "app/style_grid.h"
#include "scripted_dialogs.h"

namespace kelvaro::testing {

// A shown main window whose dialogs answer from `script` and whose program folder is `dir`.
inline std::unique_ptr<MainWindow> scriptedWindow(DialogScript& script, const QTemporaryDir& dir) {
    MainWindowOptions options;
    options.dialogs = std::make_unique<ScriptedDialogs>(script);
    options.programFolder = dir.path();
    auto window = std::make_unique<MainWindow>(std::move(options));
    window->show();
    return window;
}

// Writes `bytes` to `name` in `dir`; the path, or an empty text when it cannot be written.
inline QString writeScratchFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
}

inline void clickSheetCell(PropertySheet* sheet, int row, int column) {
    const QRect cell = sheet->visualRect(sheet->model()->index(row, column));
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, cell.center());
}

// Style row `row` (1..100), scrolled into view from the top.
inline void clickStyleCell(StyleGrid* styles, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    styles->scrollToTop();
    const QRect cell = styles->visualRect(styles->model()->index(row - 1, column));
    QTest::mouseClick(styles->viewport(), button, {}, cell.center());
}

}  // namespace kelvaro::testing
