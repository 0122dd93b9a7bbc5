// Workbooks in the window: the open and add commands read .xlsx and .ods written by LibreOffice
// Calc (the "workbooks" test fixture), ask which sheet of several to read, and refuse a damaged
// workbook with a message, the document left as it was; a watched workbook is read again at the
// sheet it was read from.
#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "../workbook/workbook_fixtures.h"
#include "app/main_window.h"
#include "document/data_file_reader.h"
#include "scratch_window.h"

using namespace kelvaro;

// Qt test case run by QTEST_MAIN: before each slot, init builds a fresh scratch folder, dialog
// script and main window, and cleanup tears them down, so no slot sees another's document, answers
// or recorded dialogs.
class WorkbookWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openDialogOffersWorkbooksAfterTheOtherFilters();
    void chosenSheetIsRead_data();
    void chosenSheetIsRead();
    void cancelledChoiceKeepsTheDocument();
    void oneSheetIsReadWithoutAsking_data();
    void oneSheetIsReadWithoutAsking();
    void addDataTakesAWorkbook();
    void damagedWorkbookSaysWhyAndKeepsTheDocument();
    void watchedWorkbookIsReadAgainAtItsSheet_data();
    void watchedWorkbookIsReadAgainAtItsSheet();

private:
    // Queues `path` as the next answer of the open dialog, then fires the Open menu action; the
    // answer has to be queued first because the trigger runs the dialog straight away.
    void open(const std::string& path);
    // The fixture path as a QString, which is the form the dialog script takes for open answers.
    QString fixture(const char* name) const { return QString::fromStdString(workbookFixture(name)); }

    // Held by pointer so init and cleanup can make and drop a new folder around every slot.
    std::unique_ptr<QTemporaryDir> dir_;
    // The scripted dialogs: the tests queue answers in it and then read back the filters, choice
    // lists, titles and messages it recorded.
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
};

// Runs before every slot; the window is built on the new folder and the new script, so both must
// exist before showScratchWindow is called.
void WorkbookWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = DialogScript{};
    window_ = showScratchWindow(*dir_, script_);
    QVERIFY(window_);
}

void WorkbookWindowTest::cleanup() {
    // The document is marked unmodified so the window is torn down with nothing pending, whatever
    // the slot left behind.
    window_->workspace().document.state.modified = false;
    // The window goes before the folder it was given, so it never outlives that folder.
    window_.reset();
    dir_.reset();
}

void WorkbookWindowTest::open(const std::string& path) {
    script_.openAnswers.push_back(QString::fromStdString(path));
    window_->findChild<QAction*>("mnuOpen")->trigger();
}

// No answer is queued, so only the filter string handed to the one open dialog is checked: the
// .xlsx and .ods entries come after the (*) entry and before the graph-file entry, with ";;"
// between entries.
void WorkbookWindowTest::openDialogOffersWorkbooksAfterTheOtherFilters() {
    window_->findChild<QAction*>("mnuOpen")->trigger();
    QCOMPARE(script_.openFilters.size(), std::size_t{1});
    QCOMPARE(script_.openFilters[0],
             QString("CSV(カンマ区切り) (*.csv);;ﾃｷｽﾄ(ﾀﾌﾞ区切り) (*.txt);;ﾃｷｽﾄ(ｽﾍﾟｰｽ区切り) (*.prn);;"
                     "すべてのファイル (*);;Excel ﾌﾞｯｸ (*.xlsx);;OpenDocument ｽﾌﾟﾚｯﾄﾞｼｰﾄ (*.ods);;"
                     "ｸﾞﾗﾌﾌｧｲﾙ (*.kelvaro)"));
}

// One row per workbook kind, so the same checks run on .xlsx and .ods.
void WorkbookWindowTest::chosenSheetIsRead_data() {
    QTest::addColumn<QString>("book");
    QTest::newRow("xlsx") << "workbook_sheets.xlsx";
    QTest::newRow("ods") << "workbook_sheets.ods";
}

void WorkbookWindowTest::chosenSheetIsRead() {
    QFETCH(QString, book);
    // Index 1 picks "Run 2", the second of the two sheet names the choice dialog offers.
    script_.choiceAnswers.push_back(1);
    open(workbookFixture(book.toStdString()));
    QCOMPARE(script_.choiceItems.size(), std::size_t{1});
    QCOMPARE(script_.choiceItems[0], QStringList({"Run 1", "Run 2"}));
    QCOMPARE(script_.choiceTitles[0], QString("ｼｰﾄの選択"));
    QVERIFY(script_.shown.empty());
    const Document& document = window_->workspace().document;
    // Run 2 holds rows (x, 10 x) from x = 2, so two columns (lastColumn 1) and row 0 reads 2 and
    // 20; at takes the column first, then the row.
    QCOMPARE(document.table.lastColumn, 1);
    QCOMPARE(document.table.at(0, 0).value, 2.0);
    QCOMPARE(document.table.at(1, 0).value, 20.0);
    // The title carries the workbook's file name, the fixture name from the data row.
    QCOMPARE(window_->windowTitle(), "Kelvaro 32 - [" + book + "]");
    QVERIFY(window_->findChild<QAction*>("mnuAdd")->isEnabled());
}

