#pragma once

#include "common/date_time.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

/// The day of `day` as an hourly time grid, in a dialog (a page sheet on phone-size windows);
/// completes when it closes.
QCoro::Task<void> showDayDetailDialog(QWidget *context,
                                      common::DateTime day,
                                      PlanningState *planning,
                                      CalendarState *calendar);

} // namespace tavrolo::planning
