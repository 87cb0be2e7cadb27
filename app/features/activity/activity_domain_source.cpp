/*
 * Maps the engine's request onto the row options: its sample need, provider filter and variables
 * pass through unchanged, and the range's start and end bound the days read.
 */
#include "features/activity/activity_domain_source.h"

namespace tavrolo::activity {

QCoro::Task<std::vector<metric_query::Row>>
fetchActivityRows(ActivityServices services, metric_query_engine::DomainFetchRequest request)
{
    ActivityRowsOptions options{.getSamples = request.needsSamples,
                                .integrations = request.integrations,
                                .variables = request.fetchVariables};
    co_return co_await getActivitySummariesForRangeMap(
        services, request.range.start, request.range.end, std::move(options));
}

} // namespace tavrolo::activity
