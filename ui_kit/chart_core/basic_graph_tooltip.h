#pragma once

#include "ui_kit/chart_core/basic_graph_preparation.h"
#include "ui_kit/chart_core/chart_tags.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace tavrolo::chart_core {

/// The glyph of the icon font that stands for a graph type in the tooltip.
[[nodiscard]] kit_core::IconGlyph tooltipGlyphOf(widget_spec::GraphType type);

/// A series that gave one value at the hovered x, as the difference footer compares them.
struct ChartDifferenceCandidate
{
    QString key{};
    bool onSecondaryAxis = false;
};

/// Which two candidates the footer compares: the two named by differenceSeriesKeys when it
/// names exactly two, else the first two; none when they are one, missing or on different
/// axes.
[[nodiscard]] std::optional<std::pair<int, int>>
resolveDifferencePairIndices(std::span<const ChartDifferenceCandidate> candidates,
                             const QStringList &differenceSeriesKeys);

struct ChartDifferenceValue
{
    ArgbColor color{};
    QString metric{};
    double value = 0.0;
};

/// |first - second| in the first's format, in the colour of the larger one (the second's on a
/// tie) with an up or down glyph; none unless exactly two values are given.
[[nodiscard]] std::optional<ChartTooltipFooter>
buildDifferenceFooter(std::span<const ChartDifferenceValue> pair);

/// The x the tooltip looks for: the hovered x, or on re-indexed bars the value of the slot
/// nearest to it (clamped to the slots).
[[nodiscard]] double
basicGraphTooltipTargetX(double hoveredX, std::span<const double> slotValues, bool barsReindexed);

/// The index of the first processed row of the series within a thousandth of x (rows ascend in
/// x, found by binary search); none when no row is that near.
[[nodiscard]] std::optional<int> basicGraphRowAtX(const chart_core::TavroloVariableWithData &series,
                                                  const BasicGraphPreparation &preparation,
                                                  double x);

/// What the configurable chart's tooltip reads besides its preparation.
struct BasicGraphTooltipContext
{
    /// The tags of the chart's raw rows; none when tags are not shown.
    const ChartTagIndex *tags = nullptr;
    /// The user theme's date pattern; none uses the axis's own.
    std::optional<QString> dateFormat{};
    /// A series colour fitted to the theme's brightness; none keeps it.
    std::function<ArgbColor(ArgbColor)> adaptColor{};
};

/// The card at the hovered x: the x as title, one entry per series (per child of a stack)
/// with a value there, the tags of that x and the difference footer of period comparisons;
/// none when no series has a value there. Rows are looked up by binary search, so a processed
/// series' rows must be in ascending x.
[[nodiscard]] std::optional<ChartTooltipData>
buildBasicGraphTooltip(const BasicGraphPreparation &preparation,
                       const GraphConfiguration &configuration,
                       const BasicGraphTooltipContext &context,
                       std::optional<double> hoveredX);

} // namespace tavrolo::chart_core