// No choice answer is queued, so the sheet choice for the two-sheet workbook is left unanswered
// and the read has to leave the CSV read before it in place.
void WorkbookWindowTest::cancelledChoiceKeepsTheDocument() {
    open(workbookFixture("src/workbook_mixed_values.csv"));
    // A copy of the cells, taken before the second open, so the comparison below is not made
    // against cells the read may have changed.
    const std::vector<Cell> before = window_->workspace().document.table.cells;
    const QString title = window_->windowTitle();
    open(workbookFixture("workbook_sheets.ods"));
    QCOMPARE(script_.choiceItems.size(), std::size_t{1});
    QVERIFY(script_.shown.empty());
    const Document& document = window_->workspace().document;
    // The CSV has five columns, lastColumn 4; a workbook sheet would have shown here as something
    // else.
    QCOMPARE(document.table.lastColumn, 4);
    QVERIFY(document.table.cells[0].value == before[0].value && document.table.cells[0].state == before[0].state);
    QCOMPARE(document.state.fileName, std::string("workbook_mixed_values.csv"));
    QCOMPARE(window_->windowTitle(), title);
}

void WorkbookWindowTest::oneSheetIsReadWithoutAsking_data() {
    QTest::addColumn<QString>("book");
    QTest::newRow("xlsx") << "workbook_mixed.xlsx";
    QTest::newRow("ods") << "workbook_mixed.ods";
}

void WorkbookWindowTest::oneSheetIsReadWithoutAsking() {
    QFETCH(QString, book);
    // The reference is read straight through readDataFile, outside the window, from the CSV the
    // workbook was made from.
    auto fromCsv = std::make_unique<Document>();
    QVERIFY(readDataFile(*fromCsv, workbookFixture("src/workbook_mixed_values.csv")).tableRead);
    open(workbookFixture(book.toStdString()));
    // Both fixtures hold one sheet, so no choice dialog may appear.
    QVERIFY(script_.choiceItems.empty());
    QVERIFY(script_.shown.empty());
    const Document& document = window_->workspace().document;
    QCOMPARE(document.table.lastRow, fromCsv->table.lastRow);
    QCOMPARE(document.table.lastColumn, fromCsv->table.lastColumn);
    // Every cell's state and value must match the CSV, row by row and column by column.
    for (int column = 0; column <= document.table.lastColumn; ++column)
        for (int row = 0; row <= document.table.lastRow; ++row) {
            QCOMPARE(document.table.at(column, row).state, fromCsv->table.at(column, row).state);
            QCOMPARE(document.table.at(column, row).value, fromCsv->table.at(column, row).value);
        }
}

// Run 2's CSV gives two columns, then Add takes the five-column mixed workbook. The added columns
// start at column 2, so lastColumn is 2 + 5 - 1 = 6, column 0 keeps 2 and column 2 holds the
// workbook's first value.
void WorkbookWindowTest::addDataTakesAWorkbook() {
    open(workbookFixture("src/workbook_sheets_run2.csv"));
    script_.openAnswers.push_back(fixture("workbook_mixed.ods"));
    window_->findChild<QAction*>("mnuAdd")->trigger();
    const Document& document = window_->workspace().document;
    QCOMPARE(document.table.lastColumn, 6);
    QCOMPARE(document.table.at(0, 0).value, 2.0);
    QCOMPARE(document.table.at(2, 0).value, 1.0);
    QCOMPARE(document.table.at(6, 4).value, 50.0);
}

void WorkbookWindowTest::damagedWorkbookSaysWhyAndKeepsTheDocument() {
    open(workbookFixture("src/workbook_sheets_run2.csv"));
    const QString title = window_->windowTitle();
    // The file is cut to half its bytes and written as cut.xlsx inside the scratch folder.
    const std::string whole = fileBytes(workbookFixture("workbook_mixed.xlsx"));
    const QString cut = dir_->filePath("cut.xlsx");
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(whole.data(), static_cast<qint64>(whole.size() / 2));
    file.close();
    open(cut.toStdString());
    // Exactly one message is shown; its text and title are checked below.
    QCOMPARE(script_.shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(script_.shown[0].text), QString("ブックが壊れています。読み込みを中止します。"));
    QCOMPARE(QString::fromStdString(script_.shown[0].title), QString("インフォメーション"));
    const Document& document = window_->workspace().document;
    // The document still holds Run 2's two columns, and the title is the one from before the
    // failed open.
    QCOMPARE(document.table.lastColumn, 1);
    QCOMPARE(document.table.at(1, 0).value, 20.0);
    QCOMPARE(window_->windowTitle(), title);
}

