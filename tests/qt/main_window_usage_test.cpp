// The main window as a user meets it in the first minutes: menu keys wherever the focus is, Qt's
// texts in Japanese, the wheel, one-click lists, editors that replace their text and mark what
// they refuse, a layout that uses the window, millimetres that survive zooming, and the save
// question after a paste.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "app/dialog_service.h"
#include "app/main_window.h"
#include "app/path_text.h"
#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/qt_translation.h"
#include "app/style_grid.h"
#include "scripted_dialogs.h"
#include "window_test_support.h"

using namespace kelvaro;

namespace {

// Three columns of six rows: X 1..6, two series.
const char kSmallCsv[] = "1,2,5\r\n2,4,4\r\n3,6,3\r\n4,8,2\r\n5,10,1\r\n6,12,7\r\n";

// A caption as the eye reads it: without the mnemonic "(&Y)" or "&".
QString plainCaption(QString text) {
    // Removes a bracketed mnemonic with its letter before any lone '&' goes; in the other order
    // "はい(&Y)" would keep "(Y)". Traced this way, "はい(&Y)" becomes "はい".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    // Strips any '&' left over, so "&OK" reads "OK"; a doubled "&&" also loses both signs.
    text.remove(QLatin1Char('&'));
    // Drops the space that sat between a caption and its removed mnemonic, such as "Yes (&Y)"
    // becoming "Yes".
    return text.trimmed();
}

}  // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after each one, once for
// every data row of a test that has a _data slot. The fields below are rebuilt by init, so no
// window, file or scripted answer passes from one run to the next.
class MainWindowUsageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests; the Japanese captions checked later depend on this translation
    // being installed.
    void initTestCase();
    void init();
    void cleanup();

    // A _data slot adds the rows; the test of the same name then runs once per row and reads them
    // with QFETCH.
    void menuKeysWinWhereverTheFocusIs_data();
    void menuKeysWinWhereverTheFocusIs();
    void keysOfDisabledCommandsStayWithTheEditor();
    void canvasHasTheFocusAtStartAndTakesItOnAClick();
    void standardButtonsAreJapanese_data();
    void standardButtonsAreJapanese();
    void fileDialogSpeaksJapaneseAndReturnsAMissingName();
    void fileDialogStartsBesideAFolderItCannotShow();
    void wheelScrollsAndCtrlWheelZooms_data();
    void wheelScrollsAndCtrlWheelZooms();
    void styleListOpensOnTheFirstClick();
    void sheetEditorOpensWithItsTextSelected();
    void refusedEntryIsMarkedUntilCorrectedOrEscaped_data();
    void refusedEntryIsMarkedUntilCorrectedOrEscaped();
    void sheetValueColumnHasTheRoom();
    void styleTableGrowsWithTheWindow();
    void splitterHandlesAreVisible();
    void messageBoxKeepsAJapaneseLineWhole();
    void zoomingKeepsTheTypedMillimetresAndThePicture();
    void exitAfterAClipboardImportAsksToSave();
    void clipboardImportOverUnsavedDataAsksFirst();
    void fitButtonLeavesTheRowThatBecameX();
    void highlightLeavesARowThatLostItsSeries();

private:
    // Writes the bytes into this run's temporary folder and returns the file's path.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Queues the path as the next answer of the scripted open dialog, then triggers the menu
    // command. The answer must be queued first, because the command asks for it during the
    // trigger.
    void openFile(const QString& path);
    // Finds the action by object name; the result is null when no action has that name.
    QAction* action(const char* name) const { return window_->findChild<QAction*>(name); }
    void clickSheetCell(int row, int column);
    void clickStyleCell(int row, int column);
    void typeIntoSheet(int row, const QString& text);
    void pickZoom(const QString& text);
    // Sends a synthetic wheel event straight to the widget, so the result can be checked right
    // after the call.
    void wheel(QWidget* target, QPoint angleDelta, Qt::KeyboardModifiers modifiers);

    // Held by pointer so init can make a new folder each run and cleanup can remove it after the
    // window.
    std::unique_ptr<QTemporaryDir> dir_;
    // The window is built over this script, and tests push answers and read the asked questions
    // after construction; that only works if the window reads this same object.
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
    // These four point into window_'s children and are found by object name in init; they are not
    // owned and are stale after cleanup.
    PropertySheet* sheet_ = nullptr;
    StyleGrid* styles_ = nullptr;
    QComboBox* zoom_ = nullptr;
    PaperCanvas* canvas_ = nullptr;
};

