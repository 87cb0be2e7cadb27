#include "features/custom_scripting/custom_script_use_cases.h"

#include "core/metric_query/metric_query_cache.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::custom_scripting {

namespace {

void dropCachedQueries()
{
    metric_query::invalidateMetricQueryCache(runtime::ServiceRegistry::instance());
}

// Stores a script's fields, as a save's parameters or a whole script hold them, and drops the
// cached queries that may have read its values.
template<typename ScriptFields>
QCoro::Task<void> storeLocally(std::shared_ptr<AbstractCustomScriptRepository> store,
                               ScriptFields script)
{
    auto task = store->saveScript(script.name,
                                  script.source,
                                  script.type,
                                  script.usedMetrics,
                                  script.resultQuerableVariables);
    co_await std::move(task);
    dropCachedQueries();
}

} // namespace

// The store and the texts are copied before each suspension: the use case may be gone when a
// write completes.

QCoro::Task<void> SaveCustomScriptUseCase::writeLocal(const SaveCustomScriptParams &params)
{
    const QString tag = logTag();
    const QString name = params.name;
    co_await storeLocally(localRepository(), params);
    logging::getLogger().debug(tag + QStringLiteral(": Saved script to local: ") + name);
}

SaveCustomScriptFailure SaveCustomScriptUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to save script: ") + runtime::errorMessage(error)};
}

QCoro::Task<void> DeleteCustomScriptUseCase::writeLocal(const DeleteCustomScriptParams &params)
{
    const auto store = localRepository();
    const QString tag = logTag();
    const QString id = params.id;
    auto task = store->deleteScript(id);
    co_await std::move(task);
    dropCachedQueries();
    logging::getLogger().debug(tag + QStringLiteral(": Deleted script from local: ") + id);
}

DeleteCustomScriptFailure
DeleteCustomScriptUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to delete script: ") + runtime::errorMessage(error)};
}

QCoro::Task<void> UpdateCustomScriptUseCase::writeLocal(const UpdateCustomScriptParams &params)
{
    return storeLocally(localRepository(), params.script);
}

UpdateCustomScriptFailure
UpdateCustomScriptUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to update script: ") + runtime::errorMessage(error)};
}

QCoro::Task<std::vector<training::CustomTavroloScript>> SyncCustomScriptsUseCase::loadLocal()
{
    const auto store = localRepository();
    auto task = store->getScripts();
    co_return co_await std::move(task);
}

SyncCustomScriptsFailure SyncCustomScriptsUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Sync failed: ") + runtime::errorMessage(error)};
}

} // namespace tavrolo::custom_scripting
