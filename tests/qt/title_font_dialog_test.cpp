// The title font dialog opened from the sheet's font button: what it shows, OK and Cancel, the
// preview, and the font the next draw gives the title.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "app/paper_canvas.h"
#include "app/property_sheet.h"
#include "app/title_font_dialog.h"
#include "opened_window.h"

using namespace kelvaro;

namespace {

// Opens the dialog as the button beside the sheet's row `row` does.
TitleFontDialog* openFor(MainWindow& w, int row) {
    // Selecting column 1 of the row and opening its cell editor is what makes the sheet's font
    // button show for rows that have one.
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    sheet->setCurrentCell(row, 1);
    sheet->openCellEditor();
    QToolButton* button = sheet->fontButton();
    // Returns nullptr when the row offers no usable font button, so the callers' QVERIFY(dialog)
    // fails cleanly instead of dereferencing null.
    if (!button->isVisible() || !button->isEnabled()) return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return w.fontDialog();
}

// The fonts of the last draw's recording whose face is `face`.
std::vector<LogFont> fontsOfFace(MainWindow& w, const QString& face) {
    // Fonts are taken from the GDI objects of the canvas's last recording. Before any draw there
    // is no recording, and the list stays empty.
    std::vector<LogFont> fonts;
    const Recording* recording = w.canvasPane()->canvas()->recording();
    if (!recording) return fonts;
    for (const GdiObject& object : recording->objects)
        if (object.kind == ObjectKind::Font && QString::fromStdString(object.font.faceName) == face)
            fonts.push_back(object.font);
    return fonts;
}

}  // namespace

class TitleFontDialogTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheRecordOfTheRow();
    void okMakesTheTitleBoldItalicAtTheNextDraw();
    void cancelChangesNothing();
    void previewIsThreeQuartersOfTheSize();
    void typedSizeIsStored();
    void placeBesideRows_data();
    void placeBesideRows();
    void opensBesideTheRowsItEdits_data();
    void opensBesideTheRowsItEdits();
};

// The dialog opens non-modal, on top and owned by the main window. The window's font target is set
// to the X title. The dialog shows the stored record: the default face, size " 14" with a leading
// space, and normal style. The size list holds 17 entries.
void TitleFontDialogTest::opensWithTheRecordOfTheRow() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    TitleFontDialog* dialog = openFor(*opened.window, kRowXTitle);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->objectName(), QString("Form3"));
    QCOMPARE(dialog->windowTitle(), QString("フォント設定"));
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog->parentWidget(), opened.window.get());
    QCOMPARE(opened.window->fontTarget(), int(kTitleX));
    QCOMPARE(dialog->faceList()->currentText(), QString("ＭＳ Ｐゴシック"));
    QCOMPARE(dialog->sizeList()->currentText(), QString(" 14"));
    QVERIFY(dialog->styleOption(TitleFontStyle::Normal)->isChecked());
    QCOMPARE(dialog->sizeList()->count(), 17);
    QVERIFY(dialog->faceList()->count() > 0);
    QCOMPARE(dialog->preview()->text(), QString("Aaあぁアｱ亜宇"));

    // Back from the main window, choices not confirmed give way to the record again.
    dialog->faceList()->setEditText("IPAMincho");
    dialog->styleOption(TitleFontStyle::Bold)->click();
    // A WindowActivate event sent straight to the dialog stands for coming back from the main
    // window. Edits not confirmed with OK are thrown away, and the dialog shows the stored record
    // again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(dialog, &activate);
    QCOMPARE(dialog->faceList()->currentText(), QString("ＭＳ Ｐゴシック"));
    QVERIFY(dialog->styleOption(TitleFontStyle::Normal)->isChecked());
}

void TitleFontDialogTest::okMakesTheTitleBoldItalicAtTheNextDraw() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    // The graph title gets a text first, so the draw below has a title to render with the chosen
    // font.
    QVERIFY(w.findChild<PropertySheet*>("GraphProperty")->commitText(kRowTitle, "Graph"));
    TitleFontDialog* dialog = openFor(w, kRowTitle);
    QVERIFY(dialog);
    dialog->faceList()->setEditText("IPAGothic");
    dialog->styleOption(TitleFontStyle::ItalicBold)->click();
    // Command1 is OK. It stores bold and italic in the title's record at once, but the canvas
    // keeps its old recording until the next draw.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    const TitleFontRecord& record = w.workspace().graph.titleFonts[kTitleGraph];
    QCOMPARE(record.bold, true);
    QCOMPARE(record.italic, true);
    QVERIFY(fontsOfFace(w, "IPAGothic").empty());  // nothing redrawn yet

    // After the draw the chosen face appears in exactly one font object. It is italic with weight
    // 700, the LOGFONT weight for bold.
    w.findChild<QAction*>("mnuDraw")->trigger();
    const std::vector<LogFont> fonts = fontsOfFace(w, "IPAGothic");
    QCOMPARE(fonts.size(), std::size_t(1));
    QVERIFY(fonts[0].italic);
    QCOMPARE(fonts[0].weight, 700);

    // Opened again, it shows the stored style.
    dialog = openFor(w, kRowTitle);
    QVERIFY(dialog->styleOption(TitleFontStyle::ItalicBold)->isChecked());
    QCOMPARE(dialog->faceList()->currentText(), QString("IPAGothic"));
}