// A failed install fails here, before any test that compares Japanese captions.
void MainWindowUsageTest::initTestCase() { QVERIFY(installQtTranslation(*qApp)); }

// A fresh folder and an empty script each run keep one row's files and queued answers away from
// the next row.
void MainWindowUsageTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    window_ = testing::scriptedWindow(script_, *dir_);
    // Activating and waiting gives each test a defined focus; the focus test checks the canvas
    // before any click.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    sheet_ = window_->findChild<PropertySheet*>("GraphProperty");
    styles_ = window_->findChild<StyleGrid*>("GraphData");
    zoom_ = window_->findChild<QComboBox*>("cboGbai");
    canvas_ = window_->findChild<PaperCanvas*>("Zoduz");
    // A missing name fails every test here instead of a null pointer failing later.
    QVERIFY(sheet_ && styles_ && zoom_ && canvas_);
}

void MainWindowUsageTest::cleanup() {
    // Clears the unsaved flag, whatever the test did, before the window is destroyed.
    window_->workspace().document.state.modified = false;
    // The window goes before the folder it was built with.
    window_.reset();
    dir_.reset();
}

QString MainWindowUsageTest::writeFile(const QString& name, const QByteArray& bytes) {
    return testing::writeScratchFile(*dir_, name, bytes);
}

void MainWindowUsageTest::openFile(const QString& path) {
    script_.openAnswers.push_back(path);
    action("mnuOpen")->trigger();
}

void MainWindowUsageTest::clickSheetCell(int row, int column) { testing::clickSheetCell(sheet_, row, column); }
void MainWindowUsageTest::clickStyleCell(int row, int column) { testing::clickStyleCell(styles_, row, column); }

// Column 1 holds the values. Typing replaces the text because the editor opens with it selected,
// and Return commits the entry.
void MainWindowUsageTest::typeIntoSheet(int row, const QString& text) {
    clickSheetCell(row, 1);
    QVERIFY(sheet_->textEditor()->isVisible());
    QTest::keyClicks(sheet_->textEditor(), text);
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Return);
}

// findText needs an exact match and returns -1 when there is none. setCurrentIndex alone does not
// emit activated, which Qt keeps for user choices, so the signal is emitted by hand to act like a
// pick from the list.
void MainWindowUsageTest::pickZoom(const QString& text) {
    const int index = zoom_->findText(text);
    QVERIFY(index >= 0);
    zoom_->setCurrentIndex(index);
    emit zoom_->activated(index);
}

void MainWindowUsageTest::wheel(QWidget* target, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    // The wheel is placed at the centre of the widget, and its global position is mapped from
    // there.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // pixelDelta is left empty, so only angleDelta counts, where 120 is one notch. The event has
    // no scroll phase and is not inverted.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(target, &event);
}

// Each pair of 5 places and 12 commands gives 60 rows. A key stays with the editor only in the 2
// text fields for the 5 text keys, so 10 rows expect no trigger. For example, "zoom box,
// mnuDelete" expects none and "sheet list, mnuDelete" expects one.
void MainWindowUsageTest::menuKeysWinWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("reachesCommand");
    const QStringList places = {"zoom box", "sheet text", "sheet list", "style list", "canvas"};
    const QStringList commands = {"mnuOpen",      "mnuAdd",       "mnuDataEdit",     "mnuCut",
                                  "mnuCopy",      "mnuPaste",     "mnuDelete",       "mnuInsertRow",
                                  "mnuClipPaste", "mnuMetaPaste", "mnuGraphVisible", "mnuHelpShow"};
    for (const QString& place : places) {
        for (const QString& command : commands) {
            // In a text field Del deletes a character and Ctrl+A, X, C and V edit the text; every
            // other key with Ctrl, and F2, is the menus'.
            const bool textField = place == "zoom box" || place == "sheet text";
            const bool textKey = command == "mnuDelete" || command == "mnuAdd" || command == "mnuCut" ||
                                 command == "mnuCopy" || command == "mnuClipPaste";
            QTest::addRow("%s, %s", qPrintable(place), qPrintable(command))
                << place << command << !(textField && textKey);
        }
    }
}

