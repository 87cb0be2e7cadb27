#pragma once

#include "screens/training/charts/training_load_chart_model.h"

#include <QColor>

#include <optional>
#include <span>

class QPainter;

namespace tavrolo::training_charts {

struct TrainingLoadChartColors
{
    QColor load;
    QColor shortTerm;
    QColor longTerm;
    QColor baseline;
    /// The card's background, so rings look hollow on it.
    QColor ringFill;
    QColor hoverLine;
};

/// Paints the plot area: baseline, the long- then the short-term line, the bars over them,
/// the hovered day's line and rings, and the last day's marker. Nothing for fewer than two
/// days or an empty plot; a hover index out of range is ignored.
void paintTrainingLoadChart(QPainter &painter,
                            const TrainingLoadPlot &plot,
                            std::span<const TrainingLoadChartPoint> points,
                            const TrainingLoadChartColors &colors,
                            std::optional<int> hoverIndex);

} // namespace tavrolo::training_charts
