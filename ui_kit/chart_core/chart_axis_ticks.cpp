/*
 * Turns an x range, in epoch milliseconds for the calendar axes, into tick values, and a start and
 * end date into axis bounds. computeXTicks picks the method by axis type; the date, week and month
 * methods turn the ends into date-times, count the whole units between them, let tickStep choose a
 * step, and walk from the start until a tick passes the end. A calendar range that is empty, not
 * finite, too large or shorter than one unit gives a single tick at minX. Nothing is kept between
 * calls.
 */
#include "ui_kit/chart_core/chart_axis_scale.h"

#include <QDate>

#include <algorithm>
#include <cmath>

// Ticks and bounds step by calendar days of the local zone: a fixed 24-hour step drifts off
// midnight across a daylight-saving change and can label one day twice.

namespace tavrolo::chart_core {

using common::DateTime;
using widget_spec::XAxisType;

namespace {

// With steps of ceil(count / 6) units, a calendar axis gets at most six intervals and so at most
// seven ticks.
constexpr int maxTickIntervals = 6;

// Callers check isDateRange first: llround has no defined result for a value that does not fit its
// return type.
DateTime localOfMillis(double millis)
{
    return DateTime::fromMillisecondsSinceEpoch(std::llround(millis));
}

double millisOf(const DateTime &dateTime)
{
    return static_cast<double>(dateTime.millisecondsSinceEpoch());
}

DateTime localMidnightOf(QDate date)
{
    return DateTime::local(date.year(), date.month(), date.day());
}

QDate firstOfMonth(const DateTime &dateTime)
{
    return QDate(dateTime.year(), dateTime.month(), 1);
}

// Whole calendar days from start to end: the days of the dates, one less when the time of day
// of start is not yet reached on the last one.
int wholeCalendarDays(const DateTime &start, const DateTime &end)
{
    auto days = static_cast<int>(start.date().daysTo(end.date()));
    // From the 1st at 18:00 to the 3rd at 09:00 the dates are 2 apart, but the 3rd at 18:00 lies
    // past the end, so the result is 1.
    if (days > 0 && start.addCalendarDays(days) > end)
        --days;
    return days;
}

// A step of ceil(count / 6) units, at least one, at most the whole units there are.
int tickStep(double count, int wholeCount)
{
    // For 20 days, 20 / 6 rounds up to 4, which puts ticks on days 0, 4, 8, 12, 16 and 20.
    const int step = static_cast<int>(std::ceil(count / maxTickIntervals));
    // The inner max keeps the upper bound from falling below 1, as std::clamp needs ordered
    // bounds.
    return std::clamp(step, 1, std::max(wholeCount, 1));
}

std::vector<double> calendarDayTicks(const DateTime &start, const DateTime &end, int stepDays)
{
    std::vector<double> ticks;
    for (int i = 0;; ++i) {
        // Each tick is counted from the start and not from the tick before, so an adjustment to
        // one tick does not carry over to the next. The loop ends only because stepDays is at
        // least 1, which tickStep ensures.
        const DateTime tick = start.addCalendarDays(i * stepDays);
        if (tick > end)
            break;
        ticks.push_back(millisOf(tick));
    }
    return ticks;
}

bool isFiniteRange(double minX, double maxX)
{
    return std::isfinite(minX) && std::isfinite(maxX);
}

// Within the instants a date-time can hold (100 million days around 1970).
bool isDateRange(double minX, double maxX)
{
    constexpr double maxMillis = 8.64e15;
    return isFiniteRange(minX, maxX) && std::abs(minX) <= maxMillis && std::abs(maxX) <= maxMillis;
}

} // namespace

std::optional<ChartRange> ChartAxisScale::domainBounds(XAxisType type,
                                                       const std::optional<DateTime> &start,
                                                       const std::optional<DateTime> &end)
{
    if (!start || !end)
        return std::nullopt;
    const DateTime first = start->toLocal();
    const DateTime last = end->toLocal();
    switch (type) {
    case XAxisType::Date:
        return ChartRange{millisOf(first), millisOf(last)};
    case XAxisType::Month:
        // From 15 January to 10 March the bounds are midnight on 1 January and on 31 March. Going
        // to the first of the next month and back one day finds the last day for any month length.
        return ChartRange{millisOf(localMidnightOf(firstOfMonth(first))),
                          millisOf(localMidnightOf(firstOfMonth(last).addMonths(1).addDays(-1)))};
    case XAxisType::Week:
        // A start on weekday 3 moves back 2 days to weekday 1; an end on weekday 3 moves on 4 days
        // to weekday 7.
        return ChartRange{millisOf(first.addCalendarDays(1 - first.weekday())),
                          millisOf(last.addCalendarDays(7 - last.weekday()))};
    default:
        return std::nullopt;
    }
}

std::vector<double> ChartAxisScale::computeXTicks(double minX, double maxX, XAxisType type)
{
    // The negated comparison is also true for NaN.
    if (!(maxX > minX) || !isFiniteRange(minX, maxX))
        return {minX};
    switch (type) {
    case XAxisType::Record: {
        // A range of 1 to 10 gives ten ticks, one per whole step. A fractional span is rounded up,
        // so the last tick is at or past maxX.
        const auto count = static_cast<std::int64_t>(std::ceil(maxX - minX)) + 1;
        std::vector<double> ticks;
        ticks.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i)
            ticks.push_back(minX + static_cast<double>(i));
        return ticks;
    }
    case XAxisType::Week:
        return computeWeekAlignedTicks(minX, maxX);
    case XAxisType::Month:
        return computeMonthAlignedTicks(minX, maxX);
    case XAxisType::Date:
        return computeDateAlignedTicks(minX, maxX);
    default:
        break;
    }
    std::vector<double> ticks;
    for (int i = 0; i <= 5; ++i)
        ticks.push_back(minX + i * (maxX - minX) / 5);
    return ticks;
}

