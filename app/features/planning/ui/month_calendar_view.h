#pragma once

class QWidget;

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

/// The month view of the planning calendar over the calendar state's current month.
[[nodiscard]] QWidget *makeMonthCalendarView(PlanningState &planning,
                                             CalendarState &calendar,
                                             bool showWeekNumbers,
                                             QWidget *parent = nullptr);

} // namespace tavrolo::planning
