#include "features/sleep/sleep_domain_source.h"

#include "features/sleep/sleep_range_map.h"

namespace tavrolo::sleep {

SleepDomainSource::SleepDomainSource(SleepServices services)
    : m_services(std::move(services))
{}

QCoro::Task<std::vector<metric_query::FetchedItem>>
SleepDomainSource::fetch(metric_query_engine::DomainFetchRequest request)
{
    // Copied before the first suspension: the source may be gone when the query resumes.
    const SleepServices services = m_services;
    // Named before the suspension: g++ 12 destroys temporaries of a co_await expression twice.
    SleepRangeMapOptions options{.integrations = request.integrations,
                                 .variables = request.fetchVariables};
    std::vector<metric_query::Row> rows = co_await getSleepForRangeMap(
        services, request.range.start, request.range.end, std::move(options));
    std::vector<metric_query::FetchedItem> items;
    items.reserve(rows.size());
    for (metric_query::Row &row : rows)
        items.emplace_back(std::move(row));
    co_return items;
}

} // namespace tavrolo::sleep
