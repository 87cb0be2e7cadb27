#pragma once

#include "features/training/optimal_zone/efficiency_zone_analyzer.h"
#include "screens/common_components/query_widgets/bar_list/bar_row_list_layout.h"

#include <QColor>
#include <QString>

#include <span>
#include <vector>

namespace tavrolo::training_charts {

/// The optimal bucket's bar.
inline constexpr QRgb optimalZoneBarColor = 0xFF22C55E;

/// One bar row per heart-rate bucket, filled by how close its efficiency factor comes to the
/// best bucket's. The pace factor (lower is better) is used when any bucket has one, else the
/// power factor (higher is better). Empty when no bucket has the chosen factor.
[[nodiscard]] std::vector<query_widgets::TavroloBarRow>
zoneDistributionRows(std::span<const optimal_zone::ZoneDataPoint> points,
                     const QString &metricLabel,
                     const QColor &barColor);

/// The bar colour of the buckets: the primary colour at alpha 0.7 on a dark scheme, 0.55 on
/// a light one.
[[nodiscard]] QColor zoneDistributionBarColor(const QColor &primary, bool dark);

} // namespace tavrolo::training_charts
