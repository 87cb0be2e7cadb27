#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "features/sleep/sleep_services.h"

namespace tavrolo::sleep {

/// The rows of the range's nights with the fields the variables name, of the filtered
/// integrations (all without).
QCoro::Task<std::vector<metric_query::Row>>
fetchSleepRows(SleepServices services, metric_query_engine::DomainFetchRequest request);

/// The nights of the relational database as metric rows: the metric query engine's source of
/// the "sleep" domain, registered under that tag at start-up.
class SleepDomainSource final
    : public metric_query_engine::ServicesDomainSource<SleepServices, &fetchSleepRows>
{
public:
    using ServicesDomainSource::ServicesDomainSource;
};

} // namespace tavrolo::sleep
