// The About box and the manual's window, opened from the help menu.
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/project_links.h"
#include "scratch_window.h"

using namespace kelvaro;

// Takes the URLs the About box asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open, in the order it arrived. A link may arrive twice, once from the
    // click and once from the emitted signal, so the test checks with contains.
    QList<QUrl> opened;
public slots:
    // Must stay a slot: setUrlHandler names it by the string "open", and QDesktopServices invokes
    // it with the URL.
    void open(const QUrl& url) { opened.append(url); }
};

// init builds a fresh temporary folder and scratch window before each slot, and cleanup drops them
// afterwards, so no test sees another's files, messages or windows.
class AboutHelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aboutBoxTextsAndLinks();
    void helpOpensAtTheContents();
    void missingManualSaysSo();
    void shippedManualLinksResolve();

private:
    void writeFile(const QString& path, const QByteArray& bytes);

    std::unique_ptr<QTemporaryDir> dir_;
    DialogScript script_;
    std::unique_ptr<MainWindow> window_;
};

void AboutHelpTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // A fresh script, so messages from an earlier slot are not counted by missingManualSaysSo or
    // by the empty check in helpOpensAtTheContents.
    script_ = DialogScript{};
    window_ = showScratchWindow(*dir_, script_);
    QVERIFY(window_);
}

void AboutHelpTest::cleanup() {
    // The window goes first, before the folder it was built on is removed.
    window_.reset();
    dir_.reset();
}

void AboutHelpTest::writeFile(const QString& path, const QByteArray& bytes) {
    // Creates the help subfolder first, since QFile cannot create a file in a folder that does not
    // exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void AboutHelpTest::aboutBoxTextsAndLinks() {
    window_->findChild<QAction*>("mnuAbout")->trigger();
    auto* box = window_->findChild<QDialog*>("Form2");
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // The box is modeless, so the main window stays usable while it is open.
    QVERIFY(!box->isModal());
    QCOMPARE(box->windowTitle(), QString("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* name = box->findChild<QLabel*>("Label1");
    QCOMPARE(name->text(), QString("Kelvaro32 ver2.02"));
    QVERIFY(name->font().bold());
    QCOMPARE(name->font().pointSizeF(), 12.75);
    auto* kind = box->findChild<QLabel*>("Label3");
    QCOMPARE(kind->text(), QString("３２ビットグラフ作成ソフト"));
    QVERIFY(kind->font().italic());
    QVERIFY(!box->findChild<QLabel*>("Image1")->pixmap().isNull());
    auto* licence = box->findChild<QLabel*>("lblLicense");
    QVERIFY(licence);
    QCOMPARE(licence->text(), QString("ﾗｲｾﾝｽ: GNU GPL ﾊﾞｰｼﾞｮﾝ3 以降 (GPL-3.0-or-later)"));
    QVERIFY(licence->isVisible());

    UrlCatcher catcher;
    // Routes https and mailto links to the catcher instead of the desktop. Both handlers are unset
    // before the checks, so later code reaches the real handlers.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    for (const char* link : {"Label5", "Label4"}) {
        auto* label = box->findChild<QLabel*>(link);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        // Takes the first quoted value after href= in the label's rich text and emits it as if the
        // link itself were clicked.
        const QString href = QRegularExpression("href=\"([^\"]+)\"").match(label->text()).captured(1);
        emit label->linkActivated(href);  // a click on the offscreen platform may miss the text
    }
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    QVERIFY(catcher.opened.contains(QUrl(kProjectHomePage)));
    QVERIFY(catcher.opened.contains(QUrl(QString("mailto:") + kProjectContactAddress)));

    // QPointer turns null once the dialog is destroyed, and QTRY_VERIFY keeps the event loop
    // running until then, showing that the button closes and deletes the box.
    QPointer<QDialog> alive = box;
    box->findChild<QPushButton*>("Command1")->click();
    QTRY_VERIFY(alive.isNull());
}

void AboutHelpTest::helpOpensAtTheContents() {
    // The manual lives in help under the window's folder, the same path that the missing-manual
    // message names.
    writeFile(
        dir_->filePath("help/index.html"),
        "<html><head><meta charset=\"utf-8\"><title>目次</title></head><body><a href=\"menus.html\">メニュー</a></body></html>");
    writeFile(dir_->filePath("help/menus.html"),
              "<html><head><meta charset=\"utf-8\"><title>メニュー</title></head><body>ﾌｧｲﾙ(&amp;F)</body></html>");
    QTest::keyClick(window_.get(), Qt::Key_H, Qt::ControlModifier);
    auto* help = window_->findChild<HelpWindow*>("helpWindow");
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QTextBrowser* browser = help->findChild<QTextBrowser*>("helpBrowser");
    QCOMPARE(browser->documentTitle(), QString("目次"));
    // A relative source resolves against index.html, so this follows the contents page's link.
    browser->setSource(QUrl("menus.html"));
    QCOMPARE(browser->documentTitle(), QString("メニュー"));
    // The command again brings the contents back.
    window_->findChild<QAction*>("mnuHelpShow")->trigger();
    // Showing help again reuses the one window and resets it to index.html.
    QCOMPARE(window_->findChildren<HelpWindow*>().size(), 1);
    QCOMPARE(browser->documentTitle(), QString("目次"));
    QVERIFY(script_.shown.empty());
}

void AboutHelpTest::missingManualSaysSo() {
    // No help files were written into this slot's folder, so the manual is missing.
    window_->findChild<QAction*>("mnuHelpShow")->trigger();
    QVERIFY(!window_->findChild<HelpWindow*>("helpWindow"));
    QCOMPARE(script_.shown.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(script_.shown[0].text).startsWith("ヘルプファイルが見つかりません。"));
    QVERIFY(QString::fromStdString(script_.shown[0].text).contains(dir_->filePath("help/index.html")));
}

void AboutHelpTest::shippedManualLinksResolve() {
    // Every page of the manual in the repository reaches its pages and pictures.
    const QDir manual(QString(KELVARO_TEST_DATA) + "/../../help");
    QVERIFY(manual.exists("index.html"));
    QTextBrowser browser;
    // Relative links on each page resolve against the manual's folder.
    browser.setSearchPaths({manual.absolutePath()});
    const QStringList pages = manual.entryList({"*.html"});
    QVERIFY(pages.size() >= 2);
    QStringList linked;
    for (const QString& page : pages) {
        browser.setSource(QUrl::fromLocalFile(manual.filePath(page)));
        QVERIFY2(!browser.documentTitle().isEmpty(), qPrintable(page));
        const QString html = browser.toHtml();
        // Captures the file part of each href without its fragment, so menus.html#file gives
        // menus.html. An href containing a colon, such as https or mailto, does not match and is
        // not checked.
        QRegularExpressionMatchIterator links = QRegularExpression("href=\"([^\"#:]+)(#[^\"]*)?\"").globalMatch(html);
        while (links.hasNext()) {
            const QString target = links.next().captured(1);
            QVERIFY2(manual.exists(target), qPrintable(page + " links to a missing " + target));
            linked.append(target);
        }
    }
    for (const QString& page : pages) {
        // Every page except index.html must be the target of at least one link.
        if (page != "index.html") QVERIFY2(linked.contains(page), qPrintable(page + " is not linked"));
    }
}

QTEST_MAIN(AboutHelpTest)
#include "about_help_test.moc"
