#include "features/sleep/sleep_domain_source.h"

#include "features/sleep/sleep_range_map.h"

namespace tavrolo::sleep {

QCoro::Task<std::vector<metric_query::Row>>
fetchSleepRows(SleepServices services, metric_query_engine::DomainFetchRequest request)
{
    // Named before the suspension: g++ 12 destroys temporaries of a co_await expression twice.
    SleepRangeMapOptions options{.integrations = request.integrations,
                                 .variables = request.fetchVariables};
    co_return co_await getSleepForRangeMap(
        services, request.range.start, request.range.end, std::move(options));
}

} // namespace tavrolo::sleep
