// The status clock: its texts at fixed times, the mode steps by clicks and what they store.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/status_clock.h"

using namespace kelvaro;

class StatusClockTest : public QObject {
    Q_OBJECT
private slots:
    void textAtFixedTimes_data();
    void textAtFixedTimes();
    void fourClicksComeBackAndEachIsStored();
    void aClickShowsTheNextModeAtOnce();
};

// The countdown rows show how the remaining time is worked out. At 2000-12-31 23:59:59 one second
// is left. At 2000-01-01 00:00:00 the text reads 365 days, 23 hours, 59 minutes and 60 seconds:
// the seconds field reaches 60 instead of carrying into a minute. Modes 0 and 3 leave the timer
// stopped, while modes 1 and 2 keep it running. The row taken at the current time expects an empty
// text with the timer still running.
void StatusClockTest::textAtFixedTimes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ticking");
    const QDateTime lastSecond(QDate(2000, 12, 31), QTime(23, 59, 59));
    const QDateTime firstSecond(QDate(2000, 1, 1), QTime(0, 0, 0));
    const QDateTime newCentury(QDate(2001, 1, 9), QTime(10, 0, 0));
    QTest::newRow("hint") << 0 << lastSecond << "ここを何度かクリックすると、21世紀カウントダウン時計が出てきます"
                          << false;
    QTest::newRow("date and time") << 1 << lastSecond << "現在時刻　2000年12月31日 23:59:59" << true;
    QTest::newRow("31 Dec 2000 23:59:59") << 2 << lastSecond << "21世紀まであと、 0日と 0時間 0分 1秒" << true;
    QTest::newRow("1 Jan 2000 00:00:00") << 2 << firstSecond << "21世紀まであと、 365日と 23時間 59分 60秒" << true;
    QTest::newRow("January 2001") << 2 << newCentury << "あけましておめでとうございます。祝！西暦21世紀！！" << true;
    QTest::newRow("today's year") << 2 << QDateTime::currentDateTime() << "" << true;
    QTest::newRow("blank") << 3 << firstSecond << "" << false;
}

void StatusClockTest::textAtFixedTimes() {
    QFETCH(int, mode);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(bool, ticking);
    QTemporaryDir dir;
    // Each row gets a settings file in its own temporary folder, so a mode stored by another row
    // or run cannot change the starting state.
    StatusClock clock(SettingsFile(dir.filePath("kelvaro.ini").toStdString()));
    // The lambda captures the row's time by value, so every read of the clock gives that fixed
    // moment and the text does not depend on the real time.
    clock.setTimeSource([now] {
        return LocalTime{now.date().year(), now.date().month(),  now.date().day(),
                         now.time().hour(), now.time().minute(), now.time().second()};
    });
    clock.setMode(static_cast<ClockMode>(mode));
    // The text and the timer's state are only settled by a tick, so one tick must come before both
    // comparisons.
    clock.tick();
    QCOMPARE(clock.text(), text);
    QCOMPARE(clock.timer().isActive(), ticking);
}

void StatusClockTest::fourClicksComeBackAndEachIsStored() {
    QTemporaryDir dir;
    const QString path = dir.filePath("kelvaro.ini");
    StatusClock clock{SettingsFile(path.toStdString())};
    clock.setMode(ClockMode::Countdown);
    // Starting from Countdown (mode 2), each click steps to the next mode and wraps after 3: 3, 0,
    // 1, 2. The whole file is compared byte for byte after every click. Each store must therefore
    // rewrite it to exactly one section and one key, with CRLF line ends.
    for (int expected : {3, 0, 1, 2}) {
        QTest::mouseClick(&clock, Qt::LeftButton);
        QCOMPARE(static_cast<int>(clock.mode()), expected);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[time2000]\r\nTimeType=") + QByteArray::number(expected) + "\r\n");
    }
}

void StatusClockTest::aClickShowsTheNextModeAtOnce() {
    QTemporaryDir dir;
    StatusClock clock{SettingsFile(dir.filePath("kelvaro.ini").toStdString())};
    // No mode is set and the settings file is fresh, so the clock starts in mode 0.
    clock.setTimeSource([] { return LocalTime{2000, 12, 31, 23, 59, 59}; });
    clock.tick();  // mode 0: the hint, and the clock stops
    QVERIFY(!clock.timer().isActive());
    QTest::mouseClick(&clock, Qt::LeftButton);
    // The new text may appear on a later turn of the event loop, so this waits up to 500 ms
    // instead of comparing at once. The timer must then run at one-second steps.
    QTRY_COMPARE_WITH_TIMEOUT(clock.text(), QString("現在時刻　2000年12月31日 23:59:59"), 500);
    QCOMPARE(clock.timer().interval(), 1000);
}

QTEST_MAIN(StatusClockTest)
#include "status_clock_test.moc"
