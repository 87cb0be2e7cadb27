/*
 * Returns a plain empty widget owned by `parent`; without one the caller owns it.
 */
#include "features/planning/ui/week_calendar_view.h"

#include <QWidget>

namespace tavrolo::planning {

QWidget *makeWeekCalendarView(PlanningState &, CalendarState &, QWidget *parent)
{
    return new QWidget(parent);
}

} // namespace tavrolo::planning
