#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/training/zones/hr_zone_time_calculator.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QString>

#include <optional>
#include <vector>

// The cumulative heart-rate zone chart's numbers: x is whole seconds since the first sample,
// y the minutes spent in the zone so far.
namespace tavrolo::training_charts {

/// The heart-rate zone palette by zone index (from 0); from the sixth zone on white (dark) or
/// black (light) at alpha 138.
[[nodiscard]] widget_spec::ArgbColor cumulativeZoneColor(int zoneIndex, bool dark);

/// Whether some zone has points to draw (and there are zones at all).
[[nodiscard]] bool hasCumulativeZoneData(const zones::CumulativeZoneTimeData &data);

/// Whole seconds (truncated) from the start to the point.
[[nodiscard]] double cumulativeZoneX(const zones::CumulativeZoneTimePoint &point,
                                     const common::DateTime &startTime);

/// The x of every point of every zone in zone order: where the hover snaps.
[[nodiscard]] std::vector<double> cumulativeZoneXValues(const zones::CumulativeZoneTimeData &data);

/// "12m 5s", "2h 30m 0s": the minutes rounded to whole seconds, then split.
[[nodiscard]] QString formatZoneMinutes(double minutes);

/// The zone index of each drawn series, in series order.
[[nodiscard]] std::vector<int> cumulativeDrawnZones(const zones::CumulativeZoneTimeData &data);

/// The hover card at x: elapsed time with the local clock time, then each zone's minutes.
[[nodiscard]] std::optional<chart_core::ChartTooltipData> cumulativeZoneTooltip(
    const zones::CumulativeZoneTimeData &data, std::optional<double> hoveredX, bool dark);

/// The least distance between two elapsed-time labels.
inline constexpr double cumulativeZoneLabelSpacing = 56.0;

/// One filled curve per zone with points; y from 0 to the largest value with 5 % headroom,
/// elapsed-time labels below at least `labelSpacing` apart in the width.
[[nodiscard]] chart_core::ChartCanvasData
cumulativeZoneCanvasData(const zones::CumulativeZoneTimeData &data,
                         bool dark,
                         double width,
                         widget_spec::ArgbColor gridColor,
                         double labelSpacing = cumulativeZoneLabelSpacing);

} // namespace tavrolo::training_charts
