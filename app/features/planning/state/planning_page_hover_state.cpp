#include "features/planning/state/planning_page_hover_state.h"

#include "features/planning/state/calendar_state.h"

namespace tavrolo::planning {

void PlanningPageHoverState::attachCalendarState(CalendarState *calendarState)
{
    if (m_attached)
        return;
    m_attached = true;
    m_calendarState = calendarState;
}

void PlanningPageHoverState::setHoveredDay(const common::DateTime &day)
{
    const common::DateTime start = day.toLocal().startOfDay();
    if (m_hoveredDay == start)
        return;
    m_hoveredDay = start;
    emit changed();
}

void PlanningPageHoverState::clearHover()
{
    m_hoveredDay.reset();
    emit changed();
}

PlanningPageHoverState *PlanningPageHoverState::above(const QObject *from)
{
    for (const QObject *at = from; at; at = at->parent()) {
        if (auto *found =
                at->findChild<PlanningPageHoverState *>(QString(), Qt::FindDirectChildrenOnly))
            return found;
    }
    return nullptr;
}

} // namespace tavrolo::planning
