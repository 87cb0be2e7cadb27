#include "features/integrations/apple_health/apple_health_domain_source.h"

namespace tavrolo::apple_health {

AppleHealthDomainSource::AppleHealthDomainSource(AppleHealthStores stores)
    : m_stores(std::move(stores))
{}

QCoro::Task<std::vector<metric_query::FetchedItem>>
AppleHealthDomainSource::fetch(metric_query_engine::DomainFetchRequest request)
{
    // Copied before the first suspension: the source may be gone when the query resumes.
    AppleHealthStores stores = m_stores;
    std::vector<Row> rows = co_await queryAppleHealthData(std::move(stores),
                                                          request.range.start,
                                                          request.range.end,
                                                          std::move(request.fetchVariables));
    std::vector<metric_query::FetchedItem> items;
    items.reserve(rows.size());
    for (Row &row : rows)
        items.emplace_back(std::move(row));
    co_return items;
}

} // namespace tavrolo::apple_health