void MainWindowUsageTest::menuKeysWinWhereverTheFocusIs() {
    QFETCH(QString, place);
    QFETCH(QString, command);
    QFETCH(bool, reachesCommand);
    // Data is loaded first so the sheet and style lists have cells to open.
    openFile(writeFile("keys.csv", kSmallCsv));
    QWidget* editor = nullptr;
    QString textBefore;
    if (place == "zoom box") {
        zoom_->setFocus();
        editor = zoom_;  // its text field is focus proxied to it
        textBefore = zoom_->currentText();
    } else if (place == "sheet text") {
        // Row 0 of the value column opens the line editor, and row 1 opens the axis kind list.
        clickSheetCell(0, 1);
        editor = sheet_->textEditor();
        sheet_->textEditor()->setText("Frequency");
        textBefore = "Frequency";
    } else if (place == "sheet list") {
        clickSheetCell(1, 1);
        editor = sheet_->listEditor(SheetEditor::AxisKindList);
    } else if (place == "style list") {
        // A click on a style cell opens the list's popup, which is hidden so the key goes to the
        // combo box and not to its popup.
        clickStyleCell(2, 2);
        auto* list = styles_->findChild<QComboBox*>("cboMark");
        list->hidePopup();
        list->setFocus();
        editor = list;
    } else {
        QTest::mouseClick(canvas_, Qt::LeftButton, {}, QPoint(20, 20));
        editor = canvas_;
    }
    // QTRY waits because a focus change can arrive through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), editor);

    QAction* menuCommand = action(qPrintable(command));
    QVERIFY(menuCommand);
    // Every listed command must carry a shortcut, or the routing under test could not happen.
    QVERIFY(!menuCommand->shortcut().isEmpty());
    // Only the routing of the key is under test: the command itself does nothing here.
    QObject::disconnect(menuCommand, &QAction::triggered, nullptr, nullptr);
    // Enabling the action keeps this test to routing alone; disabled commands are covered by the
    // next test.
    menuCommand->setEnabled(true);
    QSignalSpy triggered(menuCommand, &QAction::triggered);
    // Only the first key combination of the sequence is sent.
    const QKeyCombination key = menuCommand->shortcut()[0];
    // With the cursor at 0, Del removes a known character and a paste lands at a known place.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setCursorPosition(0);
    if (editor == zoom_) zoom_->lineEdit()->setCursorPosition(0);
    // A known clipboard makes a paste predictable: "Frequency" with Ctrl+V at the start becomes
    // "7Frequency".
    QGuiApplication::clipboard()->setText("7");
    QTest::keyClick(editor, key.key(), key.keyboardModifiers());
    QCOMPARE(triggered.count(), reachesCommand ? 1 : 0);
    // A key the menu took leaves the text alone; Del took its first character, Ctrl+V put the
    // clipboard's text before it, and Ctrl+A, X (nothing selected) and C change nothing.
    QString textAfter = textBefore;
    // For example, Del in "Frequency" with the cursor at 0 leaves "requency".
    if (!reachesCommand && command == "mnuDelete") textAfter = textBefore.mid(1);
    if (!reachesCommand && command == "mnuClipPaste") textAfter = "7" + textBefore;
    // For the list and canvas places neither comparison runs, so only the trigger count is checked
    // there.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) QCOMPARE(line->text(), textAfter);
    if (editor == zoom_) QCOMPARE(zoom_->currentText(), textAfter);
}

