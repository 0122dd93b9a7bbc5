// The status clock.
#include "app/status_clock.h"

#include <QDateTime>

namespace kelvaro {

LocalTime systemLocalTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return LocalTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

StatusClock::StatusClock(SettingsFile settings, QWidget* parent)
    : QLabel(parent), settings_(std::move(settings)), timeSource_(systemLocalTime) {
    setObjectName("lblTime");
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("21世紀まであと、 365日と 23時間 59分 60秒")));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &StatusClock::tick);
    timer_.start();
}

void StatusClock::tick() {
    setText(QString::fromStdString(clockText(mode_, timeSource_())));
    // Once a mode that does not tick has been shown the timer stops, and only a click starts it
    // again.
    if (clockTicks(mode_)) {
        timer_.setInterval(1000);
    } else {
        timer_.stop();
    }
}

void StatusClock::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // The next tick comes at once and shows the new mode.
    timer_.stop();
    // A 1 ms interval brings the tick at once. That tick then puts the interval back to 1000 or
    // stops the timer, depending on the new mode.
    timer_.setInterval(1);
    timer_.start();
    mode_ = nextClockMode(mode_);
    // The mode is stored as the integer value of the enum.
    settings_.writeSetting(kClockSectionWritten, kClockModeKey, std::to_string(static_cast<int>(mode_)));
}

}  // namespace kelvaro
