#pragma once

#include "screens/common_components/metric_picker/integration_metric_list_model.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrolo::metric_picker {

/// The read-only list of an integration's metrics, each checked when stored data exists.
class IntegrationMetricList final : public QWidget
{
    Q_OBJECT

public:
    IntegrationMetricList(const QString &integration,
                          metric_query_engine::QueryableMetricsProvider *provider,
                          QWidget *parent = nullptr);

private:
    void rebuild();

    IntegrationMetricListModel *m_model;
    QVBoxLayout *m_layout;
};

} // namespace tavrolo::metric_picker
