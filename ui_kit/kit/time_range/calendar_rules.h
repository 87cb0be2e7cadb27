#pragma once

#include "ui_kit/kit_core/month_grid.h"

#include <QDate>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace tavrolo::kit {

/// How a day of the calendar is marked against the selection.
enum class CalendarDayMark { None, Single, RangeStart, RangeEnd, InRange };

/// A selection on the calendar: a range under way has a start and no end.
struct CalendarSelection
{
    std::optional<QDate> start;
    std::optional<QDate> end;

    bool operator==(const CalendarSelection &) const = default;
};

/// The selectable days: both bounds included, a missing bound leaves that side open.
struct CalendarBounds
{
    std::optional<QDate> first;
    std::optional<QDate> last;

    [[nodiscard]] bool allows(const QDate &day) const
    {
        return (!first || day >= *first) && (!last || day <= *last);
    }
};

[[nodiscard]] CalendarDayMark calendarDayMark(const QDate &day, const CalendarSelection &selection);

/// A tap in range mode: it starts a new range unless a range is under way, which it completes
/// (with the two days in order).
[[nodiscard]] CalendarSelection nextRangeSelection(const CalendarSelection &current,
                                                   const QDate &tapped);

/// The sizes of the painted month panels, side by side, each a title row, a row of weekday
/// names and up to six weeks.
struct CalendarGeometry
{
    double cellWidth = 36.0;
    double cellHeight = 32.0;
    double titleHeight = 28.0;
    double weekdayHeight = 24.0;
    double monthGap = 24.0;

    [[nodiscard]] double monthWidth() const { return 7 * cellWidth; }

    [[nodiscard]] QSizeF size(int monthCount) const
    {
        return {monthCount * monthWidth() + (monthCount - 1) * monthGap,
                titleHeight + weekdayHeight + 6 * cellHeight};
    }

    /// The cell of the grid's day at `index` in month panel `monthIndex`.
    [[nodiscard]] QRectF dayCell(int monthIndex, int index) const;

    /// The title row of month panel `monthIndex`.
    [[nodiscard]] QRectF titleRow(int monthIndex) const;
};

/// The in-month day under the point, if any.
[[nodiscard]] std::optional<QDate> calendarDayAt(const QPointF &point,
                                                 const std::vector<kit_core::MonthGrid> &months,
                                                 const CalendarGeometry &geometry);

} // namespace tavrolo::kit
