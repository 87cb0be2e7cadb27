/*
 * Turns a selection into a mark for a day, a tap into the next selection, and a point into the day
 * drawn there. Drawing and hit testing both take their cells from dayCell, so a day answers a
 * click where it is painted.
 */
#include "ui_kit/kit/time_range/calendar_rules.h"

namespace tavrolo::kit {

CalendarDayMark calendarDayMark(const QDate &day, const CalendarSelection &selection)
{
    if (!selection.start)
        return CalendarDayMark::None;
    const QDate start = *selection.start;
    // A start without an end and a range of one day look the same: one Single day, with no band.
    if (!selection.end || *selection.end == start)
        return day == start ? CalendarDayMark::Single : CalendarDayMark::None;
    if (day == start)
        return CalendarDayMark::RangeStart;
    if (day == *selection.end)
        return CalendarDayMark::RangeEnd;
    if (day > start && day < *selection.end)
        return CalendarDayMark::InRange;
    return CalendarDayMark::None;
}

CalendarSelection nextRangeSelection(const CalendarSelection &current, const QDate &tapped)
{
    if (!current.start || current.end)
        return {tapped, std::nullopt};
    if (tapped < *current.start)
        return {tapped, current.start};
    return {current.start, tapped};
}

QRectF CalendarGeometry::dayCell(int monthIndex, int index) const
{
    // With the default sizes, index 9 of panel 1 is row 1, column 2: left 276 + 72 = 348, top 52 +
    // 32 = 84.
    const double left = monthIndex * (monthWidth() + monthGap) + (index % 7) * cellWidth;
    const double top = titleHeight + weekdayHeight + (index / 7) * cellHeight;
    return {left, top, cellWidth, cellHeight};
}

QRectF CalendarGeometry::titleRow(int monthIndex) const
{
    return {monthIndex * (monthWidth() + monthGap), 0, monthWidth(), titleHeight};
}

std::optional<QDate> calendarDayAt(const QPointF &point,
                                   const std::vector<kit_core::MonthGrid> &months,
                                   const CalendarGeometry &geometry)
{
    for (std::size_t m = 0; m < months.size(); ++m) {
        const kit_core::MonthGrid &grid = months[m];
        for (std::size_t i = 0; i < grid.days.size(); ++i) {
            const QRectF cell = geometry.dayCell(static_cast<int>(m), static_cast<int>(i));
            // Grid days of the neighbouring months have cells too, but a click there finds no day.
            if (cell.contains(point) && grid.isInMonth(grid.days[i]))
                return grid.days[i];
        }
    }
    return std::nullopt;
}

} // namespace tavrolo::kit
