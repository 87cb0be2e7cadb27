/*
 * Picks the integration's metrics from the catalogue once, at construction, and asks the provider
 * on each query whether data exists for a variable. The provider's change signal is passed on as
 * the model's own, so a view needs to watch only the model.
 */
#include "screens/common_components/metric_picker/integration_metric_list_model.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "runtime/tasks.h"

namespace tavrolo::metric_picker {

IntegrationMetricListModel::IntegrationMetricListModel(
    QString integration, metric_query_engine::QueryableMetricsProvider *provider, QObject *parent)
    : QObject(parent)
    , m_supported(metricsOfIntegration(metric_query::kQueryableMetrics().entries(), integration))
    , m_provider(provider)
{
    // Without a provider the metrics are still listed, but none counts as available.
    if (!m_provider)
        return;
    connect(m_provider,
            &metric_query_engine::QueryableMetricsProvider::changed,
            this,
            &IntegrationMetricListModel::changed);
    // Several models may share one provider, so a load that is done or running is not started
    // again. The signal is connected beforehand, so changes during the load get through.
    if (!m_provider->isLoaded() && !m_provider->isLoading())
        runtime::fireAndForget(m_provider->initialize(),
                               QStringLiteral("integration metric availability"));
}

bool IntegrationMetricListModel::isAvailable(const QString &variable) const
{
    // The QPointer turns null when the provider is destroyed, and the answer is then false.
    return m_provider && m_provider->availability().value(variable, false);
}

} // namespace tavrolo::metric_picker