void MainWindowUsageTest::keysOfDisabledCommandsStayWithTheEditor() {
    // Copy is disabled outside the data list: Ctrl+C and Ctrl+V of the text field work as ever,
    // and Ctrl+A selects when adding data is not possible yet.
    clickSheetCell(0, 1);
    // No file is opened in this test, so the data list is empty.
    QLineEdit* editor = sheet_->textEditor();
    editor->setText("Gain");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor->selectedText(), QString("Gain"));
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Gain"));
}

void MainWindowUsageTest::canvasHasTheFocusAtStartAndTakesItOnAClick() {
    // No click comes before this check, so the focus is the one the window has after init
    // activates it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(canvas_));
    zoom_->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(zoom_));
    QTest::mouseClick(canvas_, Qt::LeftButton, {}, QPoint(30, 30));
    // No retry is needed here, because the click moves the focus during its own press handling.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(canvas_));
}

void MainWindowUsageTest::standardButtonsAreJapanese_data() {
    // Buttons are kept as int so QFETCH can carry them; they are cast back to the enum flags for
    // the box.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("yes") << int(QMessageBox::Yes) << "はい";
    QTest::newRow("no") << int(QMessageBox::No) << "いいえ";
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "キャンセル";
    QTest::newRow("ok") << int(QMessageBox::Ok) << "OK";
}

void MainWindowUsageTest::standardButtonsAreJapanese() {
    QFETCH(int, button);
    QFETCH(QString, caption);
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        window_.get(), UserMessage{"保存確認", "データが変更されています。保存しますか？", MessageIcon::Question},
        QMessageBox::StandardButtons(button));
    // The box is never shown; button() gives null when the button was not part of the set.
    QAbstractButton* shown = box->button(QMessageBox::StandardButton(button));
    QVERIFY(shown);
    QCOMPARE(plainCaption(shown->text()), caption);
}

void MainWindowUsageTest::fileDialogSpeaksJapaneseAndReturnsAMissingName() {
    QtDialogService dialogs;
    const QString missing = dir_->filePath("missing.csv");
    QStringList captions;
    QSize dialogSize;
    // openFileName blocks in the dialog's own event loop, so this zero-delay timer fires while the
    // dialog is open; it acts only if the modal widget is a QFileDialog.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialogSize = dialog->size();
        // These are the object names of the widgets inside Qt's own file dialog, not a native one.
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            captions << dialog->findChild<QLabel*>(name)->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        captions << buttons->button(QDialogButtonBox::Open)->text()
                 << buttons->button(QDialogButtonBox::Cancel)->text();
        // The name is typed for a file that does not exist, and Open is still expected to return
        // it.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("missing.csv");
        buttons->button(QDialogButtonBox::Open)->click();
    });
    const QString chosen = dialogs.openFileName(window_.get(), dir_->path(), "CSV(カンマ区切り) (*.csv)");
    // The name comes back, and the reader answers it with "ファイルが見つかりません。".
    QCOMPARE(chosen, missing);
    // Three labels and two buttons make 5 captions.
    QCOMPARE(captions.size(), 5);
    for (const QString& caption : captions) {
        // Any run of three Latin letters counts as untranslated; "OK" has only two and passes.
        QVERIFY2(!caption.contains(QRegularExpression("[A-Za-z]{3}")), qPrintable(caption));
    }
    // Room for the names and dates, within the screen.
    const QRect screen = window_->screen()->availableGeometry();
    // The smaller of 860 and 90% of the available width minus 1 is required. On a 1280×720 screen
    // that is 860 by 540; on 800×600 it is 719 by 539.
    QVERIFY(dialogSize.width() >= std::min(860, screen.width() * 9 / 10 - 1));
    QVERIFY(dialogSize.height() >= std::min(540, screen.height() * 9 / 10 - 1));
}

