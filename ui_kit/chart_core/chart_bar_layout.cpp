/*
 * Prepares line and bar series to share one plot, working on copies throughout. Bundles of a kind
 * are merged, reindexForBars replaces the x values with slot indices, and scaleBarWidths then fits
 * the rods to the pixels of a slot. The last two belong together: scaleBarWidths divides the plot
 * width by the number of groups, which is the slot width only because reindexForBars gives empty
 * slots a placeholder group. Secondary-axis lines are mapped onto the primary range, and hover
 * emphasis uses the clear colour to tell placeholders from real bars.
 */
#include "ui_kit/chart_core/chart_bar_layout.h"

#include "ui_kit/chart_core/chart_canvas_geometry.h"
#include "ui_kit/chart_core/internal/chart_colors.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {
namespace {

// Shared by reindexForBars, which gives it to placeholder rods, and applyBarHoverEmphasis, which
// recognises them by it.
constexpr ArgbColor clearPlaceholder{0x00000000U};
constexpr ArgbColor emphasisWhite{0xFFFFFFFFU};
constexpr double placeholderWidth = 8.0;
constexpr double barSlotShare = 0.85;
constexpr double thinnestRod = 0.5;
constexpr double emphasisBlend = 0.22;

// The group must have at least one rod, which both callers check: size() - 1 is unsigned and would
// wrap for an empty group.
double rodsWidth(const ChartBarGroup &group)
{
    double width = 0.0;
    for (const ChartBarRod &rod : group.rods)
        width += rod.width;
    return width + chartRodSpacing * static_cast<double>(group.rods.size() - 1);
}

// The x must be one of the sorted values; for another x the search would return the slot of the
// next larger one.
std::int64_t slotOf(const std::vector<double> &slotXs, double x)
{
    return std::ranges::lower_bound(slotXs, x) - slotXs.begin();
}

ChartBarRod emphasised(ChartBarRod rod)
{
    rod.color = internal::blendColors(rod.color, emphasisWhite, emphasisBlend);
    for (ChartRodStackSegment &segment : rod.stackSegments)
        segment.color = internal::blendColors(segment.color, emphasisWhite, emphasisBlend);
    rod.innerBorderColor = internal::colorWithOpacity(emphasisWhite, 0.8);
    rod.innerBorderWidth = 1.0;
    return rod;
}

} // namespace

ChartSeriesBundle mergeBundlesOfKind(std::span<const ChartSeriesBundle> bundles,
                                     ChartChartKind kind)
{
    std::optional<ChartSeriesBundle> merged;
    for (const ChartSeriesBundle &bundle : bundles) {
        if (bundle.kind != kind || bundle.isEmpty())
            continue;
        merged = merged ? merged->merge(bundle) : bundle;
    }
    return merged.value_or(ChartSeriesBundle{.kind = kind});
}

ChartSlotted reindexForBars(const ChartSeriesBundle &lines, const ChartSeriesBundle &bars)
{
    ChartSlotted result{.lines = lines, .bars = {.kind = ChartChartKind::Bar, .metas = bars.metas}};
    // Gaps are skipped here and again when the spots move, so they take no slot and keep their x.
    for (const ChartLineSeries &line : lines.lineSeries)
        for (const ChartSpot &spot : line.spots)
            if (!spot.isGap())
                result.slotValues.push_back(spot.x);
    for (const ChartBarGroup &group : bars.barGroups)
        result.slotValues.push_back(static_cast<double>(group.x));
    // Sorting comes first because unique removes only neighbouring duplicates and slotOf searches
    // by order. Line spots at 10 and 30 with bars at 20 and 30 give the slots 10, 20, 30: the
    // spots move to 0 and 2, the bars to 1 and 2, and slot 0 gets a placeholder.
    std::ranges::sort(result.slotValues);
    const auto [last, end] = std::ranges::unique(result.slotValues);
    result.slotValues.erase(last, end);

    for (ChartLineSeries &line : result.lines.lineSeries)
        for (ChartSpot &spot : line.spots)
            if (!spot.isGap())
                spot.x = static_cast<double>(slotOf(result.slotValues, spot.x));
    result.lines.barGroups.clear();

    const auto withRods = std::ranges::find_if(
        bars.barGroups, [](const ChartBarGroup &group) { return !group.rods.empty(); });
    // A placeholder is one rod as wide as the whole first group that has rods, spacing included.
    const double referenceWidth =
        withRods == bars.barGroups.end() ? placeholderWidth : rodsWidth(*withRods);
    std::vector<std::optional<ChartBarGroup>> bySlot(result.slotValues.size());
    for (const ChartBarGroup &group : bars.barGroups) {
        const auto slot = slotOf(result.slotValues, static_cast<double>(group.x));
        // When two groups have the same x, the later one takes the slot.
        bySlot[static_cast<std::size_t>(slot)] = ChartBarGroup{.x = slot, .rods = group.rods};
    }
    for (std::size_t slot = 0; slot < bySlot.size(); ++slot) {
        result.bars.barGroups.push_back(bySlot[slot].value_or(
            ChartBarGroup{.x = static_cast<std::int64_t>(slot),
                          .rods = {{.color = clearPlaceholder, .width = referenceWidth}}}));
    }
    return result;
}

