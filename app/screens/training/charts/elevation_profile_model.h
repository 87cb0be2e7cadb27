#pragma once

#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

// The elevation profile as data: its points, ranges, label placement and texts.
namespace tavrolo::training_charts {

/// Every lap's altitude samples (x epoch milliseconds, y metres), sorted by time.
[[nodiscard]] std::vector<chart_core::ChartSpot>
elevationProfileSpots(const training::TrainingSession &session);

/// The profile's window: the first to the last x, and its altitudes widened by a tenth of
/// their span on each side. Equal altitudes are widened by 1 m and a single point by 1 ms, so
/// the pill label still has a place.
struct ElevationRange
{
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;

    bool operator==(const ElevationRange &) const = default;
};

[[nodiscard]] ElevationRange elevationRange(const std::vector<chart_core::ChartSpot> &spots);

/// Where a point lies in a chart area without axes (y grows downwards); none for an empty
/// range.
[[nodiscard]] std::optional<QPointF>
pixelForSpot(QSizeF size, chart_core::ChartSpot spot, const ElevationRange &range);

/// The pill label's top-left corner: 25 left of and 25 above the point it marks.
[[nodiscard]] QPointF pillLabelOrigin(QPointF pixel);

/// "Alt 312 m".
[[nodiscard]] QString altitudeLabel(double altitude);

/// The profile's fill: blue at alpha 0.2 on dark themes, 0.15 on light ones.
[[nodiscard]] chart_core::ArgbColor elevationFillColor(bool dark);

} // namespace tavrolo::training_charts