std::vector<double> ChartAxisScale::computeDateAlignedTicks(double minX, double maxX)
{
    if (!isDateRange(minX, maxX))
        return {minX};
    const DateTime start = localOfMillis(minX);
    const DateTime end = localOfMillis(maxX);
    const int days = wholeCalendarDays(start, end);
    if (days < 1)
        return {minX};
    return calendarDayTicks(start, end, tickStep(days, days));
}

std::vector<double> ChartAxisScale::computeWeekAlignedTicks(double minX, double maxX)
{
    if (!isDateRange(minX, maxX))
        return {minX};
    const DateTime start = localOfMillis(minX);
    const DateTime end = localOfMillis(maxX);
    // The fraction matters to the step: 45 days are 6.43 weeks, which gives a step of 2 weeks,
    // where 6 whole weeks would give 1.
    const double weeks = wholeCalendarDays(start, end) / 7.0;
    if (weeks < 1)
        return {minX};
    return calendarDayTicks(start, end, 7 * tickStep(weeks, static_cast<int>(weeks)));
}

std::vector<double> ChartAxisScale::computeMonthAlignedTicks(double minX, double maxX)
{
    if (!isDateRange(minX, maxX))
        return {minX};
    const DateTime start = localOfMillis(minX);
    const DateTime end = localOfMillis(maxX);
    // This counts changes of month and not elapsed time: 31 January to 1 February is already one
    // month.
    const int months = (end.year() - start.year()) * 12 + end.month() - start.month();
    if (months < 1)
        return {minX};
    const int step = tickStep(months, months);
    const QDate first = firstOfMonth(start);
    std::vector<double> ticks;
    for (int i = 0;; ++i) {
        // January to December is 11 months and a step of 2: the ticks are the firsts of January,
        // March, May, July, September and November.
        const DateTime tick = localMidnightOf(first.addMonths(i * step));
        if (tick > end)
            break;
        ticks.push_back(millisOf(tick));
    }
    return ticks;
}

} // namespace tavrolo::chart_core
