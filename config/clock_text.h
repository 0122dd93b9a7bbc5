// The texts of the status clock: a hint, the date and time, the countdown to the 21st century, or
// nothing, by the mode the user steps through with clicks on the pane.
#pragma once

#include <string>

namespace kelvaro {

// A local time as the clock reads it; month 1..12, day 1..31.
struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

enum class ClockMode : int { Hint = 0, DateTime = 1, Countdown = 2, Blank = 3 };
inline constexpr int kClockModeCount = 4;

// The mode of a stored value; values outside 0..3 show the hint.
ClockMode clockModeFromSetting(int stored);

// The mode after a click: 0 -> 1 -> 2 -> 3 -> 0.
ClockMode nextClockMode(ClockMode mode);

// Whether the clock keeps ticking every second in `mode`; the hint and the blank pane stay as
// they are until the next click.
bool clockTicks(ClockMode mode);

// The pane's text in `mode` at `now`.
std::string clockText(ClockMode mode, const LocalTime& now);

// The countdown during the year 2000, the greeting in January 2001, otherwise empty.
std::string countdownText(const LocalTime& now);

}  // namespace kelvaro
