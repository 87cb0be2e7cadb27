#pragma once

#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"

#include <QWidget>

#include <vector>

namespace tavrolo::graph {
class SimpleGraph;
}

namespace tavrolo::training_charts {

/// One efficiency factor over the dates of past sessions as a small line chart, named by
/// `label`. Takes no space without points.
class EfficiencyTrendChart final : public QWidget
{
    Q_OBJECT

public:
    EfficiencyTrendChart(std::vector<efficiency_trend::EfficiencyTrendPoint> points,
                         QString title,
                         QString label,
                         double height,
                         QWidget *parent = nullptr);

    /// The chart, none without points.
    [[nodiscard]] graph::SimpleGraph *graph() const { return m_graph; }

private:
    graph::SimpleGraph *m_graph = nullptr;
};

} // namespace tavrolo::training_charts
