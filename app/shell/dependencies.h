#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::metric_query {
class MetricQueryCache;
}

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::shell {

/// Registers every service, repository, use case and controller that the entry has not
/// registered already, in one fixed order. Expects the TavroloDatabase to be registered (and
/// the sample store and worker pool when they opened). Fails with the first error of a step;
/// registrations made before it stay.
QCoro::Task<void> initializeDependencies(runtime::ServiceRegistry &registry);

/// Drops the cache's results after each committed write of the database, until the cache is
/// disposed or destroyed.
void attachToDatabase(metric_query::MetricQueryCache &cache, database::TavroloDatabase &database);

/// Drops the cache's results soon after each committed write of the sample store.
void attachToSampleStore(const std::shared_ptr<metric_query::MetricQueryCache> &cache,
                         samplestore::AbstractDuckDbService &sampleStore);

/// The metric pickers' availability follows each committed write of the database and, when
/// one is open, of the sample store, until the provider is destroyed.
void attachToStores(const std::shared_ptr<metric_query_engine::QueryableMetricsProvider> &metrics,
                    database::TavroloDatabase &database,
                    samplestore::AbstractDuckDbService *sampleStore);

} // namespace tavrolo::shell
