#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "features/integrations/apple_health/apple_health_metric_queries.h"

namespace tavrolo::apple_health {

/// The metric query engine's source under the tag "apple_health": the rows of
/// queryAppleHealthData for the request's range and variables, whatever domain asked.
class AppleHealthDomainSource final : public metric_query_engine::MetricDomainSource
{
public:
    explicit AppleHealthDomainSource(AppleHealthStores stores);

    QCoro::Task<std::vector<metric_query::FetchedItem>>
    fetch(metric_query_engine::DomainFetchRequest request) override;

private:
    AppleHealthStores m_stores;
};

} // namespace tavrolo::apple_health