namespace {

// True only when the file opens and every byte is written; Truncate drops any longer content left
// from before.
bool writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The document holds the rows (x, 10 x) for x = first, first + 1, ..., two columns.
bool holdsRun(const Document& document, int first, int rows) {
    // For example holdsRun(document, 2, 2) needs lastRow 1 and the rows (2, 20) and (3, 30); any
    // other size or value gives false.
    if (document.table.lastColumn != 1 || document.table.lastRow != rows - 1) return false;
    for (int r = 0; r < rows; ++r)
        if (document.table.at(0, r).value != first + r || document.table.at(1, r).value != 10 * (first + r))
            return false;
    return true;
}

}  // namespace

// The same watch sequence runs for each workbook kind.
void WorkbookWindowTest::watchedWorkbookIsReadAgainAtItsSheet_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("ods") << "ods";
}

// Calc saves a workbook by writing it whole under another name and renaming it over the old one;
// the sheet read is found by its name, wherever it now stands.
void WorkbookWindowTest::watchedWorkbookIsReadAgainAtItsSheet() {
    QFETCH(QString, kind);
    const QString book = dir_->filePath("book." + kind);
    // Writes the fixture to next.<kind> and renames it over book.<kind>, so the watched path is
    // replaced as a whole file. The result is false if the write or the rename fails.
    const auto savedAs = [&](const char* fixtureName) {
        const QString next = dir_->filePath("next." + kind);
        return writeFile(next, fileBytes(workbookFixture(std::string(fixtureName) + "." + kind.toStdString()))) &&
               std::rename(next.toLocal8Bit().constData(), book.toLocal8Bit().constData()) == 0;
    };
    // The file-watch label's text while it is shown, otherwise an empty string, so an empty result
    // stands for "no note".
    const auto note = [this] {
        const auto* label = window_->findChild<QLabel*>("lblFileWatch");
        return label && label->isVisible() ? label->text() : QString();
    };
    int reads = 0;
    // Each watchedFileRead signal bumps the counter; the waits below poll it to know that a
    // re-read has finished.
    connect(window_.get(), &MainWindow::watchedFileRead, this, [&reads] { ++reads; });
    // Watching is switched on before the workbook is opened.
    window_->findChild<QAction*>("mnuWatchFile")->trigger();
    QVERIFY(window_->dataFileWatched());
    QVERIFY(savedAs("workbook_sheets"));
    script_.choiceAnswers.push_back(1);
    open(book.toStdString());
    const Document& document = window_->workspace().document;
    // The first open read Run 2, which holds one row here.
    QVERIFY(holdsRun(document, 2, 1));
    const QString title = window_->windowTitle();

    // "Run 2" saved again with a second row, now the third sheet: read without asking.
    QVERIFY(savedAs("workbook_sheets_saved_again"));
    // Waits up to ten seconds for the first re-read. Run 2 now has two rows and is found by its
    // name, so the choice count stays at one and no dialog is added.
    QTRY_VERIFY_WITH_TIMEOUT(reads == 1, 10000);
    QVERIFY(holdsRun(document, 2, 2));
    QCOMPARE(script_.choiceItems.size(), std::size_t{1});
    QVERIFY(script_.shown.empty());
    QCOMPARE(window_->windowTitle(), title);

    // Caught half written: the data stays, the status bar says why, the whole file is read next.
    const std::string whole = fileBytes(workbookFixture("workbook_sheets." + kind.toStdString()));
    // Written in place with half its bytes, with no rename, to look like a save caught part way
    // through.
    QVERIFY(writeFile(book, whole.substr(0, whole.size() / 2)));
    QTRY_VERIFY_WITH_TIMEOUT(!note().isEmpty(), 10000);
    QCOMPARE(note(), QString("ブックが壊れています。読み込みを中止します。"));
    // The failed re-read keeps the two rows from before and does not count as a read.
    QVERIFY(holdsRun(document, 2, 2));
    // The whole one-row fixture is written back in place; the next re-read brings the count to two
    // and clears the note.
    QVERIFY(writeFile(book, whole));
    QTRY_VERIFY_WITH_TIMEOUT(reads == 2, 10000);
    QVERIFY(holdsRun(document, 2, 1));
    QVERIFY(note().isEmpty());

    // A workbook without the sheet: nothing read, and the status bar names the sheet.
    QVERIFY(savedAs("workbook_mixed"));
    QTRY_VERIFY_WITH_TIMEOUT(!note().isEmpty(), 10000);
    QCOMPARE(note(), QString("ﾃﾞｰﾀﾌｧｲﾙが更新されましたが、ｼｰﾄ「Run 2」がないため、読み込んでいません。"));
    QVERIFY(holdsRun(document, 2, 1));
    QCOMPARE(reads, 2);
    QVERIFY(script_.shown.empty());
}

// Builds main() for this test case; the moc include below supplies the Q_OBJECT code it needs.
QTEST_MAIN(WorkbookWindowTest)
#include "workbook_window_test.moc"
