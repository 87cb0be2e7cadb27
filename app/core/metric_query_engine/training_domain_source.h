#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "runtime/service_registry.h"

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::metric_query_engine {

/// The training sessions of the relational database as query rows.
class TrainingDomainSource final : public MetricDomainSource
{
public:
    TrainingDomainSource(database::TavroloDatabase &database, runtime::ServiceRegistry &registry);
    QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest request) override;

private:
    database::TavroloDatabase &m_database;
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::metric_query_engine
