// The graph paper wizard opened from the tools menu, driven as a user drives it.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/paper_preview.h"
#include "app/paper_wizard.h"
#include "app/property_sheet.h"
#include "scratch_window.h"

using namespace kelvaro;

namespace {

// This line is written to the catalogue before every test. The finish test expects the new paper
// to be appended after it, and the cancel test expects the file to hold only this line.
const char kExistingLine[] = "\"Existing\",210,297,0,10,10,10,10,10,10\r\n";

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the comparisons fail instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many columns of the preview hold a pixel of the ruling's colour in the row at the middle of
// the ruled area.
int rulingColumns(PaperPreview* preview) {
    // The widget is rendered to an image, and row PaperPreview::pixels(1500) is scanned. Only
    // pixels exactly equal to (0, 192, 192) count, so a column counts once if it holds one such
    // pixel in that row.
    const QImage image = preview->grab().toImage();
    const int y = PaperPreview::pixels(1500);
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) columns += image.pixelColor(x, y) == QColor(0, 192, 192);
    return columns;
}

}  // namespace

class PaperWizardTest : public QObject {
    Q_OBJECT
private slots:
    // init runs before each test function and cleanup after it, so each test gets a fresh
    // directory, catalogue, window and open wizard.
    void init();
    void cleanup();

    void captionsAndButtonsFollowThePages();
    void boxesKeepOnlyNumbers_data();
    void boxesKeepOnlyNumbers();
    void sizeListFillsOrFreesTheSizeBoxes();
    void emptyNameWarnsAndStays();
    void emptyMeasureWarnsAndStays();
    void previewFollowsTheLineCounts();
    void finishAppendsOneLineAndOffersThePaper();
    void cancelAsksFirst();

private:
    PaperWizard* openWizard();
    template <typename T>
    T* child(const char* name) const {
        T* found = wizard_->findChild<T*>(name);
        if (!found) qFatal("no %s", name);
        return found;
    }
    void fillAndGoToLastPage();

    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
    // The wizard is owned by the window, and this pointer is left dangling once the wizard closes,
    // so the tests that close it watch it through a QPointer.
    PaperWizard* wizard_ = nullptr;
};

void PaperWizardTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QFile catalogue(dir_->filePath("GraphPaper.dat"));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    catalogue.write(kExistingLine);
    catalogue.close();
    // The script is reset before the window is built from it. The tests later read the boxes shown
    // and questions asked from it, and set questionAnswers to choose the reply.
    script_ = DialogScript{};
    window_ = showScratchWindow(*dir_, script_);
    QVERIFY(window_);
    wizard_ = openWizard();
    QVERIFY(wizard_);
}

void PaperWizardTest::cleanup() {
    // The window is destroyed before the directory is removed, so nothing still uses the catalogue
    // when its directory goes.
    window_.reset();
    dir_.reset();
}

PaperWizard* PaperWizardTest::openWizard() {
    // The menu action opens the wizard, which is then found by name under the window and awaited
    // until exposed. A wizard that never shows gives null.
    window_->findChild<QAction*>("mnuGraphPaper")->trigger();
    auto* wizard = window_->findChild<PaperWizard*>("Form4");
    if (wizard && !QTest::qWaitForWindowExposed(wizard)) return nullptr;
    return wizard;
}

void PaperWizardTest::captionsAndButtonsFollowThePages() {
    QVERIFY(!wizard_->isModal());
    QPushButton* back = child<QPushButton>("cmdBefore");
    QPushButton* next = child<QPushButton>("cmdNext");
    QCOMPARE(wizard_->windowTitle(), QString("グラフ用紙カスタマイズウィザード   1/4"));
    QVERIFY(!back->isEnabled());
    QCOMPARE(next->text(), QString("次へ >(&N)"));
    QVERIFY(child<QWidget>("frmGPW0")->isVisible());
    // A name is set before the second page is left, because that page refuses Next without one.
    // The title counts pages from 1, so page index 3 shows 4/4.
    child<QLineEdit>("txtPaperName")->setText("紙");
    next->click();
    QVERIFY(back->isEnabled());
    QVERIFY(child<QLineEdit>("txtPaperName")->hasFocus() || !QApplication::focusWidget());
    next->click();
    // All six boxes on page index 2 must hold a value before Next moves to the last page, where
    // Next becomes the finish button.
    for (const char* box :
         {"txtTopMargin", "txtLeftMargin", "txtRightMargin", "txtBottomMargin", "txtYokoMemori", "txtTateMemori"})
        child<QLineEdit>(box)->setText("1");
    next->click();
    QCOMPARE(wizard_->windowTitle(), QString("グラフ用紙カスタマイズウィザード   4/4"));
    QCOMPARE(next->text(), QString("完了(&F)"));
    back->click();
    QCOMPARE(wizard_->windowTitle(), QString("グラフ用紙カスタマイズウィザード   3/4"));
    QCOMPARE(next->text(), QString("次へ >(&N)"));
    QCOMPARE(child<QLineEdit>("txtTopMargin")->text(), QString("1"));  // typed values stay
    next->click();
    QCOMPARE(next->text(), QString("完了(&F)"));
    back->click();
    // Three Back clicks return from page index 3 to page 0, where Back is disabled again.
    back->click();
    back->click();
    QCOMPARE(wizard_->page(), 0);
    QVERIFY(!back->isEnabled());
    // The menu brings the same window up again.
    QCOMPARE(openWizard(), wizard_);
}

