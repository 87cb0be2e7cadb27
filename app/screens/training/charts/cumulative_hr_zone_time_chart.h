#pragma once

#include "features/training/zones/hr_zone_time_calculator.h"

#include <QWidget>

namespace tavrolo::training_charts {

class ChipLegend;
class HoverLineChartArea;

/// How the time in each heart-rate zone grows over a session: a filled curve per zone over the
/// elapsed time, a legend of every zone, and a hover card with each zone's minutes so far.
/// Shows "No HR zone data available" when no zone has points.
class CumulativeHRZoneTimeChart final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int chartHeight = 250;

    explicit CumulativeHRZoneTimeChart(zones::CumulativeZoneTimeData data,
                                       QWidget *parent = nullptr);

    /// The chart area, none while the message shows.
    [[nodiscard]] HoverLineChartArea *chartArea() const { return m_area; }

    [[nodiscard]] ChipLegend *legend() const { return m_legend; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuildLegend();

    zones::CumulativeZoneTimeData m_data;
    HoverLineChartArea *m_area = nullptr;
    ChipLegend *m_legend = nullptr;
};

} // namespace tavrolo::training_charts
