#pragma once

#include "features/planning/ui/planning_settings_dialog.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::planning {

class CalendarState;
class MultiLevelCalendarWidget;
class PlanningCalendarViewFactory;
class PlanningState;

/// The planning page as far as it is built: a title row with the planning settings button and
/// the calendar, over a planning state and a calendar state of its own.
class PlanningCalendarPage final : public QWidget
{
    Q_OBJECT

public:
    /// `settingsFolderPath`: where the legacy planning files live.
    PlanningCalendarPage(runtime::ServiceRegistry &registry,
                         const QString &settingsFolderPath,
                         QWidget *parent = nullptr);
    ~PlanningCalendarPage() override;

    [[nodiscard]] PlanningState &planningState() const { return *m_planning; }

    [[nodiscard]] CalendarState &calendarState() const { return *m_calendar; }

    [[nodiscard]] MultiLevelCalendarWidget *calendar() const { return m_calendarWidget; }

    /// Opens the planning settings and, after a save, reloads the state's settings.
    QCoro::Task<void> showPlanningSettingsDialog();

private:
    PlanningSettingsDialogServices m_settingsServices;
    PlanningState *m_planning;
    CalendarState *m_calendar;
    MultiLevelCalendarWidget *m_calendarWidget;
};

} // namespace tavrolo::planning
