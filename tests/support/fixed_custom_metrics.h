#pragma once

#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "runtime/service_registry.h"
#include "tests/support/await_task.h"

#include <memory>

namespace tavrolo::testing {

/// A custom metric store that holds a fixed list and writes nothing.
class FixedCustomMetrics final : public custom_metrics::AbstractCustomMetricRepository
{
public:
    explicit FixedCustomMetrics(std::vector<custom_metrics::CustomMetric> metrics)
        : m_metrics(std::move(metrics))
    {}

    QCoro::Task<std::vector<custom_metrics::CustomMetric>> getCustomMetrics() override
    {
        // A copy: a member named in co_return is moved from.
        std::vector<custom_metrics::CustomMetric> metrics = m_metrics;
        co_return metrics;
    }

    std::shared_ptr<void> customMetricsStream(MetricsListener, ErrorListener) override
    {
        return nullptr;
    }

    QCoro::Task<void> saveCustomMetric(custom_metrics::CustomMetric) override { co_return; }

    QCoro::Task<void> updateCustomMetric(custom_metrics::CustomMetric,
                                         custom_metrics::CustomMetric) override
    {
        co_return;
    }

    QCoro::Task<void> deleteCustomMetric(custom_metrics::CustomMetric) override { co_return; }

private:
    std::vector<custom_metrics::CustomMetric> m_metrics;
};

/// A notifier over a fixed list of metrics named so, loaded and registered in `registry`.
inline std::shared_ptr<custom_metrics::CustomMetricsNotifier>
registerCustomMetricsNamed(runtime::ServiceRegistry &registry, const QStringList &names)
{
    std::vector<custom_metrics::CustomMetric> metrics;
    for (const QString &name : names)
        metrics.push_back({.id = name, .name = name});
    auto notifier = std::make_shared<custom_metrics::CustomMetricsNotifier>(
        std::make_shared<FixedCustomMetrics>(std::move(metrics)), registry);
    awaitTask(notifier->refreshCustomMetrics());
    registry.put<custom_metrics::CustomMetricsNotifier>(notifier);
    return notifier;
}

} // namespace tavrolo::testing
