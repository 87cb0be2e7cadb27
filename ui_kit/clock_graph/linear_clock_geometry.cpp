/*
 * Maps times of day onto a horizontal strip centred on midnight, and back again. displayRangeOf
 * derives a range from the samples, and curves, ticks and labels line up as long as they are
 * placed with that same range. The hour scale runs through midnight without a break: clock hours
 * below the range's start move on by 24 on the way in, and xToTime and labelText take the day off
 * again. No state is kept between calls.
 */
#include "ui_kit/clock_graph/linear_clock_geometry.h"

#include "common/local_calendar.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::clock_graph {

namespace {

double hoursOf(const common::DateTime &time, common::LocalCalendar &calendar)
{
    const common::CalendarFields fields = calendar.fields(time);
    return fields.hour + fields.minute / 60.0;
}

double hoursToX(double hours, DisplayRange range, double left, double right)
{
    // On 18 to 30, 01:30 is 1.5, becomes 25.5 and lands at 7.5 / 12 of the width. The result is
    // not clamped: 14:00 becomes 38 and falls right of the plot, so callers check for that.
    if (hours < range.start)
        hours += 24;
    return left + (right - left) * (hours - range.start) / (range.end - range.start);
}

} // namespace

StripPlot stripPlot(QSizeF canvas)
{
    return {
        0.1 * canvas.width(), 0.9 * canvas.width(), 0.1 * canvas.height(), 0.9 * canvas.height()};
}

DisplayRange displayRangeOf(const std::vector<ClockGraphKDECurve> &curves)
{
    common::LocalCalendar calendar;
    std::optional<double> earliestEvening;
    std::optional<double> latestMorning;
    for (const ClockGraphKDECurve &curve : curves)
        for (const KDESample &sample : curve.samples) {
            const double hours = hoursOf(sample.time, calendar);
            // Noon divides the two sides: 07:00 counts as 31 on the morning side, 21:00 stays 21
            // on the evening side.
            if (hours < 12)
                latestMorning = std::max(latestMorning.value_or(hours + 24), hours + 24);
            else
                earliestEvening = std::min(earliestEvening.value_or(hours), hours);
        }
    if (!earliestEvening && !latestMorning)
        return {};
    double reach = std::max(24 - earliestEvening.value_or(20), latestMorning.value_or(28) - 24);
    reach += std::max(0.1 * reach, 0.5);
    reach = std::max(reach, 6.0);
    return {24 - reach, 24 + reach};
}

double timeToX(const common::DateTime &time, DisplayRange range, double left, double right)
{
    common::LocalCalendar calendar;
    return hoursToX(hoursOf(time, calendar), range, left, right);
}

common::DateTime xToTime(DisplayRange range, double x, double left, double right)
{
    x = std::clamp(x, left, right);
    double hours = range.start + (x - left) / (right - left) * (range.end - range.start);
    if (hours >= 24)
        hours -= 24;
    int minuteOfDay = static_cast<int>(std::floor(hours)) * 60
                      + static_cast<int>(std::round((hours - std::floor(hours)) * 60));
    // Rounding can carry the minutes to 60: just before midnight 23 * 60 + 60 is 1440, which wraps
    // to 00:00 here.
    minuteOfDay %= 1440;
    const QDate today = common::DateTime::now().date();
    return common::DateTime::local(
        today.year(), today.month(), today.day(), minuteOfDay / 60, minuteOfDay % 60);
}

std::vector<double> tickValues(DisplayRange range)
{
    const double width = range.end - range.start;
    const double step = width <= 12 ? 1.0 : width <= 24 ? 2.0 : 4.0;
    std::vector<double> ticks;
    // Starts at the first multiple of the step inside the range, so midnight always gets a tick,
    // 24 being divisible by 1, 2 and 4. From 16.3 with step 2 the first tick is 18.
    for (double value = std::ceil(range.start / step) * step; value <= range.end; value += step)
        ticks.push_back(value);
    return ticks;
}

int allowedLabelCount(double plotWidth)
{
    return std::clamp(static_cast<int>(std::floor(plotWidth / 40)), 3, 12);
}

std::vector<double> labelPositions(DisplayRange range, double plotWidth)
{
    const std::vector<double> base{range.start, 24.0, range.end};
    const int allowed = allowedLabelCount(plotWidth);
    std::vector<double> positions = base;
    const auto extra = allowed - static_cast<int>(base.size());
    if (extra <= 0)
        return positions;
    for (std::size_t i = 0; i + 1 < base.size(); ++i) {
        const double from = base[i];
        const double to = base[i + 1];
        // Each gap gets extras in proportion to its length. With 18 to 30 on a width of 360, 9
        // labels are allowed and 6 are extra, 3 per gap: 19.5, 21 and 22.5 before midnight.
        // Dividing by count + 1 keeps them off the gap's ends.
        const auto count =
            static_cast<int>(std::round(extra * (to - from) / (range.end - range.start)));
        for (int j = 1; j <= count; ++j)
            positions.push_back(from + j * (to - from) / (count + 1));
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

QString labelText(double hours)
{
    const int hour = static_cast<int>(std::floor(hours)) % 24;
    // Truncated, not rounded, so the minute never shows as 60.
    const auto minute = static_cast<int>((hours - std::floor(hours)) * 60);
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QPainterPath areaPath(const ClockGraphKDECurve &curve, DisplayRange range, const StripPlot &plot)
{
    QPainterPath path;
    if (curve.samples.empty())
        return path;
    common::LocalCalendar calendar;
    std::vector<QPointF> points;
    points.reserve(curve.samples.size());
    for (const KDESample &sample : curve.samples)
        points.emplace_back(hoursToX(hoursOf(sample.time, calendar), range, plot.left, plot.right),
                            plot.bottom - sample.density * (plot.bottom - plot.top));
    // The path must run from left to right, and moving hours on by 24 can change the order of the
    // samples.
    std::stable_sort(
        points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    path.moveTo(plot.left, plot.bottom);
    path.lineTo(points.front().x(), plot.bottom);
    path.lineTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF previous = points[i - 1];
        // The control point sits halfway across at the previous height, so each segment leaves its
        // point level and bends towards the next.
        path.quadTo((previous.x() + points[i].x()) / 2, previous.y(), points[i].x(), points[i].y());
    }
    path.lineTo(points.back().x(), plot.bottom);
    path.closeSubpath();
    return path;
}

} // namespace tavrolo::clock_graph
