#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "data/database/database_fwd.h"
#include "runtime/service_registry.h"

namespace tavrolo::training {

/// The training sessions of the relational database as query rows; registered at start-up as
/// the metric query engine's source of the "training" domain.
class TrainingDomainSource final : public metric_query_engine::MetricDomainSource
{
public:
    TrainingDomainSource(database::TavroloDatabase &database, runtime::ServiceRegistry &registry);
    QCoro::Task<std::vector<metric_query::FetchedItem>>
    fetch(metric_query_engine::DomainFetchRequest request) override;

private:
    database::TavroloDatabase &m_database;
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::training
