/*
 * Builds the template repository, the planned-session repository and the sync policy at once, then
 * hands them to the registry inside factories that run later. The factories hold shared pointers,
 * so the use cases work on the same two repositories and one policy. The template use cases look
 * up their cloud store in the registry when they are built, while the planned-session ones get
 * their repository directly. Services the factories look up must be registered by the time the
 * factory runs, not by the time this code does.
 */
#include "features/planning/data/planning_registration.h"

#include "core/usecases/storage_sync_policy.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/planning/template_editor_updates.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

namespace tavrolo::planning {

namespace {

// The registry outlives its lazy factories, so they may find the other services in it.
template<typename UseCase, typename Repository>
void putUseCase(runtime::ServiceRegistry &registry,
                std::shared_ptr<Repository> local,
                std::function<std::shared_ptr<Repository>()> cloud,
                std::shared_ptr<const usecases::StorageSyncPolicy> policy)
{
    // `cloud()` is called inside the factory, so the lookup waits until the use case is built.
    // Calling it out here would tie registration to an order.
    registry.lazyPut<UseCase>(
        [local, cloud, policy] { return std::make_shared<UseCase>(local, cloud(), policy); });
}

} // namespace

void registerPlanningServices(runtime::ServiceRegistry &registry,
                              std::shared_ptr<database::TavroloDatabase> database,
                              const QString &settingsFolderPath)
{
    // The pool and the sync service are looked up during registration, not in a factory, so one
    // registered after this call does not reach these repositories or the policy.
    const auto pool = registry.tryFind<runtime::WorkerPool>();
    const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(
        nullptr, registry.tryFind<storage::ICloudConfigSyncService>());

    // Declared by the abstract type because `putUseCase` deduces `Repository` from this argument
    // and from the cloud function; a pointer to the SQLite class would make the two disagree and
    // not compile.
    const std::shared_ptr<AbstractTrainingSessionTemplateRepository> templates =
        std::make_shared<SqliteTrainingSessionTemplateRepository>(
            database, settingsFolderPath, pool);
    const auto templateInstance = [templates] { return templates; };
    registry.lazyPut<AbstractTrainingSessionTemplateRepository>(templateInstance);
    registry.lazyPut<AbstractTrainingSessionTemplateRepository>(templateInstance,
                                                                QStringLiteral("cloud"));
    // The lambdas copy this pointer; capturing `registry` by value would copy the registry itself.
    runtime::ServiceRegistry *const scope = &registry;
    // Spelled out as a `std::function` because template deduction does not see through a bare
    // lambda.
    const std::function<std::shared_ptr<AbstractTrainingSessionTemplateRepository>()>
        cloudTemplates = [scope] {
            return scope->find<AbstractTrainingSessionTemplateRepository>(QStringLiteral("cloud"));
        };
    putUseCase<SyncTrainingSessionTemplatesUseCase>(registry, templates, cloudTemplates, policy);
    putUseCase<SaveTrainingSessionTemplateUseCase>(registry, templates, cloudTemplates, policy);
    putUseCase<UpdateTrainingSessionTemplateUseCase>(registry, templates, cloudTemplates, policy);
    putUseCase<DeleteTrainingSessionTemplateUseCase>(registry, templates, cloudTemplates, policy);

    const std::shared_ptr<AbstractPlannedTrainingSessionRepository> sessions =
        std::make_shared<SqlitePlannedTrainingSessionRepository>(
            database, settingsFolderPath, pool);
    registry.lazyPut<AbstractPlannedTrainingSessionRepository>([sessions] { return sessions; });
    // Returns the captured instance without asking the registry, so these use cases have one
    // object as both stores.
    const std::function<std::shared_ptr<AbstractPlannedTrainingSessionRepository>()> sameSessions =
        [sessions] { return sessions; };
    putUseCase<SavePlannedTrainingSessionUseCase>(registry, sessions, sameSessions, policy);
    putUseCase<SyncPlannedTrainingSessionsUseCase>(registry, sessions, sameSessions, policy);
    putUseCase<UpdatePlannedTrainingSessionUseCase>(registry, sessions, sameSessions, policy);
    putUseCase<DeletePlannedTrainingSessionUseCase>(registry, sessions, sameSessions, policy);

    registry.lazyPut<AbstractSessionLinkRepository>(
        [database] { return std::make_shared<DatabaseSessionLinkRepository>(database); });
    // The link repository is found only when the service is built; the planned sessions are the
    // instance captured here.
    registry.lazyPut<SessionLinkingService>([scope, sessions, database] {
        return std::make_shared<SessionLinkingService>(
            scope->find<AbstractSessionLinkRepository>(), sessions, database, *scope);
    });
    // The assistant's template tool publishes to the open editors through it.
    registry.lazyPut<TemplateEditorUpdateController>(
        [] { return std::make_shared<TemplateEditorUpdateController>(); });
}

} // namespace tavrolo::planning
