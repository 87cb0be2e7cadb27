#include "shell/dependencies.h"

#include "core/metric_query/metric_query_cache.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/save_training_session_use_case.h"
#include "http/http_client.h"
#include "http/http_logs_controller.h"
#include "runtime/service_registry.h"

namespace tavrolo::shell {

namespace {
using database::TavroloDatabase;

// A client without base URL or interceptors. It keeps the client's default time-outs: a
// call without any could wait for ever.
std::shared_ptr<http::HttpClient> plainHttpClient()
{
    return std::make_shared<http::HttpClient>(http::HttpClientOptions{});
}

// The use case keeps the database object alive: work of a tree thrown away by a soft
// restart then meets a closed database (a clear error), never a deleted one.
std::shared_ptr<training::SaveTrainingSessionUseCase>
saveTrainingSessionUseCase(const std::shared_ptr<TavroloDatabase> &database,
                           runtime::ServiceRegistry &registry)
{
    auto *useCase = new training::SaveTrainingSessionUseCase(*database, registry);
    return std::shared_ptr<training::SaveTrainingSessionUseCase>(
        useCase, [database](training::SaveTrainingSessionUseCase *p) { delete p; });
}
} // namespace

void attachToDatabase(metric_query::MetricQueryCache &cache, database::TavroloDatabase &database)
{
    // The cache is the receiver: the connection ends with it, and a disposed cache ignores
    // the notifications.
    QObject::connect(&database,
                     &TavroloDatabase::tablesUpdated,
                     &cache,
                     [cache = &cache](const database::TableUpdates &updates) {
                         QSet<QString> tables;
                         for (const database::TableUpdate &update : updates)
                             tables.insert(update.table);
                         cache->onTablesUpdated(tables);
                     });
}

QCoro::Task<void> initializeDependencies(runtime::ServiceRegistry &registry)
{
    // Row 3: the entry has normally registered the backend client already; it stays.
    if (!registry.isRegistered<http::HttpClient>())
        registry.put<http::HttpClient>(plainHttpClient());

    const auto database = registry.find<TavroloDatabase>();

    // Row 49.
    auto cache = std::make_shared<metric_query::MetricQueryCache>();
    attachToDatabase(*cache, *database);
    registry.put<metric_query::MetricQueryCache>(cache);

    // Row 65.
    registry.lazyPut<training::SaveTrainingSessionUseCase>(
        [database, &registry] { return saveTrainingSessionUseCase(database, registry); });

    // Row 91.
    registry.lazyPut<http::HttpLogsController>(
        [] { return std::make_shared<http::HttpLogsController>(); });
    co_return;
}

} // namespace tavrolo::shell
