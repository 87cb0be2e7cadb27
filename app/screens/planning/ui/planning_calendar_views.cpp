/*
 * Builds the week or month widget for a requested mode, and registers the factory that does so for
 * callers who know only its interface.
 */
#include "screens/planning/ui/planning_calendar_views.h"

#include "runtime/service_registry.h"
#include "screens/planning/ui/month_calendar_view.h"
#include "screens/planning/ui/week_calendar_view.h"

namespace tavrolo::planning {

QWidget *PlanningCalendarViews::makeView(CalendarViewMode mode,
                                         PlanningState &planning,
                                         CalendarState &calendar)
{
    if (mode == CalendarViewMode::week) {
        return makeWeekCalendarView(planning, calendar);
    }
    // Every mode other than week ends up here.
    return makeMonthCalendarView(planning, calendar, true);
}

void registerPlanningCalendarViews(runtime::ServiceRegistry &registry)
{
    // Stored under the interface type, so lookups must ask for PlanningCalendarViewFactory.
    registry.put<PlanningCalendarViewFactory>(std::make_shared<PlanningCalendarViews>());
}

} // namespace tavrolo::planning