// The last folder opened from the command line was named in Shift_JIS, which Qt's dialog cannot
// list: the open and save dialogs start in the folder that holds it, not in the current folder.
void MainWindowUsageTest::fileDialogStartsBesideAFolderItCannotShow() {
    // Built as raw bytes in a std::string so the name reaches mkdir unchanged.
    const std::string folder = dir_->path().toStdString() + "/\x83\x66\x81\x5B\x83\x5E";
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    // QTemporaryDir cannot list the name to remove it either.
    const struct RemoveFolder {
        std::string path;
        ~RemoveFolder() { ::rmdir(path.c_str()); }
    } removeFolder{folder};
    QtDialogService dialogs;
    QStringList directories;
    QStringList names;
    // A singleShot fires once, so look must run before each blocking dialog call. It records where
    // the dialog opened and its file name field, then closes it.
    const auto look = [&] {
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            directories << dialog->directory().absolutePath();
            names << dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            dialog->reject();
        });
    };
    look();
    dialogs.openFileName(window_.get(), pathText(folder + "/"), "CSV(カンマ区切り) (*.csv)");
    look();
    dialogs.saveFileName(window_.get(), pathText(folder + "/data.csv"), "CSV(カンマ区切り) (*.csv)");
    // Both dialogs start in the parent temporary folder, not in the byte-named folder.
    QCOMPARE(directories, QStringList({dir_->path(), dir_->path()}));
    // The save dialog keeps the file part of the given path; the open dialog's name is not
    // checked.
    QCOMPARE(names[1], QString("data.csv"));
}

void MainWindowUsageTest::wheelScrollsAndCtrlWheelZooms_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("verticalMoves");    // -1 up, 0 stays, 1 down
    QTest::addColumn<int>("horizontalMoves");  // -1 left, 0 stays, 1 right
    QTest::addColumn<QString>("zoom");
    // -120 is one notch down. Ctrl steps the zoom 100 → 75, two notches reach 50, up at 100 stays,
    // and a half notch of -60 changes nothing.
    QTest::newRow("wheel down") << 0 << -120 << 1 << 0 << "100";
    QTest::newRow("shift+wheel down") << int(Qt::ShiftModifier) << -120 << 0 << 1 << "100";
    QTest::newRow("ctrl+wheel down") << int(Qt::ControlModifier) << -120 << 0 << 0 << "75";
    QTest::newRow("ctrl+wheel down twice") << int(Qt::ControlModifier) << -240 << 0 << 0 << "50";
    QTest::newRow("ctrl+wheel up at the top") << int(Qt::ControlModifier) << 120 << 0 << 0 << "100";
    QTest::newRow("ctrl+fine wheel below a notch") << int(Qt::ControlModifier) << -60 << 0 << 0 << "100";
}

void MainWindowUsageTest::wheelScrollsAndCtrlWheelZooms() {
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    QFETCH(int, verticalMoves);
    QFETCH(int, horizontalMoves);
    QFETCH(QString, zoom);
    auto* vertical = window_->findChild<QScrollBar*>("VScroll1");
    auto* horizontal = window_->findChild<QScrollBar*>("HScroll1");
    // Both bars must be shown at the starting zoom, or no move could be seen.
    QVERIFY(vertical->isVisible() && horizontal->isVisible());
    const int v = vertical->value();
    const int h = horizontal->value();
    wheel(canvas_, QPoint(0, delta), Qt::KeyboardModifiers(modifiers));
    if (modifiers & Qt::ControlModifier) {
        QCOMPARE(zoom_->currentText(), zoom);
        // The combo text and the graph agree: "75" means a zoom of 0.75.
        QCOMPARE(window_->workspace().graph.zoom, zoom.toFloat() / 100);
        return;
    }
    QCOMPARE(zoom_->currentText(), zoom);
    // (a > b) - (a < b) gives the sign of the move: a value going from 0 to 40 yields 1.
    QCOMPARE((vertical->value() > v) - (vertical->value() < v), verticalMoves);
    QCOMPARE((horizontal->value() > h) - (horizontal->value() < h), horizontalMoves);
    // The canvas follows the bars.
    QCOMPARE(canvas_->y(), -qRound(vertical->value() / 15.0));
}