ChartBarRod withBarRadius(ChartBarRod rod, double width)
{
    // A rod 8 pixels wide gets a radius of 2; from 12 pixels on the radius stays 3.
    const double radius = std::clamp(width * 0.25, 0.0, 3.0);
    const bool growsUp = rod.toY >= rod.fromY;
    rod.topRadius = growsUp ? radius : 0.0;
    rod.bottomRadius = growsUp ? 0.0 : radius;
    return rod;
}

ChartSeriesBundle scaleBarWidths(const ChartSeriesBundle &bars, double plotWidth)
{
    if (bars.barGroups.empty())
        return bars;
    const double slotWidth = plotWidth / static_cast<double>(bars.barGroups.size());
    double widest = 0.0;
    for (const ChartBarGroup &group : bars.barGroups)
        if (!group.rods.empty())
            widest = std::max(widest, rodsWidth(group));
    // Written as negations so that a NaN width also returns the bars unchanged, before anything is
    // divided by it.
    if (!(slotWidth > 0) || !(widest > 0))
        return bars;
    const double target = barSlotShare * slotWidth;
    // The factor never exceeds 1, so rods are narrowed but not widened. With 10 groups on 200
    // pixels a slot is 20 and the target 17; a widest group of one 34-pixel rod gives a factor of
    // 0.5.
    const double factor = widest > target ? target / widest : 1.0;
    ChartSeriesBundle fitted = bars;
    for (ChartBarGroup &group : fitted.barGroups) {
        for (ChartBarRod &rod : group.rods) {
            if (!(rod.width > 0))
                continue;
            // A rod thinner than half a pixel keeps its own width.
            const double width =
                std::clamp(rod.width * factor, std::min(thinnestRod, rod.width), rod.width);
            // The radius comes from the new width, so a narrowed rod also gets smaller corners.
            rod = withBarRadius(rod, width);
            rod.width = width;
        }
    }
    return fitted;
}

std::vector<ChartLineSeries> normalizeSecondaryLines(const ChartSeriesBundle &lines,
                                                     const ChartAxisConfig &axis)
{
    if (!axis.hasSecondaryAxis)
        return lines.lineSeries;
    const double low = axis.secondaryMinY.value_or(0.0);
    const double high = axis.secondaryMaxY.value_or(1.0);
    // An empty, reversed or NaN secondary range has no usable scale, so the lines stay as they
    // are.
    if (!(high - low > 0))
        return lines.lineSeries;
    std::vector<ChartLineSeries> mapped = lines.lineSeries;
    // Metas belong to lines by index, so overlays without a meta have to come after the lines that
    // have one.
    for (std::size_t i = 0; i < mapped.size() && i < lines.metas.size(); ++i) {
        if (!lines.metas[i].isSecondaryAxis)
            continue;
        // With a secondary range of 0 to 100 and a primary one of 10 to 20, a y of 50 becomes 0.5
        // * 10 + 10 = 15.
        for (ChartSpot &spot : mapped[i].spots)
            spot.y = (spot.y - low) / (high - low) * (axis.maxY - axis.minY) + axis.minY;
    }
    return mapped;
}

std::vector<ChartBarGroup> applyBarHoverEmphasis(std::vector<ChartBarGroup> groups,
                                                 std::optional<double> hoveredX)
{
    if (!hoveredX || !std::isfinite(*hoveredX))
        return groups;
    const std::int64_t x = std::llround(*hoveredX);
    for (ChartBarGroup &group : groups) {
        // Without this check the emphasis would draw a white inner border around the placeholder
        // of an empty slot.
        const bool visible = std::ranges::any_of(group.rods, [](const ChartBarRod &rod) {
            // Stacked rods are clear under their coloured segments.
            return rod.color != clearPlaceholder || !rod.stackSegments.empty();
        });
        if (group.x != x || !visible)
            continue;
        for (ChartBarRod &rod : group.rods)
            rod = emphasised(rod);
    }
    return groups;
}

} // namespace tavrolo::chart_core
