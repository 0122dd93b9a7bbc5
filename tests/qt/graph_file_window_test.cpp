// A graph opened from a graph file saves the same picture from the window as kelvaro-render
// draws from that file: EMF, PNG and PDF byte for byte.
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <memory>

#include "config/graph_file.h"
#include "opened_window.h"

using namespace kelvaro;

class GraphFileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowSavesWhatTheToolDraws_data();
    void windowSavesWhatTheToolDraws();
};

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void GraphFileWindowTest::windowSavesWhatTheToolDraws_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");  // of the save dialog: EMF, WMF, BMP, PNG, SVG, PDF
    QTest::addColumn<QStringList>("toolOptions");
    QTest::newRow("EMF") << "w.emf" << 0 << QStringList{};
    QTest::newRow("PNG") << "w.png" << 3 << QStringList{"--picture"};
    QTest::newRow("PDF") << "w.pdf" << 5 << QStringList{"--picture"};
}

void GraphFileWindowTest::windowSavesWhatTheToolDraws() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QStringList, toolOptions);
    OpenedWindow opened;
    QVERIFY(opened.ready);
    const QString fixture = KELVARO_TEST_DATA "/graph_v1.kelvaro";
    Workspace& workspace = opened.window->workspace();
    GraphFileRead read = openGraphFile(fixture.toStdString(), workspace.graph);
    QVERIFY2(read.ok, read.message.text.c_str());
    workspace = std::move(read.workspace);
    // As an open does: the graph drawn once.
    opened.window->drawGraph();

    const QString windowFile = opened.dir.filePath(name);
    opened.script.saveAnswers = {windowFile};
    opened.script.saveFilterAnswers = {filter};
    opened.window->findChild<QAction*>("mnuMetaSave")->trigger();
    const QByteArray saved = fileBytes(windowFile);
    QVERIFY(!saved.isEmpty());

    // The tool with a catalogue that lacks the paper, as the window's scratch folder has none.
    QFile emptyCatalogue(opened.dir.filePath("empty.dat"));
    QVERIFY(emptyCatalogue.open(QIODevice::WriteOnly));
    emptyCatalogue.close();
    const QString toolFile = opened.dir.filePath("tool_" + name);
    QProcess tool;
    tool.start(KELVARO_RENDER,
               QStringList{fixture, "--catalogue", emptyCatalogue.fileName(), "-o", toolFile} + toolOptions);
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(fileBytes(toolFile) == saved);
}

QTEST_MAIN(GraphFileWindowTest)
#include "graph_file_window_test.moc"
