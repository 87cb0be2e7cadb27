#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tavrolo::kit {

/// Top-left corners of boxes wrapped left to right into lines no wider than maxWidth, `spacing`
/// apart within a line and `runSpacing` between lines; a box wider than a line gets its own.
[[nodiscard]] std::vector<QPointF>
flowPositions(const std::vector<QSizeF> &sizes, double maxWidth, double spacing, double runSpacing);

/// How flowBoxes wraps its boxes.
struct FlowStyle
{
    double spacing = 0.0;
    double runSpacing = 0.0;
    /// Each line shifted by half the room left at its end.
    bool centredLines = false;
};

/// The boxes at flowPositions, each line centred in maxWidth when the style asks.
[[nodiscard]] std::vector<QRectF>
flowBoxes(const std::vector<QSizeF> &sizes, double maxWidth, const FlowStyle &style);

/// The bottom of the lowest box; 0 without boxes.
[[nodiscard]] double flowBottom(const std::vector<QRectF> &boxes);

} // namespace tavrolo::kit
