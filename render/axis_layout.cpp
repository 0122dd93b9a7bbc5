// Axis ranges, tick layout and transform.
#include "render/axis_layout.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/number_text.h"

namespace kelvaro {

namespace {

// The decades a logarithmic axis can reach; beyond them the power is 0 or infinite anyway.
constexpr int kMinPower = -400;
constexpr int kMaxPower = 400;

// 10^k as the correctly rounded double, the value a typed "1E-k" also reads as.
double powerOfTen(int k) {
    static const std::array<double, kMaxPower - kMinPower + 1> table = [] {
        std::array<double, kMaxPower - kMinPower + 1> t{};
        char buf[16];
        for (int i = kMinPower; i <= kMaxPower; ++i) {
            std::snprintf(buf, sizeof buf, "1e%d", i);
            t[static_cast<std::size_t>(i - kMinPower)] = std::strtod(buf, nullptr);
        }
        return t;
    }();
    if (k < kMinPower) return 0.0;
    if (k > kMaxPower) return HUGE_VAL;
    return table[static_cast<std::size_t>(k - kMinPower)];
}

bool usableNumber(const Cell& cell) { return cell.isNumber() && std::isfinite(cell.value); }

int clampLastRow(int lastRow) { return lastRow < kTableRows - 1 ? lastRow : kTableRows - 1; }

// The start of an automatic range: the column's first usable number. A column without one takes
// no part unless all its cells are Null (a column emptied on purpose), which is the range error.
struct ColumnStart {
    std::optional<double> value;
    bool allNull = false;
};

ColumnStart columnStart(const DataTable& table, int column) {
    ColumnStart start;
    int lastRow = clampLastRow(table.lastRow);
    bool sawNonNull = false;
    for (int row = 0; row <= lastRow; ++row) {
        const Cell& cell = table.at(column, row);
        if (usableNumber(cell)) {
            start.value = cell.value;
            return start;
        }
        if (cell.state != CellState::Null) sawNonNull = true;
    }
    start.allNull = lastRow >= 0 && !sawNonNull;
    return start;
}

// The step m x 10^p as the fraction num / den of 10^p, so that tick n (n steps from 0) is
// computed with a single rounding and lands exactly on typed decimal limits.
struct StepFraction {
    double num = 1;
    double den = 1;
};

StepFraction stepFractionOf(int digit) {
    if (digit <= 1) return {1, 5};  // 0.2
    if (digit == 2) return {1, 2};  // 0.5
    if (digit <= 5) return {1, 1};  // 1
    return {2, 1};                  // 2
}

double tickAt(double n, const StepFraction& f, int p) {
    if (p >= 0) return (n * f.num) * powerOfTen(p) / f.den;
    return (n * f.num) / (powerOfTen(-p) * f.den);
}

bool storeTransform(AxisLayout& layout, AxisId axis, double scale, double origin, const FrameRect& frame) {
    float s = static_cast<float>(scale);
    if (!std::isfinite(s) || (scale != 0 && (s == 0 || !std::isnormal(s)))) return false;
    double offset =
        axis == kAxisX ? frame.left - origin * static_cast<double>(s) : frame.bottom + origin * static_cast<double>(s);
    float o = static_cast<float>(offset);
    if (!std::isfinite(o)) return false;
    layout.map.scale = s;
    layout.map.offset = o;
    return true;
}

}  // namespace

void spanMantissa(double span, int& digit, int& exponent) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", span);
    digit = buf[0] - '0';
    if (buf[2] >= '5') ++digit;  // a half rounds up
    const char* e = std::strchr(buf, 'e');
    exponent = e ? std::atoi(e + 1) : 0;
    if (digit >= 10) {
        digit = 1;
        ++exponent;
    }
}