void MainWindowUsageTest::styleListOpensOnTheFirstClick() {
    openFile(writeFile("lists.csv", kSmallCsv));
    // Columns 1 to 6 of row 2 each show a list; the last visible combo box is taken as the one
    // opened.
    for (int column = 1; column <= 6; ++column) {
        clickStyleCell(2, column);
        QComboBox* list = nullptr;
        for (QComboBox* candidate : styles_->findChildren<QComboBox*>())
            if (candidate->isVisible()) list = candidate;
        QVERIFY2(list, qPrintable(QString::number(column)));
        // QTRY waits because the popup appears through the event loop; it is hidden again before
        // the next column.
        QTRY_VERIFY2(list->view()->isVisible(), qPrintable(list->objectName()));
        list->hidePopup();
    }
}

void MainWindowUsageTest::sheetEditorOpensWithItsTextSelected() {
    openFile(writeFile("select.csv", kSmallCsv));
    // Row 15 first gets "10", so reopening it shows text to select.
    typeIntoSheet(15, "10");
    QCOMPARE(sheet_->value(15), QString("10"));
    clickSheetCell(15, 1);
    QCOMPARE(sheet_->textEditor()->selectedText(), QString("10"));
    // Because the old text is selected, typing "5" gives "5" and not "105".
    QTest::keyClicks(sheet_->textEditor(), "5");
    QTest::keyClick(sheet_->textEditor(), Qt::Key_Return);
    QCOMPARE(sheet_->value(15), QString("5"));
}

void MainWindowUsageTest::refusedEntryIsMarkedUntilCorrectedOrEscaped_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("refused");
    // Rows 15, 20 and 18 are used; the first and third refused values are corrected, the other two
    // escaped.
    QTest::addColumn<QString>("correction");  // empty: Esc
    QTest::newRow("marker size not a number, corrected") << 15 << "abc"
                                                         << "3";
    QTest::newRow("marker size above 10, escaped") << 15 << "11"
                                                   << "";
    QTest::newRow("width of 0, corrected") << 20 << "0"
                                           << "90";
    QTest::newRow("negative margin, escaped") << 18 << "-5"
                                              << "";
}

// A refused entry keeps the editor open with a border and a tooltip, and the stored value
// unchanged. Either Esc or an accepted correction then closes the editor and clears every mark.
void MainWindowUsageTest::refusedEntryIsMarkedUntilCorrectedOrEscaped() {
    QFETCH(int, row);
    QFETCH(QString, refused);
    QFETCH(QString, correction);
    openFile(writeFile("refuse.csv", kSmallCsv));
    const QString before = sheet_->value(row);
    typeIntoSheet(row, refused);
    QLineEdit* editor = sheet_->textEditor();
    QVERIFY(editor->isVisible());
    QVERIFY(sheet_->entryMarkedRefused());
    QVERIFY(editor->styleSheet().contains("border"));
    QVERIFY(!editor->toolTip().isEmpty());
    QCOMPARE(sheet_->value(row), before);
    if (correction.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(sheet_->value(row), before);
    } else {
        // The refused text stays in the editor, so without selectAll "abc" would become "abc3".
        editor->selectAll();
        QTest::keyClicks(editor, correction);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(sheet_->value(row), correction);
    }
    QVERIFY(!editor->isVisible());
    QVERIFY(!sheet_->entryMarkedRefused());
    QVERIFY(editor->styleSheet().isEmpty());
    QVERIFY(editor->toolTip().isEmpty());
}

void MainWindowUsageTest::sheetValueColumnHasTheRoom() {
    int widestCaption = 0;
    // Every caption is measured in the sheet's own font.
    for (int row = 0; row < PropertySheet::kRows; ++row)
        widestCaption = std::max(widestCaption, sheet_->fontMetrics().horizontalAdvance(sheet_->caption(row)));
    QVERIFY(sheet_->columnWidth(0) >= widestCaption);
    // The value column takes what the captions leave: more than half of the sheet.
    QVERIFY2(sheet_->columnWidth(1) > sheet_->columnWidth(0) + 30,
             qPrintable(QString("%1 / %2").arg(sheet_->columnWidth(0)).arg(sheet_->columnWidth(1))));
    typeIntoSheet(0, "Frequency response");
    // The whole typed text is kept as the value cell's tooltip.
    QCOMPARE(sheet_->item(0, 1)->toolTip(), QString("Frequency response"));
}

