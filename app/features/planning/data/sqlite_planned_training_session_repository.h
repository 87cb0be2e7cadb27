#pragma once

#include "data/database/database_fwd.h"
#include "data/database/planned_training_sessions_table.h"
#include "features/planning/planning_repositories.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <memory>

namespace tavrolo::planning {

namespace internal {
template<typename Kind>
class AggregateStore;
struct PlannedSessionAggregate;
} // namespace internal

/// The planned sessions in "planned_training_sessions", with their tags as
/// "planned_session_tags" links. Before its first use it imports, once per database, the
/// legacy file "planned_training_sessions.json" of the settings folder.
class SqlitePlannedTrainingSessionRepository final : public AbstractPlannedTrainingSessionRepository
{
public:
    SqlitePlannedTrainingSessionRepository(std::shared_ptr<database::TavroloDatabase> database,
                                           const QString &settingsFolderPath,
                                           std::shared_ptr<runtime::WorkerPool> pool = nullptr);
    ~SqlitePlannedTrainingSessionRepository() override;

    QCoro::Task<std::vector<PlannedTrainingSession>> getPlannedSessions() override;
    QCoro::Task<std::vector<PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime start, common::DateTime end) override;
    [[nodiscard]] std::shared_ptr<void> plannedSessionsStream(SessionsListener onSessions,
                                                              ErrorListener onError) override;
    /// Fails when more than one session carries the id.
    QCoro::Task<std::optional<PlannedTrainingSession>>
    getSessionByIntegrationId(QString externalId) override;
    /// An empty id gets a new UUID and the creation date now. Unknown tag ids fail with a
    /// PlanningStateError, storing nothing.
    QCoro::Task<void> savePlannedSession(PlannedTrainingSession stored) override;
    QCoro::Task<void> updatePlannedSession(PlannedTrainingSession changed) override;
    QCoro::Task<void> deletePlannedSession(QString id) override;

    /// The sessions of `sessions` whose scheduled calendar day lies from the day of `start` to
    /// that of `end`, both included, in their order.
    [[nodiscard]] static std::vector<PlannedTrainingSession>
    withinDays(const std::vector<PlannedTrainingSession> &sessions,
               const common::DateTime &start,
               const common::DateTime &end);

    /// The row of a session; every column carries a value.
    [[nodiscard]] static database::PlannedTrainingSessionEntity
    toEntity(const PlannedTrainingSession &value);
    /// The session of a stored row with its sorted tag ids; throws PlanningFormatError when
    /// the integration column is not in its format.
    [[nodiscard]] static PlannedTrainingSession
    fromEntity(const database::PlannedTrainingSessionEntity &row, std::vector<QString> tagIds);

private:
    std::shared_ptr<internal::AggregateStore<internal::PlannedSessionAggregate>> m_store;
};

} // namespace tavrolo::planning
