#pragma once

#include <QPointF>
#include <QSizeF>

#include <vector>

namespace tavrolo::kit {

/// Top-left corners of boxes wrapped left to right into lines no wider than maxWidth, `spacing`
/// apart within a line and `runSpacing` between lines; a box wider than a line gets its own.
[[nodiscard]] std::vector<QPointF>
flowPositions(const std::vector<QSizeF> &sizes, double maxWidth, double spacing, double runSpacing);

} // namespace tavrolo::kit
