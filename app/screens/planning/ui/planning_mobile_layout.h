#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/training_session_template.h"
#include "screens/planning/ui/planning_settings_dialog.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavrolo::navigation {
class SpeedDialFab;
}

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

/// What the narrow layout's controls do; the page binds them.
struct PlanningMobileActions
{
    std::function<void()> onCreateTemplate{};
    std::function<void()> onRefreshTemplates{};
    std::function<void(const TrainingSessionTemplate &)> onEditTemplate{};
    std::function<void(QWidget *anchor, const TrainingSessionTemplate &)> onTemplateMenu{};
    PlanningSettingsDialogServices settingsServices{};
    std::shared_ptr<database::TavroloDatabase> database{};
};

/// The planning page below 850 px: a header that steps through the calendar (its title jumps
/// to today) and opens the templates and settings sheets, the load card collapsed and compact,
/// the week view in week mode and the month grid (without week numbers) otherwise, and a speed
/// dial to create a template or schedule a session.
class PlanningMobileLayout final : public QWidget
{
    Q_OBJECT

public:
    PlanningMobileLayout(PlanningState &planning,
                         CalendarState &calendar,
                         PlanningMobileActions actions,
                         QWidget *parent = nullptr);

    void showTemplatesSheet();
    void showSettingsSheet();
    void showScheduleSessionSheet();

    [[nodiscard]] navigation::SpeedDialFab *speedDial() const { return m_speedDial; }

    /// The calendar shown now: the week view or the month grid.
    [[nodiscard]] QWidget *calendarView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    void syncCalendar();
    void placeSpeedDial();

    QPointer<PlanningState> m_planning;
    QPointer<CalendarState> m_calendar;
    PlanningMobileActions m_actions;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_content = nullptr;
    QPointer<QWidget> m_view;
    std::optional<bool> m_showsWeek;
    navigation::SpeedDialFab *m_speedDial = nullptr;
};

} // namespace tavrolo::planning
