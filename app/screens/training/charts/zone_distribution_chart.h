#pragma once

#include "features/training/optimal_zone/efficiency_zone_analyzer.h"

#include <QWidget>

#include <vector>

namespace tavrolo::query_widgets {
class TavroloBarRowList;
}

namespace tavrolo::training_charts {

/// How efficient the athlete is in each 10-bpm heart-rate bucket against the best bucket, the
/// optimal one in green. Takes no space when no bucket has a factor.
class ZoneDistributionChart final : public QWidget
{
    Q_OBJECT

public:
    ZoneDistributionChart(std::vector<optimal_zone::ZoneDataPoint> points,
                          QString metricLabel,
                          double height,
                          double maxWidth,
                          QWidget *parent = nullptr);

    /// The bars, none when nothing is drawn.
    [[nodiscard]] query_widgets::TavroloBarRowList *barList() const { return m_list; }

private:
    query_widgets::TavroloBarRowList *m_list = nullptr;
};

} // namespace tavrolo::training_charts
