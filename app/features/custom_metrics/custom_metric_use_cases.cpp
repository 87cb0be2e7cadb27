/*
 * Performs the local side of saving, updating, deleting and listing custom metrics. Each write
 * awaits the repository, then drops the cached query results, then logs; an exception from the
 * repository skips both later steps. The mapFailure overrides turn such an exception into a
 * message, putting a prefix for the operation before the described error.
 */
#include "features/custom_metrics/custom_metric_use_cases.h"

#include "core/metric_query/metric_query_cache.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::custom_metrics {

namespace {
// Keeps just the message part of the runtime's description, the common tail of the four mapFailure
// texts.
QString errorText(const std::exception_ptr &error)
{
    return runtime::describeError(error).message;
}

void dropCachedQueries()
{
    metric_query::invalidateMetricQueryCache(runtime::ServiceRegistry::instance());
}
} // namespace

// The repositories and texts are copied before each suspension: the use case may be gone when
// a write completes.

QCoro::Task<void> SaveCustomMetricUseCase::writeLocal(const SaveCustomMetricParams &params)
{
    const CustomMetricRepositoryPtr repository = localRepository();
    const QString tag = logTag();
    CustomMetric metric = params.metric;
    // Taken before the metric is moved into the repository call; read afterwards, it could be a
    // moved-from string.
    const QString name = metric.name;
    auto task = repository->saveCustomMetric(std::move(metric));
    co_await std::move(task);
    // Must follow the finished write: dropped earlier, the cache could be refilled from the old
    // definition while the write is suspended.
    dropCachedQueries();
    logging::getLogger().debug(tag + QStringLiteral(": Saved metric to local: ") + name);
}

// An error described as "disk full" gives "Failed to save metric: disk full".
CustomMetricFailure SaveCustomMetricUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to save metric: ") + errorText(error)};
}

QCoro::Task<void> UpdateCustomMetricUseCase::writeLocal(const UpdateCustomMetricParams &params)
{
    const CustomMetricRepositoryPtr repository = localRepository();
    const QString tag = logTag();
    // A rename from "a" to "b" logs "b"; the old name goes to the repository alone.
    const QString name = params.newMetric.name;
    auto task = repository->updateCustomMetric(params.oldMetric, params.newMetric);
    co_await std::move(task);
    dropCachedQueries();
    logging::getLogger().debug(tag + QStringLiteral(": Updated metric in local: ") + name);
}

CustomMetricFailure UpdateCustomMetricUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to update metric: ") + errorText(error)};
}

QCoro::Task<void> DeleteCustomMetricUseCase::writeLocal(const DeleteCustomMetricParams &params)
{
    const CustomMetricRepositoryPtr repository = localRepository();
    const QString tag = logTag();
    const QString name = params.metric.name;
    auto task = repository->deleteCustomMetric(params.metric);
    co_await std::move(task);
    dropCachedQueries();
    logging::getLogger().debug(tag + QStringLiteral(": Deleted metric from local: ") + name);
}

CustomMetricFailure DeleteCustomMetricUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to delete metric: ") + errorText(error)};
}

QCoro::Task<std::vector<CustomMetric>> SyncCustomMetricsUseCase::loadLocal()
{
    // Reading changes no definition, so the query cache stays. A repository error passes through
    // to the awaiting caller.
    const CustomMetricRepositoryPtr repository = localRepository();
    auto task = repository->getCustomMetrics();
    co_return co_await std::move(task);
}

SyncFailure SyncCustomMetricsUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Sync failed: ") + errorText(error)};
}

} // namespace tavrolo::custom_metrics
