#pragma once

#include "screens/common_components/metric_picker/metric_sheet_model.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavrolo::metric_picker {

/// The metric picker sheet of narrow windows: search field, recent tiles and the ranked list.
/// A tap closes the sheet, then hands the metric to `onSelected`.
class MetricPickerSheet final : public QWidget
{
    Q_OBJECT

public:
    MetricPickerSheet(MetricSheetInputs inputs,
                      std::function<void(const TavroloQuerableMetric &)> onSelected,
                      QWidget *parent = nullptr);

    [[nodiscard]] const MetricSheetModel &model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildList();
    [[nodiscard]] QWidget *makeTile(const TavroloQuerableMetric &metric);

    MetricSheetModel m_model;
    std::function<void(const TavroloQuerableMetric &)> m_onSelected;
    QVBoxLayout *m_content;
};

/// Opens the sheet at the bottom of the widget's window, at most 70 % of its height.
void openMetricPickerSheet(QWidget *context,
                           MetricSheetInputs inputs,
                           std::function<void(const TavroloQuerableMetric &)> onSelected);

} // namespace tavrolo::metric_picker
