/*
 * Returns a plain empty widget owned by `parent`; without one the caller owns it.
 */
#include "features/planning/ui/month_calendar_view.h"

#include <QWidget>

namespace tavrolo::planning {

QWidget *makeMonthCalendarView(PlanningState &, CalendarState &, bool, QWidget *parent)
{
    return new QWidget(parent);
}

} // namespace tavrolo::planning
