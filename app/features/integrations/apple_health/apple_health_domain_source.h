#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "features/integrations/apple_health/apple_health_metric_queries.h"

namespace tavrolo::apple_health {

/// The rows of queryAppleHealthData for the request's range and variables.
QCoro::Task<std::vector<metric_query::Row>>
fetchAppleHealthRows(AppleHealthStores stores, metric_query_engine::DomainFetchRequest request);

/// The metric query engine's source under the tag "apple_health", whatever domain asked.
class AppleHealthDomainSource final
    : public metric_query_engine::ServicesDomainSource<AppleHealthStores, &fetchAppleHealthRows>
{
public:
    using ServicesDomainSource::ServicesDomainSource;
};

} // namespace tavrolo::apple_health
