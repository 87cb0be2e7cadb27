#pragma once

#include "common/date_time.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace tavrolo::planning {

class CalendarState;

/// The planning page's hovered calendar day, bound to the page's calendar state.
class PlanningPageHoverState final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The hover state of the planning page that `from` lies in: a direct child of `from` or
    /// of one of its ancestors; none outside a page that provides one.
    [[nodiscard]] static PlanningPageHoverState *above(const QObject *from);

    /// Binds the calendar state once; later calls keep the first.
    void attachCalendarState(CalendarState *calendarState);

    [[nodiscard]] CalendarState *calendarState() const { return m_calendarState; }

    [[nodiscard]] const std::optional<common::DateTime> &hoveredDay() const { return m_hoveredDay; }

    /// Notifies when the day changes.
    void setHoveredDay(const common::DateTime &day);
    void clearHover();

signals:
    void changed();

private:
    QPointer<CalendarState> m_calendarState;
    bool m_attached = false;
    std::optional<common::DateTime> m_hoveredDay;
};

} // namespace tavrolo::planning
