#pragma once

#include "ui_kit/clock_graph/clock_graph_data.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace tavrolo::clock_graph {

/// What the linear strip draws.
struct LinearClockScene
{
    std::vector<ClockGraphKDECurve> curves{};
    std::vector<ClockGraphAverageIndicator> averages{};
    /// The entrance fade, 0..1; multiplies the alpha of the area curves only.
    double animationValue = 1.0;
    /// Grid, ticks, labels and the hover line.
    QColor baseColor{};
    std::optional<QPointF> hoverPosition{};
    std::optional<QString> highlightedLabel{};
    std::optional<common::DateTime> highlightTime{};
    std::optional<QColor> highlightColor{};
};

/// Paints the density curves over a time axis centred on midnight; nothing without curves.
void paintLinearClock(QPainter &painter, QSizeF canvas, const LinearClockScene &scene);

/// The legend's colour swatch: an open arc over the top of the canvas.
void paintArcSwatch(QPainter &painter, QSizeF canvas, const QColor &color);

} // namespace tavrolo::clock_graph
