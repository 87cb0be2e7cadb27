#pragma once

#include "common/date_time.h"
#include "features/planning/training_session_template.h"

#include <QPointer>
#include <QTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

namespace internal {
class TemplatePickList;
} // namespace internal

/// The narrow planning page's way onto the calendar: pick a template, a date and a time; the
/// sheet's confirm stores a plain scheduled session.
class ScheduleSessionSheet final : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        /// Scheduled as it is (seconds included) unless a date or time is picked.
        common::DateTime initial;
        QPointer<PlanningState> planningState;
        /// Runs after a session was stored.
        std::function<void()> afterSave{};
    };

    explicit ScheduleSessionSheet(Setup setup, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<TrainingSessionTemplate> &selectedTemplate() const
    {
        return m_selected;
    }

    [[nodiscard]] const common::DateTime &selectedDateTime() const { return m_selectedDateTime; }

    void selectTemplate(const TrainingSessionTemplate &picked);
    /// The picked day keeps the hour and minute; the seconds become zero.
    void setDate(const QDate &day);
    /// The picked hour and minute keep the day; the seconds become zero.
    void setTime(const QTime &time);

    /// Nothing without a selected template; otherwise stores the session, closes the sheet and
    /// reports the outcome.
    QCoro::Task<void> scheduleSession();

    QCoro::Task<void> pickDate();
    QCoro::Task<void> pickTime();

private:
    void refresh();

    Setup m_setup;
    std::optional<TrainingSessionTemplate> m_selected;
    common::DateTime m_selectedDateTime;
    QTime m_selectedTime;
    internal::TemplatePickList *m_templates = nullptr;
    QLabel *m_dateText = nullptr;
    QLabel *m_timeText = nullptr;
};

/// Opens the sheet "Schedule training session" with its confirm in the header at every width,
/// starting at the calendar's current date-time; a stored session reloads the calendar.
QCoro::Task<void> showScheduleSessionSheet(QWidget *context,
                                           QPointer<PlanningState> planning,
                                           QPointer<CalendarState> calendar);

} // namespace tavrolo::planning
