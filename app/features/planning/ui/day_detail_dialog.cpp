/*
 * Completes at once without touching its arguments, so an awaiting caller simply carries on.
 */
#include "features/planning/ui/day_detail_dialog.h"

namespace tavrolo::planning {

QCoro::Task<void> showDayDetailDialog(QWidget *, common::DateTime, PlanningState *, CalendarState *)
{
    co_return;
}

} // namespace tavrolo::planning
