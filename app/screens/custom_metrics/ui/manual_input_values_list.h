#pragma once

#include "data/database/database_fwd.h"
#include "features/custom_metrics/custom_metric.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace tavrolo::custom_metrics_ui {

/// The stored values of one manual input metric, each with a delete button. Read once when it
/// is made; a delete takes the value out of the shown list without reading again.
class ManualInputValuesList final : public QWidget
{
    Q_OBJECT

public:
    ManualInputValuesList(custom_metrics::CustomMetric metric,
                          std::shared_ptr<database::TavroloDatabase> database,
                          QWidget *parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] const std::vector<custom_metrics::CustomMetricManualInputValueModel> &
    values() const
    {
        return m_values;
    }

    QCoro::Task<void> deleteValue(QString id);

private:
    QCoro::Task<void> load();
    void rebuild();

    custom_metrics::CustomMetric m_metric;
    std::shared_ptr<database::TavroloDatabase> m_database;
    std::vector<custom_metrics::CustomMetricManualInputValueModel> m_values;
    bool m_loading = true;
    QVBoxLayout *m_column;
};

} // namespace tavrolo::custom_metrics_ui
