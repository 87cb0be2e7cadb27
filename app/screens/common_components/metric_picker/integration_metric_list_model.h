#pragma once

#include "screens/common_components/metric_picker/metric_picker_rows.h"

#include <QObject>
#include <QPointer>

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::metric_picker {

/// The catalogue metrics one integration supplies, each with whether stored data exists;
/// follows the provider's changes.
class IntegrationMetricListModel final : public QObject
{
    Q_OBJECT

public:
    /// Starts the provider's first load when it has none yet.
    IntegrationMetricListModel(QString integration,
                               metric_query_engine::QueryableMetricsProvider *provider,
                               QObject *parent = nullptr);

    [[nodiscard]] const std::vector<TavroloQuerableMetric> &supportedMetrics() const
    {
        return m_supported;
    }

    /// False before the provider's first evaluation and for a variable it has no entry for.
    [[nodiscard]] bool isAvailable(const QString &variable) const;

    [[nodiscard]] static QString noMetricsText()
    {
        return QStringLiteral("No metrics available for this integration.");
    }

signals:
    void changed();

private:
    std::vector<TavroloQuerableMetric> m_supported;
    QPointer<metric_query_engine::QueryableMetricsProvider> m_provider;
};

} // namespace tavrolo::metric_picker
