#pragma once

#include "common/date_time.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"

#include <QPointer>
#include <QTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::kit {
class TavroloButton;
class TavroloSpinner;
} // namespace tavrolo::kit

namespace tavrolo::planning {

class PlanningState;

namespace internal {
class TemplatePickList;
} // namespace internal

/// Schedules one template on one day at a chosen time, or moves an existing planned session to
/// another time of its day. With `asDialog` it carries Cancel and Schedule; as a page sheet's
/// body the sheet's check-mark runs scheduleSession().
class TemplateAssignmentDialog final : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        /// Its time of day is the proposed time.
        common::DateTime day;
        QPointer<PlanningState> planningState;
        std::optional<TrainingSessionTemplate> preselectedTemplate{};
        std::optional<PlannedTrainingSession> existingSession{};
        /// Runs after a new planned session was saved (whatever the save answered).
        std::function<void()> onScheduled{};
        bool asDialog = true;
    };

    explicit TemplateAssignmentDialog(Setup setup, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<TrainingSessionTemplate> &selectedTemplate() const
    {
        return m_selected;
    }

    [[nodiscard]] const common::DateTime &selectedDateTime() const { return m_selectedDateTime; }

    void selectTemplate(const TrainingSessionTemplate &picked);
    void setTime(const QTime &time);

    /// Nothing without a selected template; otherwise saves (or updates), closes and reports.
    QCoro::Task<void> scheduleSession();

private:
    void refresh();

    Setup m_setup;
    std::optional<TrainingSessionTemplate> m_selected;
    common::DateTime m_selectedDateTime;
    QTime m_selectedTime;
    bool m_loading = false;
    internal::TemplatePickList *m_templates = nullptr;
    kit::TavroloButton *m_schedule = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
};

/// A kit dialog from 600 px, a page sheet with a check-mark below; completes when it closes.
QCoro::Task<void>
showTemplateAssignmentDialog(QWidget *context,
                             std::function<void()> onScheduled,
                             PlanningState *planningState,
                             common::DateTime date,
                             std::optional<PlannedTrainingSession> existingSession = {},
                             std::optional<TrainingSessionTemplate> preselectedTemplate = {});

} // namespace tavrolo::planning
