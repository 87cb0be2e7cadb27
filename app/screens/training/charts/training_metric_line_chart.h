#pragma once

#include "screens/training/charts/metric_line_chart_model.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace tavrolo::training_charts {

/// What the line chart draws; fixed for the chart's lifetime.
struct MetricLineChartInputs
{
    std::shared_ptr<const ChartRows> rows{};
    LineChartSeriesInputs series{};
    /// The zero of the elapsed texts.
    common::DateTime startTime{};
    TooltipValueText formatTooltipValue{};
    bool showLegend = false;
    std::function<void(const common::DateTime &)> onCurrentTimeChanged{};
};

/// A line per variable of chart rows against a left or a right axis, an optional legend under
/// it and its own hover line and card, which stay where they are when the pointer leaves. It
/// takes no part in the hover bus and draws no bands.
class TrainingMetricLineChart final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingMetricLineChart(MetricLineChartInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] chart_core::ChartHoverController &hoverController() { return *m_hover; }

    [[nodiscard]] const std::vector<SeriesConfig> &seriesConfigs() const { return m_configs; }

    /// The chart layers, bottom first; empty while there is no series.
    [[nodiscard]] const std::vector<charts::ChartCanvas *> &layers() const { return m_layers; }

    [[nodiscard]] charts::ChartTrackballOverlay *trackball() const { return m_trackball; }

    [[nodiscard]] QSize sizeHint() const override { return {480, 240}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    [[nodiscard]] std::vector<QSizeF> legendSizes() const;
    void touched(double x, const std::vector<chart_core::ChartLineSeries> &lines);

    MetricLineChartInputs m_inputs;
    std::vector<SeriesConfig> m_configs;
    chart_core::ChartHoverController *m_hover;
    std::vector<charts::ChartCanvas *> m_layers;
    charts::ChartTrackballOverlay *m_trackball = nullptr;
    QLabel *m_emptyLabel = nullptr;
    LegendLayout m_legend;
};

} // namespace tavrolo::training_charts
