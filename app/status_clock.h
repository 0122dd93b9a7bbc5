// The clock `lblTime` in the right status pane: a hint, the date and time, the countdown to the
// 21st century, or nothing. A click steps the mode and stores it in the settings file; the pane
// ticks every second only while it shows a time.
#pragma once

#include <QLabel>
#include <QTimer>
#include <functional>

#include "config/clock_text.h"
#include "config/settings_file.h"

namespace kelvaro {

class StatusClock : public QLabel {
    Q_OBJECT
public:
    StatusClock(SettingsFile settings, QWidget* parent = nullptr);

    // Where the clock reads the time; the system's local time unless a test sets another.
    void setTimeSource(std::function<LocalTime()> source) { timeSource_ = std::move(source); }
    // The mode read at start-up; the next tick shows it.
    void setMode(ClockMode mode) { mode_ = mode; }
    ClockMode mode() const { return mode_; }
    const QTimer& timer() const { return timer_; }

    // Shows the text of the current mode; keeps the timer running only in the ticking modes.
    void tick();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    SettingsFile settings_;
    std::function<LocalTime()> timeSource_;
    ClockMode mode_ = ClockMode::Hint;
    QTimer timer_;
};

// The system's local time.
LocalTime systemLocalTime();

}  // namespace kelvaro