void PaperWizardTest::boxesKeepOnlyNumbers_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Letters, commas and unit text are dropped. A decimal point stays in the margin boxes but is
    // dropped in the line-count boxes, so "1.5" becomes "15".
    QTest::newRow("top margin") << "txtTopMargin"
                                << "1a2.5"
                                << "12.5";
    QTest::newRow("bottom margin") << "txtBottomMargin"
                                   << "17,5mm"
                                   << "175";
    QTest::newRow("vertical lines") << "txtTateMemori"
                                    << "1.5"
                                    << "15";
    QTest::newRow("horizontal lines") << "txtYokoMemori"
                                      << "2x5"
                                      << "25";
}

void PaperWizardTest::boxesKeepOnlyNumbers() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* edit = child<QLineEdit>(box.toLatin1().constData());
    // keyClicks sends one key event per character, as typing would, so the box filters each key.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
}

void PaperWizardTest::sizeListFillsOrFreesTheSizeBoxes() {
    auto* sizes = child<QComboBox>("cboPaperSize");
    auto* width = child<QLineEdit>("txtPaperWidth");
    auto* height = child<QLineEdit>("txtPaperHeight");
    // The default entry is B5 with both size boxes disabled. Index 2 fills 210 x 297 and keeps
    // them locked, while index 8, the free size entry, unlocks them and keeps 210 x 297.
    QCOMPARE(sizes->currentText(), QString("B5 181ｘ257mm"));
    QCOMPARE(width->text(), QString("181"));
    QVERIFY(!width->isEnabled());
    sizes->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to run the wizard's handler.
    emit sizes->activated(2);
    QCOMPARE(width->text(), QString("210"));
    QCOMPARE(height->text(), QString("297"));
    QVERIFY(!height->isEnabled());
    sizes->setCurrentIndex(8);
    emit sizes->activated(8);
    QCOMPARE(sizes->currentText(), QString("フリーサイズ"));
    QCOMPARE(width->text(), QString("210"));
    QCOMPARE(height->text(), QString("297"));
    QVERIFY(width->isEnabled() && height->isEnabled());
}

void PaperWizardTest::emptyNameWarnsAndStays() {
    // The first click leaves page 0. The second is refused on page 1 with exactly one warning,
    // since no name was typed.
    child<QPushButton>("cmdNext")->click();
    child<QPushButton>("cmdNext")->click();
    QCOMPARE(wizard_->page(), 1);
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(script_.shown[0].title, std::string("入力確認"));
    QCOMPARE(script_.shown[0].text, std::string("「登録名」を入力してください。"));
}

void PaperWizardTest::emptyMeasureWarnsAndStays() {
    child<QLineEdit>("txtPaperName")->setText("紙");
    child<QPushButton>("cmdNext")->click();
    child<QPushButton>("cmdNext")->click();
    // Only one of the six boxes holds a value, so Next stays on page index 2 with one warning.
    child<QLineEdit>("txtTopMargin")->setText("10");
    child<QPushButton>("cmdNext")->click();
    QCOMPARE(wizard_->page(), 2);
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QCOMPARE(script_.shown[0].text, std::string("すべてのﾊﾟﾗﾒｰﾀを入力してください。"));
}

