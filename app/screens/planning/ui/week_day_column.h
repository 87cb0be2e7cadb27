#pragma once

#include "common/date_time.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/state/calendar_state.h"
#include "features/planning/training_session_template.h"
#include "screens/planning/ui/week_calendar_rules.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::planning {

class PlanningState;

/// What a day column reports; `context` is the slot the user acted on.
struct WeekDayColumnCallbacks
{
    std::function<void(
        QWidget *context, const TrainingSessionTemplate &dropped, const common::DateTime &slot)>
        onTemplateDropped{};
    std::function<void(
        QWidget *context, const PlannedTrainingSession &dropped, const common::DateTime &slot)>
        onSessionDropped{};
    std::function<void(QWidget *context, const common::DateTime &date, bool entering)> onHover{};
    std::function<void(QWidget *context, const common::DateTime &slot)> onEmptySlotTap{};
};

/// One day as a column of time slots, each showing at most one session: the first planned one,
/// else the first completed one. Planned blocks are dragged between slots and clicked to select;
/// slots take dropped templates and planned sessions and an empty slot's click schedules one.
/// Slots are named "planning-week-slot-YYYY-MM-DD-HH-MM" for tests.
class WeekDayColumn final : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        common::DateTime date;
        TimeSlotInfo slotInfo;
        QPointer<PlanningState> planningState;
        QPointer<CalendarState> calendarState;
        std::vector<CalendarPlannedSessionItem> planned{};
        std::vector<CalendarTrainingSessionItem> completed{};
        WeekDayColumnCallbacks callbacks{};
    };

    explicit WeekDayColumn(Setup setup, QWidget *parent = nullptr);

    [[nodiscard]] const common::DateTime &date() const { return m_setup.date; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    Setup m_setup;
};

/// The slot start times beside a time grid, one label a slot high per slot; smaller below 30 px.
class WeekTimeLabelsColumn final : public QWidget
{
    Q_OBJECT

public:
    WeekTimeLabelsColumn(const TimeSlotInfo &info, int width, QWidget *parent = nullptr);

    [[nodiscard]] QStringList labels() const;

private:
    TimeSlotInfo m_info;
};

/// Moves the stored planned session with the dropped one's id to the slot's start and reloads
/// the calendar; reports 'Moved "T" to HH:MM' or "Failed to move session" (also when it is no
/// longer stored, and then writes nothing) on `owner` while it still exists.
QCoro::Task<void> movePlannedSessionToSlot(QPointer<QWidget> owner,
                                           QPointer<PlanningState> planning,
                                           QPointer<CalendarState> calendar,
                                           PlannedTrainingSession session,
                                           common::DateTime slot);

/// The drop, move and empty-slot handlers over the two states; snackbars go to `owner`, which
/// outlives the rebuilt columns. Hover is left to the caller.
[[nodiscard]] WeekDayColumnCallbacks weekSlotActions(QPointer<QWidget> owner,
                                                     QPointer<PlanningState> planning,
                                                     QPointer<CalendarState> calendar);

} // namespace tavrolo::planning
