#pragma once

class QWidget;

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

/// The week view of the planning calendar over the calendar state's current week.
[[nodiscard]] QWidget *
makeWeekCalendarView(PlanningState &planning, CalendarState &calendar, QWidget *parent = nullptr);

} // namespace tavrolo::planning
