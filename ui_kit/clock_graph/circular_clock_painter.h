#pragma once

#include "ui_kit/clock_graph/clock_graph_configuration.h"
#include "ui_kit/clock_graph/clock_graph_data.h"

#include <QColor>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace tavrolo::clock_graph {

/// What the circular clock draws.
struct CircularClockScene
{
    ClockGraphConfiguration configuration{};
    std::vector<ClockGraphItem> data{};
    /// The entrance fade, 0..1; multiplies the alpha of every item.
    double animationValue = 1.0;
    /// Face, ticks, numbers and the pointer's hand.
    QColor baseColor{};
    std::optional<double> hoverAngle{};
    std::optional<QString> highlightedLabel{};
    std::optional<double> highlightAngle{};
    std::optional<QColor> highlightColor{};
};

/// Paints the clock face and its items onto a canvas of the given size.
void paintCircularClock(QPainter &painter, QSizeF canvas, const CircularClockScene &scene);

} // namespace tavrolo::clock_graph