void TitleFontDialogTest::cancelChangesNothing() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    TitleFontDialog* dialog = openFor(w, kRowY1Title);
    QVERIFY(dialog);
    dialog->faceList()->setEditText("IPAMincho");
    dialog->sizeList()->setEditText("29");
    dialog->styleOption(TitleFontStyle::Bold)->click();
    // Command2 is Cancel, and Escape below has the same effect. Either one also closes the sheet's
    // cell editor, which hides the font button.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!w.findChild<PropertySheet*>("GraphProperty")->fontButton()->isVisible());
    dialog = openFor(w, kRowY1Title);
    dialog->styleOption(TitleFontStyle::Italic)->click();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!w.findChild<PropertySheet*>("GraphProperty")->fontButton()->isVisible());
    const TitleFontRecord& record = w.workspace().graph.titleFonts[kTitleY1];
    // Neither the face, the size 29 nor the bold choice reached the Y1 record: it keeps the
    // default face, 14 pt and not bold.
    QCOMPARE(QString::fromStdString(record.fontName), QString("ＭＳ Ｐゴシック"));
    QCOMPARE(record.sizePt, 14.0f);
    QCOMPARE(record.bold, false);
}

void TitleFontDialogTest::previewIsThreeQuartersOfTheSize() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    TitleFontDialog* dialog = openFor(*opened.window, kRowTitle);
    QVERIFY(dialog);
    dialog->sizeList()->setCurrentIndex(dialog->sizeList()->findText("47"));
    // The preview uses three quarters of the chosen size: 47 × 0.75 = 35.25. A size text that is
    // not a number, such as "abc", leaves the preview at the last valid size.
    QCOMPARE(dialog->preview()->font().pointSizeF(), 35.25);
    dialog->sizeList()->setEditText("abc");
    QCOMPARE(dialog->preview()->font().pointSizeF(), 35.25);
    dialog->styleOption(TitleFontStyle::Italic)->click();
    QVERIFY(dialog->preview()->font().italic());
    QVERIFY(!dialog->preview()->font().bold());
}

void TitleFontDialogTest::typedSizeIsStored() {
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    TitleFontDialog* dialog = openFor(w, kRowY2Title);
    QVERIFY(dialog);
    dialog->sizeList()->setEditText("20");
    // Return in the size box's line edit acts as OK: the dialog closes and the typed 20 is stored
    // as the Y2 title's size.
    QTest::keyClick(dialog->sizeList()->lineEdit(), Qt::Key_Return);  // Enter is OK
    QVERIFY(!dialog->isVisible());
    QCOMPARE(w.workspace().graph.titleFonts[kTitleY2].sizePt, 20.0f);
}

void TitleFontDialogTest::placeBesideRows_data() {
    QTest::addColumn<QRect>("rows");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1024, 768);
    // The screen is 1024 x 768; the rows 280 wide.
    QTest::newRow("room at the right") << QRect(10, 100, 280, 20) << QSize(400, 250) << QPoint(294, 100);
    QTest::newRow("no room at the right: left") << QRect(700, 100, 280, 20) << QSize(400, 250) << QPoint(296, 100);
    QTest::newRow("room on neither side: on the screen, wider side")
        << QRect(300, 100, 500, 20) << QSize(400, 250) << QPoint(0, 100);
    QTest::newRow("low rows: moved up onto the screen")
        << QRect(10, 700, 280, 20) << QSize(400, 250) << QPoint(294, 518);
    QTest::newRow("larger than the screen: top-left corner on it")
        << QRect(10, 100, 280, 20) << QSize(1100, 800) << QPoint(0, 0);
}

void TitleFontDialogTest::placeBesideRows() {
    QFETCH(QRect, rows);
    QFETCH(QSize, frameSize);
    QFETCH(QPoint, expected);
    // The screen rectangle is passed in, so the placement is checked without depending on the real
    // display.
    QCOMPARE(kelvaro::placeBesideRows(rows, frameSize, QRect(0, 0, 1024, 768)), expected);
}

void TitleFontDialogTest::opensBesideTheRowsItEdits_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("graph title") << int(kRowTitle);
    QTest::newRow("Y2 title") << int(kRowY2Title);
}

// The dialog must open to the right of the property pane, wholly inside the screen's available
// area, with its frame top level with the edited row's top in global coordinates.
void TitleFontDialogTest::opensBesideTheRowsItEdits() {
    QFETCH(int, row);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    MainWindow& w = *opened.window;
    TitleFontDialog* dialog = openFor(w, row);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto* pane = w.findChild<QWidget*>("propertyPane");
    const QRect paneOnScreen(pane->mapToGlobal(QPoint(0, 0)), pane->size());
    const QRect dialogOnScreen = dialog->frameGeometry();
    QVERIFY(!dialogOnScreen.intersects(paneOnScreen));
    QVERIFY(dialogOnScreen.left() > paneOnScreen.right());
    QVERIFY(w.screen()->availableGeometry().contains(dialogOnScreen));
    auto* sheet = w.findChild<PropertySheet*>("GraphProperty");
    const int rowTop = sheet->viewport()->mapToGlobal(QPoint(0, sheet->rowViewportPosition(row))).y();
    QCOMPARE(dialogOnScreen.top(), rowTop);
    // reject() closes the dialog so the next row starts with none open.
    dialog->reject();
}

QTEST_MAIN(TitleFontDialogTest)
#include "title_font_dialog_test.moc"
