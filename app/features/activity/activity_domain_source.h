#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "features/activity/activity_rows.h"

namespace tavrolo::activity {

/// The rows of the range with the columns the variables need, of the filtered providers
/// (Oura and Polar without), with the day's samples when the engine asks for them.
QCoro::Task<std::vector<metric_query::Row>>
fetchActivityRows(ActivityServices services, metric_query_engine::DomainFetchRequest request);

/// The daily-activity rows of the providers' tables: the metric query engine's source of the
/// "activity" domain, registered under that tag at start-up.
class ActivityDomainSource final
    : public metric_query_engine::ServicesDomainSource<ActivityServices, &fetchActivityRows>
{
public:
    using ServicesDomainSource::ServicesDomainSource;
};

} // namespace tavrolo::activity