void MainWindowUsageTest::styleTableGrowsWithTheWindow() {
    const int before = styles_->height();
    window_->resize(1600, 1000);
    // QTRY waits because the window system may apply the resize later than the call.
    QTRY_COMPARE(window_->height(), 1000);
    QTRY_VERIFY(styles_->height() >= before + 100);
    // Repeats the check with the before and after heights in the message, for a failure report.
    QVERIFY2(styles_->height() >= before + 100, qPrintable(QString("%1 -> %2").arg(before).arg(styles_->height())));
    // The canvas keeps most of the height.
    QVERIFY(styles_->height() < window_->height() / 2);
}

void MainWindowUsageTest::splitterHandlesAreVisible() {
    for (const char* name : {"imgSrt1", "imgSrt2"}) {
        auto* splitter = window_->findChild<QSplitter*>(name);
        QVERIFY(splitter->handleWidth() >= 5);
        // Handle 1 lies between the first two panes; Qt never shows handle 0.
        QWidget* handle = splitter->handle(1);
        // Without autoFillBackground the darker palette colour would not be painted.
        QVERIFY(handle->autoFillBackground());
        // Darker than the window around it.
        QVERIFY(handle->palette().color(QPalette::Window).lightness() <
                window_->palette().color(QPalette::Window).lightness());
    }
}

void MainWindowUsageTest::messageBoxKeepsAJapaneseLineWhole() {
    const QString line = "指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。";
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        window_.get(), UserMessage{"設定エラー", line.toStdString(), MessageIcon::Warning}, QMessageBox::Ok);
    box->show();
    // The box is shown and exposed so the label has its laid-out height.
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label);
    // Integer division counts lines: a label 34 pixels high with a spacing of 17 gives 2, failing
    // the check.
    const int lines = label->height() / label->fontMetrics().lineSpacing();
    QCOMPARE(lines, 1);
    box->close();
}

void MainWindowUsageTest::zoomingKeepsTheTypedMillimetresAndThePicture() {
    openFile(writeFile("drift.csv", kSmallCsv));
    // Row 20 gets 150 before the picture is taken.
    typeIntoSheet(20, "150");
    const QImage before = canvas_->renderedImage();
    // graph is a reference, so the comparisons below read the values after zooming.
    const GraphSettings& graph = window_->workspace().graph;
    const std::array<std::int32_t, 4> frame = {graph.frameLeft, graph.frameTop, graph.frameRight, graph.frameBottom};
    // The zoom goes down and back twice and ends at 100, where the picture was taken.
    for (const char* zoom : {"10", "100", "50", "100"}) pickZoom(zoom);
    QCOMPARE(graph.frameLeft, frame[0]);
    QCOMPARE(graph.frameTop, frame[1]);
    QCOMPARE(graph.frameRight, frame[2]);
    QCOMPARE(graph.frameBottom, frame[3]);
    // The picture after the zooms must equal the first one.
    QVERIFY(canvas_->renderedImage() == before);
    // Reading another file writes rows 18..21 from the frame again.
    openFile(writeFile("drift2.csv", kSmallCsv));
    // The value is read back from the frame as "150.".
    QCOMPARE(sheet_->value(20), QString("150."));
}

void MainWindowUsageTest::exitAfterAClipboardImportAsksToSave() {
    // Two tab-separated lines give two rows, so lastRow counts from 0 and becomes 1.
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    action("mnuClipPaste")->trigger();
    QCOMPARE(window_->workspace().document.table.lastRow, std::int16_t(1));
    // Cancel on the save question must leave the window open with the data.
    script_.questionAnswers = {DialogAnswer::Cancel};
    action("mnuExit")->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].text), QString("データが変更されています。保存しますか？"));
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->workspace().document.table.lastRow, std::int16_t(1));
}

