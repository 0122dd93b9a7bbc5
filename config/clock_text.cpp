// The status clock's texts.
#include "config/clock_text.h"

#include <array>
#include <cstdio>

namespace kelvaro {

namespace {

// Month lengths of the year 2000, the year the countdown runs in.
constexpr std::array<int, 12> kMonthDays2000 = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A number as the countdown writes it: one blank, then its digits.
std::string blankNumber(int value) { return " " + std::to_string(value); }

// Pads to two digits: 7 becomes "07".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

// A stored value outside the modes falls back to the hint.
ClockMode clockModeFromSetting(int stored) {
    if (stored < 0 || stored >= kClockModeCount) return ClockMode::Hint;
    return static_cast<ClockMode>(stored);
}

// Wraps modulo the mode count, so Blank (3) goes back to Hint (0).
ClockMode nextClockMode(ClockMode mode) {
    return static_cast<ClockMode>((static_cast<int>(mode) + 1) % kClockModeCount);
}

bool clockTicks(ClockMode mode) { return mode == ClockMode::DateTime || mode == ClockMode::Countdown; }

std::string countdownText(const LocalTime& now) {
    // The greeting takes the whole of January 2001 and is checked before the year-2000 test.
    if (now.year == 2001 && now.month == 1) return "あけましておめでとうございます。祝！西暦21世紀！！";
    // This test also keeps the month index inside the table.
    if (now.year != 2000 || now.month < 1 || now.month > 12) return std::string();
    const std::size_t month = static_cast<std::size_t>(now.month - 1);
    // The days are the rest of this month plus all later months. On 30 December this gives 31 - 30
    // = 1. Seconds count 60 - second, so at second 0 the countdown shows 60.
    int days = kMonthDays2000[month] - now.day;
    for (std::size_t later = month + 1; later < kMonthDays2000.size(); ++later) days += kMonthDays2000[later];
    return "21世紀まであと、" + blankNumber(days) + "日と" + blankNumber(23 - now.hour) + "時間" +
           blankNumber(59 - now.minute) + "分" + blankNumber(60 - now.second) + "秒";
}

std::string clockText(ClockMode mode, const LocalTime& now) {
    switch (mode) {
    case ClockMode::Hint: return "ここを何度かクリックすると、21世紀カウントダウン時計が出てきます";
    case ClockMode::DateTime: {
        char year[16];
        // The year is zero-padded to four digits.
        std::snprintf(year, sizeof year, "%04d", now.year);
        return std::string("現在時刻　") + year + "年" + twoDigits(now.month) + "月" + twoDigits(now.day) + "日 " +
               twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
    }
    case ClockMode::Countdown: return countdownText(now);
    case ClockMode::Blank: break;
    }
    // Blank, and any value outside the listed modes, gives an empty pane.
    return std::string();
}

}  // namespace kelvaro
