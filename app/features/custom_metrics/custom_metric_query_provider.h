#pragma once

#include "core/metric_query_engine/metric_domain_source.h"
#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::custom_metrics {

class AbstractCustomMetricRepository;

/// What the metric query engine reads of custom metrics: the stored definitions, the
/// variables of expressions, the scripts' used metrics, the manual values of a range and the
/// per-day evaluation. The store and the script store are looked up in the registry at each
/// call ("local-only" first), so that a soft restart's new stores are the ones read.
class CustomMetricQueryProvider final : public metric_query_engine::CustomMetricProvider
{
public:
    /// The registry must outlive the provider.
    CustomMetricQueryProvider(std::shared_ptr<database::TavroloDatabase> database,
                              runtime::ServiceRegistry &registry);

    QCoro::Task<std::vector<metric_query_engine::CustomMetricDefinition>>
    loadCustomMetrics() override;
    QStringList extractVariables(const QString &expression) override;
    QCoro::Task<std::vector<metric_query_engine::CustomScriptInfo>> loadScripts() override;
    QCoro::Task<std::vector<metric_query::FetchedItem>>
    manualInputValuesForRange(metric_query::DateRange range, QStringList names) override;
    QCoro::Task<metric_query::Rows> evaluateTemporalMetricsForDateRange(
        QStringList names, metric_query::DateRange range, metric_query::Rows rows) override;

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::custom_metrics
