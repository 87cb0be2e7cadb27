#pragma once

#include "common/date_time.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "features/training/load/training_load_data.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::planning {

/// How the athlete's load develops if the planned sessions of the next 30 days are done:
/// recorded efforts from 90 days back plus the planned sessions' estimated TSS, through the
/// training-load model. Immutable.
class PlanningLoadProjection
{
public:
    static constexpr int pastDays = 90;
    static constexpr int futureDays = 30;

    PlanningLoadProjection() = default;
    PlanningLoadProjection(common::DateTime today,
                           load::TrainingLoadData trainingLoad,
                           load::DatedValues plannedLoadByDay);

    /// Local midnight of the day the projection was made.
    [[nodiscard]] const common::DateTime &today() const { return m_today; }

    /// The last projected day: today plus 30 days.
    [[nodiscard]] const common::DateTime &futureDate() const { return m_futureDate; }

    [[nodiscard]] const load::TrainingLoadData &trainingLoad() const { return m_trainingLoad; }

    /// Day → the summed estimated TSS of the planned sessions counted on it.
    [[nodiscard]] const load::DatedValues &plannedLoadByDay() const { return m_plannedLoadByDay; }

    /// The values of the local day of the date; zeros for a day outside the window.
    [[nodiscard]] load::TrainingLoadSnapshot snapshotFor(const common::DateTime &date) const;

    [[nodiscard]] load::TrainingLoadSnapshot todaySnapshot() const { return snapshotFor(m_today); }

    [[nodiscard]] load::TrainingLoadSnapshot futureSnapshot() const
    {
        return snapshotFor(m_futureDate);
    }

    [[nodiscard]] double plannedTotalLoad() const;

private:
    common::DateTime m_today;
    common::DateTime m_futureDate;
    load::TrainingLoadData m_trainingLoad;
    load::DatedValues m_plannedLoadByDay;
};

/// The recorded efforts between two instants, both inclusive; keys need not be day starts.
using DailyEffortLoader =
    std::function<QCoro::Task<load::DatedValues>(common::DateTime start, common::DateTime end)>;

/// Makes load projections from a daily-effort loader and the planned sessions.
class PlanningLoadProjectionService
{
public:
    using Clock = std::function<common::DateTime()>;

    explicit PlanningLoadProjectionService(DailyEffortLoader loadDailyEfforts,
                                           Clock clock = &common::DateTime::now);

    /// Efforts from the sample store's training-load repository; without a store, or with one
    /// that is not initialised, a loader that finds nothing.
    [[nodiscard]] static PlanningLoadProjectionService
    fromSampleStore(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                    Clock clock = &common::DateTime::now);

    /// Asks the loader for the efforts from 90 days back to the end of today and projects the
    /// planned sessions onto them; a failure of the loader is passed on. Holds nothing of the
    /// service across its wait.
    [[nodiscard]] QCoro::Task<PlanningLoadProjection>
    project(std::vector<PlannedTrainingSession> plannedSessions,
            std::vector<TrainingSessionTemplate> templates) const;

    /// The projection of the planned sessions over the recorded efforts as of `now`.
    [[nodiscard]] static PlanningLoadProjection
    projectOnto(const load::DatedValues &recordedEfforts,
                const std::vector<PlannedTrainingSession> &plannedSessions,
                const std::vector<TrainingSessionTemplate> &templates,
                const common::DateTime &now);

private:
    DailyEffortLoader m_load;
    Clock m_clock;
};

} // namespace tavrolo::planning
