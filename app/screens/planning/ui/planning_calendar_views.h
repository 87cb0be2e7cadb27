#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/planning/ui/multi_level_calendar_widget.h"

namespace tavrolo::planning {

/// The planning calendar's month view (with its week buttons) and week view.
class PlanningCalendarViews final : public PlanningCalendarViewFactory
{
public:
    [[nodiscard]] QWidget *
    makeView(CalendarViewMode mode, PlanningState &planning, CalendarState &calendar) override;
};

void registerPlanningCalendarViews(runtime::ServiceRegistry &registry);

} // namespace tavrolo::planning
