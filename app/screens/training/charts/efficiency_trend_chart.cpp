/*
 * Converts dated efficiency values into graph points and shows them in a simple line graph that
 * fills this widget. All the work happens in the constructor; without points it stops early,
 * leaving a zero-sized widget and a null m_graph.
 */
#include "screens/training/charts/efficiency_trend_chart.h"

#include "screens/common_components/graph/simple_graph/simple_graph.h"

#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

// The simple graph asks for this much; the chart's own height limits it.
constexpr double simpleGraphHeight = 300.0;

} // namespace

EfficiencyTrendChart::EfficiencyTrendChart(
    std::vector<efficiency_trend::EfficiencyTrendPoint> points,
    QString title,
    QString label,
    double height,
    QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("efficiencyTrendChart"));
    if (points.empty()) {
        setFixedSize(0, 0);
        return;
    }
    graph::SimpleGraphPoints list;
    list.reserve(points.size());
    for (const auto &point : points) {
        list.push_back({.x = point.date, .y = point.value});
    }
    // The widget height is rounded to whole pixels, while the graph receives the unrounded value
    // capped at 300: a height of 180.6 gives a 181 px widget and a graph height of 180.6.
    setFixedHeight(static_cast<int>(std::lround(height)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_graph = new graph::SimpleGraph(
        {.data = graph::SimpleGraphData(std::move(list), QStringLiteral("date"), std::move(label)),
         .height = std::min(simpleGraphHeight, height),
         .title = std::move(title),
         .xLabelFormatter = graph::SimpleGraph::createDateOnlyFormatter(),
         .graphType = graph::SimpleGraphType::Line},
        this);
    column->addWidget(m_graph);
}

} // namespace tavrolo::training_charts
