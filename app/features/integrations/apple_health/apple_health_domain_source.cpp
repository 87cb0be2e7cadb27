/*
 * Unpacks an engine request into the arguments of queryAppleHealthData; the request is taken by
 * value, so its variables can be moved on instead of copied.
 */
#include "features/integrations/apple_health/apple_health_domain_source.h"

namespace tavrolo::apple_health {

QCoro::Task<std::vector<metric_query::Row>>
fetchAppleHealthRows(AppleHealthStores stores, metric_query_engine::DomainFetchRequest request)
{
    co_return co_await queryAppleHealthData(std::move(stores),
                                            request.range.start,
                                            request.range.end,
                                            std::move(request.fetchVariables));
}

} // namespace tavrolo::apple_health
