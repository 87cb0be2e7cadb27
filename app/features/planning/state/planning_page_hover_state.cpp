/*
 * Turns pointer reports from the calendar into one hovered day, thinning them out and signalling
 * only real changes of day. Creating the object registers it for others to find, and disposing
 * withdraws that entry. Widgets inside the page can instead reach it by walking up their parents.
 */
#include "features/planning/state/planning_page_hover_state.h"

#include "features/planning/state/calendar_state.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

namespace tavrolo::planning {

PlanningPageHoverState::PlanningPageHoverState(QObject *parent,
                                               runtime::ServiceRegistry *registry,
                                               std::shared_ptr<runtime::Clock> clock)
    : QObject(parent)
    , m_registry(registry)
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
{
    if (!m_registry)
        return;
    // The registry does not own the state: its page does.
    m_registry->remove<PlanningPageHoverState>();
    // The empty deleter keeps the registry's shared pointer from deleting an object that belongs
    // to its QObject parent. The entry therefore must not outlive it, which dispose sees to.
    m_registry->put(std::shared_ptr<PlanningPageHoverState>(this, [](PlanningPageHoverState *) {}));
}

PlanningPageHoverState::~PlanningPageHoverState()
{
    dispose();
}

void PlanningPageHoverState::attachCalendarState(CalendarState *calendarState)
{
    if (m_attached || m_disposed)
        return;
    m_attached = true;
    m_calendarState = calendarState;
}

void PlanningPageHoverState::onCalendarDayHover(const std::optional<common::DateTime> &day)
{
    if (m_disposed)
        return;
    const std::chrono::milliseconds now = m_clock->monotonic();
    // After a change at 100 ms, a report at 110 is dropped and one at 116 gets through. The first
    // report always passes this test.
    if (m_lastAccepted && now - *m_lastAccepted < reportInterval)
        return;
    std::optional<common::DateTime> start;
    if (day)
        start = day->toLocal().startOfDay();
    if (m_hoveredDay == start)
        return;
    // Set only when the day changes, so repeated reports for the same day do not extend the
    // interval.
    m_lastAccepted = now;
    m_hoveredDay = std::move(start);
    emit changed();
}

// Bypasses the interval and signals even if no day was hovered.
void PlanningPageHoverState::clearHover()
{
    m_hoveredDay.reset();
    emit changed();
}

void PlanningPageHoverState::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_calendarState = nullptr;
    // Only its own entry: a newer page's state stays registered.
    if (m_registry) {
        const auto registered = m_registry->tryFind<PlanningPageHoverState>();
        if (registered.get() == this)
            m_registry->remove<PlanningPageHoverState>();
    }
}

// Looks among the children of the starting object first, then climbs, so the nearest provider
// wins.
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
