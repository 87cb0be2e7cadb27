#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/charts/multi_value_chart_inputs.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace tavrolo::training_charts {

class GraphSettingsNotifier;
class MetricChartRow;

/// The stacked alternative to the single chart: one row chart per visible variable, one under
/// the other with equal heights, over the same time axis, each with its own left axis and its
/// own id on the hover bus. The plot bands are computed once and shared by the rows; a change
/// of the settings redraws the rows' bands and lines.
class TrainingMultiValueMultiGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The settings must outlive the chart or be destroyed with it; the registry must outlive it.
    TrainingMultiValueMultiGraph(MultiValueChartInputs inputs,
                                 GraphSettingsNotifier &settings,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent = nullptr);
    ~TrainingMultiValueMultiGraph() override;

    [[nodiscard]] const std::vector<MetricChartRow *> &rows() const { return m_rows; }

    [[nodiscard]] QSize sizeHint() const override { return {640, 400}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshRows();
    void layOut();

    std::shared_ptr<const MultiValueChartInputs> m_inputs;
    QPointer<GraphSettingsNotifier> m_settings;
    std::vector<MetricChartRow *> m_rows;
    QLabel *m_emptyLabel = nullptr;
};

} // namespace tavrolo::training_charts
