#include "features/planning/data/planning_registration.h"

#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

namespace tavrolo::planning {

void registerTemplateRepository(runtime::ServiceRegistry &registry,
                                std::shared_ptr<database::TavroloDatabase> database,
                                const QString &settingsFolderPath)
{
    const std::shared_ptr<AbstractTrainingSessionTemplateRepository> repository =
        std::make_shared<SqliteTrainingSessionTemplateRepository>(
            std::move(database), settingsFolderPath, registry.tryFind<runtime::WorkerPool>());
    const auto instance = [repository] { return repository; };
    registry.lazyPut<AbstractTrainingSessionTemplateRepository>(instance);
    registry.lazyPut<AbstractTrainingSessionTemplateRepository>(instance, QStringLiteral("cloud"));
}

} // namespace tavrolo::planning
