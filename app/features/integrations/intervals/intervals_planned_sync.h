#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/planning/planned_training_session.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
} // namespace tavrolo::planning

namespace tavrolo::training {
class UuidGenerator;
}

namespace tavrolo::intervals {

class IntervalsApiClient;

/// What one planned-session sync works with.
struct IntervalsPlannedSyncServices
{
    std::shared_ptr<IntervalsApiClient> client;
    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> sessions;
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
    /// None: the shared clock.
    std::shared_ptr<runtime::Clock> clock{};
    /// None: plain random ids.
    std::shared_ptr<training::UuidGenerator> uuid{};
};

/// Keeps the templates and planned sessions and the service's workout library and calendar in
/// step, in four phases: pull the library, pull the range's events, push unlinked templates,
/// push the range's unlinked sessions. Records are tied by their "intervals" link; nothing is
/// deleted on either side. Holds no state between runs.
class IntervalsPlannedSessionSyncService final
{
public:
    explicit IntervalsPlannedSessionSyncService(IntervalsPlannedSyncServices services);

    /// Success with the counts of the two pulls when every phase succeeded, Partial when one
    /// to three failed, Failure when all did or the run broke. Never throws.
    QCoro::Task<IntervalsPlannedSyncResult> syncPlannedSessions(common::DateTime start,
                                                                common::DateTime end);

    // Each phase answers the count of records it wrote, none when it failed.
    QCoro::Task<std::optional<int>> pullWorkouts();
    QCoro::Task<std::optional<int>> pullEvents(common::DateTime start, common::DateTime end);
    QCoro::Task<std::optional<int>> pushTemplates();
    QCoro::Task<std::optional<int>> pushSessions(common::DateTime start, common::DateTime end);

private:
    std::shared_ptr<const IntervalsPlannedSyncServices> m_services;
};

/// The run's planned-session step: enabled by the planning settings' switch, it syncs with the
/// registered template and planned-session repositories, clock and id generator.
class IntervalsPlannedSessionSync final : public IntervalsPlannedSessionSyncPhase
{
public:
    IntervalsPlannedSessionSync(
        runtime::ServiceRegistry &registry,
        std::function<QCoro::Task<planning::PlanningSettings>()> loadSettings);

    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<IntervalsPlannedSyncResult>
    syncPlannedSessions(std::shared_ptr<IntervalsApiClient> client,
                        common::DateTime start,
                        common::DateTime end) override;

private:
    runtime::ServiceRegistry *m_registry;
    std::function<QCoro::Task<planning::PlanningSettings>()> m_loadSettings;
};

/// Registers the planned-session step under IntervalsPlannedSessionSyncPhase, its switch read
/// from the planning settings of the database (with the legacy file of the settings folder).
void registerIntervalsPlannedSessionSync(runtime::ServiceRegistry &registry,
                                         std::shared_ptr<database::TavroloDatabase> database,
                                         const QString &settingsFolderPath);

} // namespace tavrolo::intervals
