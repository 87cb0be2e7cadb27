#pragma once

#include "core/metric_query_engine/metric_domain_source.h"

#include <QObject>

#include <vector>

namespace tavrolo::metric_query_engine {

/// The app-wide list of the user's custom metrics that screens offer beside the catalogue.
class CustomMetricsNotifier final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] const std::vector<CustomMetricDefinition> &customMetrics() const
    {
        return m_customMetrics;
    }

    /// Notifies only when the list differs.
    void setCustomMetrics(std::vector<CustomMetricDefinition> metrics);

signals:
    void changed();

private:
    std::vector<CustomMetricDefinition> m_customMetrics;
};

} // namespace tavrolo::metric_query_engine
