#pragma once

#include "core/usecases/storage_sync_policy.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/planning/state/planning_state.h"

#include <memory>
#include <utility>

namespace tavrolo::planning::testing {

/// A use case over `store`, which it both reads and writes, with `policy`.
template<typename UseCase, typename Store>
std::shared_ptr<UseCase>
useCaseOver(const std::shared_ptr<Store> &store,
            const std::shared_ptr<const usecases::StorageSyncPolicy> &policy)
{
    return std::make_shared<UseCase>(store, store, policy);
}

/// The planning state's stores and use cases over the given stores, whose writes sync nowhere;
/// the settings, the folder and the registry are the caller's to add.
inline PlanningStateServices
servicesOverStores(const std::shared_ptr<SqliteTrainingSessionTemplateRepository> &templates,
                   const std::shared_ptr<SqlitePlannedTrainingSessionRepository> &sessions,
                   std::shared_ptr<SessionLinkingService> linking)
{
    const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
    PlanningStateServices made;
    made.templateRepository = templates;
    made.plannedSessionRepository = sessions;
    made.linkingService = std::move(linking);
    made.saveTemplate = useCaseOver<SaveTrainingSessionTemplateUseCase>(templates, policy);
    made.updateTemplate = useCaseOver<UpdateTrainingSessionTemplateUseCase>(templates, policy);
    made.deleteTemplate = useCaseOver<DeleteTrainingSessionTemplateUseCase>(templates, policy);
    made.savePlannedSession = useCaseOver<SavePlannedTrainingSessionUseCase>(sessions, policy);
    made.updatePlannedSession = useCaseOver<UpdatePlannedTrainingSessionUseCase>(sessions, policy);
    made.deletePlannedSession = useCaseOver<DeletePlannedTrainingSessionUseCase>(sessions, policy);
    return made;
}

} // namespace tavrolo::planning::testing
