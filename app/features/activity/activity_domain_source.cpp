#include "features/activity/activity_domain_source.h"

namespace tavrolo::activity {

ActivityDomainSource::ActivityDomainSource(ActivityServices services)
    : m_services(std::move(services))
{}

QCoro::Task<std::vector<metric_query::FetchedItem>>
ActivityDomainSource::fetch(metric_query_engine::DomainFetchRequest request)
{
    // Copied before the first suspension: the source may be gone when the query resumes.
    const ActivityServices services = m_services;
    ActivityRowsOptions options{.getSamples = request.needsSamples,
                                .integrations = request.integrations,
                                .variables = request.fetchVariables};
    std::vector<metric_query::Row> rows = co_await getActivitySummariesForRangeMap(
        services, request.range.start, request.range.end, std::move(options));
    std::vector<metric_query::FetchedItem> items;
    items.reserve(rows.size());
    for (metric_query::Row &row : rows)
        items.emplace_back(std::move(row));
    co_return items;
}

} // namespace tavrolo::activity
