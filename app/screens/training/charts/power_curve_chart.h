#pragma once

#include "screens/training/charts/chip_legend.h"
#include "screens/training/charts/power_curve_model.h"

#include <QWidget>

#include <vector>

namespace tavrolo::training_charts {

class HoverLineChartArea;

struct PowerCurveChartInputs
{
    /// In legend order.
    std::vector<PowerCurveSeriesData> series{};
    bool perKg = false;
    double weightKg = 0.0;
    /// Of the whole chart (plot, duration labels and legend); none fills the space given.
    std::optional<double> height{};
};

/// Best average power per duration on a log duration axis from 5 s to 1 h, in watts or watts
/// per kilogram, with duration labels, a legend and a hover card that reads every curve at the
/// nearest standard duration. Takes no space when no series has a point.
class PowerCurveChart final : public QWidget
{
    Q_OBJECT

public:
    explicit PowerCurveChart(PowerCurveChartInputs inputs, QWidget *parent = nullptr);

    /// The chart area, none when nothing is drawn.
    [[nodiscard]] HoverLineChartArea *chartArea() const { return m_area; }

    [[nodiscard]] ChipLegend *legend() const { return m_legend; }

    [[nodiscard]] const std::vector<PowerCurveSeriesData> &preparedSeries() const
    {
        return m_prepared;
    }

    [[nodiscard]] QSize sizeHint() const override;

private:
    [[nodiscard]] PowerCurveUnits units() const;
    [[nodiscard]] std::vector<LegendChip> legendChips() const;

    PowerCurveChartInputs m_inputs;
    std::vector<PowerCurveSeriesData> m_prepared;
    std::optional<PowerCurveYRange> m_range;
    HoverLineChartArea *m_area = nullptr;
    ChipLegend *m_legend = nullptr;
};

} // namespace tavrolo::training_charts