void MainWindowUsageTest::clipboardImportOverUnsavedDataAsksFirst() {
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    action("mnuClipPaste")->trigger();
    // The first paste goes into an empty document and asks nothing.
    QVERIFY(script_.asked.empty());
    // Pasted numbers are unsaved: a second import asks, and Cancel keeps them.
    QGuiApplication::clipboard()->setText("5\t6\t7\n");
    script_.questionAnswers = {DialogAnswer::Cancel};
    action("mnuClipPaste")->trigger();
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(script_.asked[0].text), QString("データが変更されています。保存しますか？"));
    QCOMPARE(window_->workspace().document.table.lastRow, std::int16_t(1));
    // at(1, 1) is the second row's second value, the 4 of "3\t4".
    QCOMPARE(window_->workspace().document.table.at(1, 1).value, 4.0);
    // No discards them; nothing to read asks nothing.
    script_.questionAnswers = {DialogAnswer::No};
    action("mnuClipPaste")->trigger();
    // After No, the single line "5\t6\t7" replaces the data: lastRow 0 and lastColumn 2.
    QCOMPARE(window_->workspace().document.table.lastRow, std::int16_t(0));
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(2));
    QGuiApplication::clipboard()->setText("");
    action("mnuClipPaste")->trigger();
    // Still two questions, one from Cancel and one from No: the empty clipboard asked nothing.
    QCOMPARE(script_.asked.size(), std::size_t(2));
}

void MainWindowUsageTest::fitButtonLeavesTheRowThatBecameX() {
    openFile(writeFile("fitx.csv", kSmallCsv));
    // Like pickZoom, this emits activated by hand so the choice acts as a user's pick.
    auto chooseInList = [](QComboBox* list, int index) {
        list->hidePopup();
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    // Row 1 becomes a series and gets a fit; the X role goes to row 2.
    clickStyleCell(1, 1);
    chooseInList(styles_->findChild<QComboBox*>("cboJiku"), 1);
    clickStyleCell(1, 3);
    chooseInList(styles_->findChild<QComboBox*>("cboStyle"), 4);
    // Drawing applies the fit, after which selecting the row shows the fit button.
    action("mnuDraw")->trigger();
    clickStyleCell(1, 0);
    // The button is found once and checked again after the row changes back.
    auto* fitButton = styles_->findChild<QToolButton*>("cmdSameFunc");
    QVERIFY(fitButton->isVisible());
    // The X role comes back to row 1: its style cells empty, and no fit button on it.
    clickStyleCell(1, 1);
    chooseInList(styles_->findChild<QComboBox*>("cboJiku"), 0);
    // Row 1's column-3 style cell must be empty once it is back to its first choice.
    QCOMPARE(styles_->cellText(1, 3), QString());
    QVERIFY(!fitButton->isVisible());
}

void MainWindowUsageTest::highlightLeavesARowThatLostItsSeries() {
    openFile(writeFile("many.csv", kSmallCsv));
    clickStyleCell(3, 0);
    const QColor white(Qt::white);
    // After the click, the first column of item row 2 has a non-white background.
    QVERIFY(styles_->item(2, 0)->background().color() != white);
    // The file with a header line is refused and empties the document.
    openFile(writeFile("names.csv", "x,y\r\n1,2\r\n"));  // unsupported: the document is emptied
    QCOMPARE(window_->workspace().document.table.lastColumn, std::int16_t(0));
    // No highlight may stay in the first three rows once the series are gone.
    for (int row = 0; row < 3; ++row) QCOMPARE(styles_->item(row, 0)->background().color(), white);
}

// QTEST_MAIN supplies main and the application; the moc include is needed because the Q_OBJECT
// class is in this .cpp.
QTEST_MAIN(MainWindowUsageTest)
#include "main_window_usage_test.moc"