void PaperWizardTest::previewFollowsTheLineCounts() {
    auto* preview = child<PaperPreview>("picPreview");
    const int bordersOnly = rulingColumns(preview);
    QCOMPARE(bordersOnly, 2);  // the ruled area's left and right borders
    QTest::keyClicks(child<QLineEdit>("txtTateMemori"), "4");
    // Typing 4 adds four ruling columns to the two border columns.
    QCOMPARE(rulingColumns(preview), bordersOnly + 4);
    child<QLineEdit>("txtTateMemori")->setText("1.9");  // 19 lines
    QCOMPARE(rulingColumns(preview), bordersOnly + 19);
    // A change of kind shows at the next change of a line count: log-log, one decade.
    child<QLineEdit>("txtTateMemori")->clear();
    child<QComboBox>("cboStyle")->setCurrentIndex(2);
    // With the count cleared, the preview shows borders only. Setting the other count to 1
    // afterwards must draw at least eight columns in the new style.
    QCOMPARE(rulingColumns(preview), bordersOnly);
    child<QLineEdit>("txtYokoMemori")->setText("1");
    QVERIFY(rulingColumns(preview) >= 8);
}

void PaperWizardTest::fillAndGoToLastPage() {
    child<QPushButton>("cmdNext")->click();
    child<QLineEdit>("txtPaperName")->setText("方眼紙, 1mm");
    auto* sizes = child<QComboBox>("cboPaperSize");
    // Index 2 gives 210 x 297, and activated is emitted to fill the boxes. Style index 1 and the
    // typed values below reappear in the appended line.
    sizes->setCurrentIndex(2);
    emit sizes->activated(2);
    child<QComboBox>("cboStyle")->setCurrentIndex(1);
    child<QPushButton>("cmdNext")->click();
    const std::pair<const char*, const char*> typed[] = {
        {"txtTopMargin", "20"},      {"txtLeftMargin", "15"}, {"txtRightMargin", "10"},
        {"txtBottomMargin", "17.5"}, {"txtYokoMemori", "25"}, {"txtTateMemori", "17"},
    };
    for (const auto& [box, text] : typed) QTest::keyClicks(child<QLineEdit>(box), text);
    child<QPushButton>("cmdNext")->click();
    QCOMPARE(wizard_->page(), 3);
}

void PaperWizardTest::finishAppendsOneLineAndOffersThePaper() {
    fillAndGoToLastPage();
    // The QPointer becomes null when the wizard is deleted, so its closing can be awaited without
    // touching wizard_.
    QPointer<PaperWizard> wizard = wizard_;
    // Finish appends one line ending in CRLF, with the name quoted and the fields ordered as width
    // 210, height 297, style 1, left 15, top 20, right 10, bottom 17.5, vertical 17 and horizontal
    // 25.
    child<QPushButton>("cmdNext")->click();
    // 方眼紙 in CP932.
    QCOMPARE(readAll(dir_->filePath("GraphPaper.dat")),
             QByteArray(kExistingLine) + "\"\x95\xfb\x8a\xe1\x8e\x86, 1mm\",210,297,1,15,20,10,17.5,17,25\r\n");
    QTRY_VERIFY(wizard.isNull());
    // The new paper becomes the workspace's second paper, and the property sheet's paper list
    // grows to 10 items with the new name last.
    QCOMPARE(window_->workspace().graph.papers.size(), std::size_t(2));
    QCOMPARE(window_->workspace().graph.papers[1].horizontalLines, std::int16_t(25));
    QComboBox* papers = window_->findChild<PropertySheet*>("GraphProperty")->listEditor(SheetEditor::PaperList);
    QCOMPARE(papers->count(), 10);
    QCOMPARE(papers->itemText(9), QString("方眼紙, 1mm"));
}

void PaperWizardTest::cancelAsksFirst() {
    fillAndGoToLastPage();
    QPointer<PaperWizard> wizard = wizard_;
    // The first answer, No, keeps the wizard open. Escape then asks the same question again, and
    // the answer Yes closes the wizard without writing to the catalogue.
    script_.questionAnswers = {DialogAnswer::No};
    child<QPushButton>("cmdCancel")->click();
    QCOMPARE(script_.asked.size(), std::size_t(1));
    QCOMPARE(script_.asked[0].title, std::string("ウィザード終了確認"));
    QCOMPARE(script_.asked[0].text, std::string("最後まで設定が完了していません。終了しますか？"));
    QVERIFY(wizard->isVisible());
    script_.questionAnswers = {DialogAnswer::Yes};
    QTest::keyClick(wizard_, Qt::Key_Escape);  // Escape answers as Cancel does
    QCOMPARE(script_.asked.size(), std::size_t(2));
    QTRY_VERIFY(wizard.isNull());
    QCOMPARE(readAll(dir_->filePath("GraphPaper.dat")), QByteArray(kExistingLine));
}

QTEST_MAIN(PaperWizardTest)
#include "paper_wizard_test.moc"