std::optional<double> columnExtreme(const DataTable& table, int lastRow, int column, ColumnEnd end, double start,
                                    bool isLog) {
    lastRow = clampLastRow(lastRow);
    double current = start;
    int firstRow = 0;
    if (isLog && !(start > 0)) {
        bool found = false;
        for (int row = 0; row <= lastRow; ++row) {
            const Cell& cell = table.at(column, row);
            if (usableNumber(cell) && cell.value > 0) {
                current = cell.value;
                firstRow = row;
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const Cell& cell = table.at(column, row);
        if (!usableNumber(cell)) continue;
        if (isLog && !(cell.value > 0)) continue;
        if (end == ColumnEnd::Smallest ? cell.value < current : cell.value > current) current = cell.value;
    }
    return current;
}

int firstNonNullRow(const DataTable& table, int column) {
    int lastRow = clampLastRow(table.lastRow);
    for (int row = 0; row <= lastRow; ++row)
        if (table.at(column, row).state != CellState::Null) return row;
    return 0;
}

namespace {

// The X axis: each automatic end from the X column.
AxisRange xAxisRange(const Document& document, const AxisLimits& limits, bool isLog) {
    AxisRange range;
    const DataTable& table = document.table;
    int xColumn = xColumnOf(document);
    for (ColumnEnd end : {ColumnEnd::Smallest, ColumnEnd::Largest}) {
        const AxisLimit& limit = end == ColumnEnd::Smallest ? limits.min : limits.max;
        double& value = end == ColumnEnd::Smallest ? range.min : range.max;
        if (!limit.automatic) {
            value = limit.value;
            if (!std::isfinite(value)) range.error = true;
            continue;
        }
        ColumnStart start = xColumn >= 0 ? columnStart(table, xColumn) : ColumnStart{};
        if (!start.value && !start.allNull) continue;  // nothing to range over: 0 stays
        std::optional<double> extreme =
            start.value ? columnExtreme(table, table.lastRow, xColumn, end, *start.value, isLog) : std::nullopt;
        if (!extreme) {
            range.error = true;
            return range;
        }
        value = *extreme;
    }
    return range;
}

// A Y axis: each automatic end over the series on the axis, started by the first of them that
// holds a number.
AxisRange yAxisRange(const Document& document, const AxisLimits& limits, bool isLog, AxisId axis) {
    AxisRange range;
    const DataTable& table = document.table;
    int last = document.table.lastColumn;
    if (last > kSeriesRecords - 2) last = kSeriesRecords - 2;
    bool started = false;
    for (ColumnEnd end : {ColumnEnd::Smallest, ColumnEnd::Largest}) {
        const AxisLimit& limit = end == ColumnEnd::Smallest ? limits.min : limits.max;
        double& value = end == ColumnEnd::Smallest ? range.min : range.max;
        if (!limit.automatic) {
            value = limit.value;
            if (!std::isfinite(value)) range.error = true;
            started = true;
            continue;
        }
        for (int k = 1; k <= last + 1; ++k) {
            if (static_cast<int>(document.records[static_cast<std::size_t>(k)].axis) != axis) continue;
            int column = k - 1;
            if (!started) {
                ColumnStart start = columnStart(table, column);
                if (start.allNull) {
                    range.error = true;
                    return range;
                }
                if (!start.value) continue;  // no numbers: the next series starts the range
                range.min = range.max = *start.value;
                started = true;
            }
            std::optional<double> extreme = columnExtreme(table, table.lastRow, column, end, value, isLog);
            if (!extreme) {
                range.error = true;
                return range;
            }
            value = *extreme;
        }
    }
    return range;
}

}  // namespace

AxisRange computeAxisRange(const Document& document, const AxisLimits& limits, bool isLog, AxisId axis) {
    if (axis == kAxisX) return xAxisRange(document, limits, isLog);
    return yAxisRange(document, limits, isLog, axis);
}

namespace {

// A logarithmic axis runs from the decade at or below min to the one at or above max.
AxisLayout layOutDecades(AxisLayout layout, AxisId axis, double min, double max, double extent,
                         const FrameRect& frame) {
    int k = -30;
    int low;
    if (min <= 0) {
        low = min == 0 ? -31 : -32;
    } else {
        while (powerOfTen(k) < min && k < kMaxPower) ++k;
        low = powerOfTen(k) == min ? k : k - 1;
    }
    while (powerOfTen(k) < max && k < kMaxPower) ++k;
    int high = k;
    if (high == low) --low;
    layout.lowDecade = low;
    layout.highDecade = high;
    if (!storeTransform(layout, axis, extent / (high - low), low, frame)) {
        layout.error = true;
        return layout;
    }
    layout.laidOut = true;
    return layout;
}

// The index n0 of the first tick, found from an estimate and corrected by a few steps.
double firstTickIndex(double min, double step, const StepFraction& f, int p) {
    if (min < 0) {
        // First of -1, -2, ... steps strictly below min.
        double k = std::floor(-min / step);
        if (k < 1) k = 1;
        for (int guard = 0; guard < 4 && k > 1 && tickAt(k - 1, f, p) > -min; ++guard) k -= 1;
        for (int guard = 0; guard < 4 && !(tickAt(k, f, p) > -min); ++guard) k += 1;
        return -k;
    }
    // g = tick k - 1 for the first k >= 1 with min below tick k.
    double k = std::floor(min / step) + 1;
    if (k < 1) k = 1;
    for (int guard = 0; guard < 4 && k > 1 && min < tickAt(k - 1, f, p); ++guard) k -= 1;
    for (int guard = 0; guard < 4 && !(min < tickAt(k, f, p)); ++guard) k += 1;
    return k - 1;
}

// The ticks from tick n0 to the first beyond max. At most 11: the labels hold no more, and a
// range that needs more has lost its precision (limits far from 0 with a tiny span). False when
// they do not reach beyond max.
bool fillTicks(AxisLayout& layout, double n0, double max, const StepFraction& f, int p) {
    for (int i = 0; i <= 10; ++i) {
        double t = tickAt(n0 + i, f, p);
        if (std::fabs(t) < layout.step * 1e-10) t = 0;
        if (!layout.ticks.empty() && !(t > layout.ticks.back())) break;
        layout.ticks.push_back(t);
        if (t > max) return true;
    }
    return false;
}

AxisLayout failedLayout(AxisLayout layout) {
    layout.ticks.clear();
    layout.error = true;
    return layout;
}

}  // namespace

AxisLayout layoutAxis(AxisId axis, double min, double max, bool isLog, const FrameRect& frame) {
    AxisLayout layout;
    layout.isLog = isLog;
    if (std::isnan(min) || std::isnan(max) || min > max) return failedLayout(layout);
    if (min == max) return layout;
    if (!std::isfinite(min) || !std::isfinite(max)) return failedLayout(layout);
    double extent =
        axis == kAxisX ? static_cast<double>(frame.right) - frame.left : static_cast<double>(frame.bottom) - frame.top;
    if (isLog) return layOutDecades(layout, axis, min, max, extent, frame);

    double span = max - min;
    if (!std::isfinite(span) || span <= 0) return failedLayout(layout);
    int digit = 1, p = 0;
    spanMantissa(span, digit, p);
    StepFraction f = stepFractionOf(digit);
    layout.stepFactor = f.num / f.den;
    layout.stepExponent = p;
    layout.step = tickAt(1, f, p);
    if (!(layout.step > 0) || !std::isfinite(layout.step)) return failedLayout(layout);

    const double n0 = firstTickIndex(min, layout.step, f, p);
    if (!fillTicks(layout, n0, max, f, p) || layout.ticks.size() < 2) return failedLayout(layout);
    double n = static_cast<double>(layout.ticks.size() - 1);
    if (!storeTransform(layout, axis, extent / (n * layout.step), layout.ticks.front(), frame))
        return failedLayout(layout);
    layout.laidOut = true;
    return layout;
}

}  // namespace kelvaro
