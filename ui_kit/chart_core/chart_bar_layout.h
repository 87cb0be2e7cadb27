#pragma once

#include "ui_kit/chart_core/chart_axis_config.h"
#include "ui_kit/chart_core/chart_series_bundle.h"

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

/// The non-empty bundles of one kind merged in order; an empty bundle of that kind when none.
[[nodiscard]] ChartSeriesBundle mergeBundlesOfKind(std::span<const ChartSeriesBundle> bundles,
                                                   ChartChartKind kind);

/// Lines and bars over one axis of evenly spaced slots.
struct ChartSlotted
{
    ChartSeriesBundle lines{};
    /// One group per slot; a slot without a bar holds a clear placeholder rod.
    ChartSeriesBundle bars{};
    /// The x each slot stands for, ascending.
    std::vector<double> slotValues{};
};

/// Every distinct x of the lines' spots and the bar groups becomes a slot 0, 1, 2, ...; spots
/// and groups move to the index of their slot.
[[nodiscard]] ChartSlotted reindexForBars(const ChartSeriesBundle &lines,
                                          const ChartSeriesBundle &bars);

/// The rods narrowed so the widest group takes at most 85 % of its share of the plot width,
/// never below half a pixel (nor above their own width), with their corner radius.
[[nodiscard]] ChartSeriesBundle scaleBarWidths(const ChartSeriesBundle &bars, double plotWidth);

/// A quarter of the width up to 3, on the corners at the rod's end (the bottom ones for a rod
/// that grows downwards).
[[nodiscard]] ChartBarRod withBarRadius(ChartBarRod rod, double width);

/// Lines of secondary-axis series with their y moved from the secondary range onto the
/// primary one; overlays (lines without a meta) stay.
[[nodiscard]] std::vector<ChartLineSeries> normalizeSecondaryLines(const ChartSeriesBundle &lines,
                                                                   const ChartAxisConfig &axis);

/// The group at the hovered x (rounded) lit up, unless every rod of it is clear.
[[nodiscard]] std::vector<ChartBarGroup> applyBarHoverEmphasis(std::vector<ChartBarGroup> groups,
                                                               std::optional<double> hoveredX);

} // namespace tavrolo::chart_core
