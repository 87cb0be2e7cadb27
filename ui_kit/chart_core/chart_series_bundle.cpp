/*
 * Joins two bundles into a new one of the left bundle's kind, so that several series can share a
 * chart. Metas are concatenated for both kinds; bars are then matched by x, while lines are
 * appended and fills renumbered.
 */
#include "ui_kit/chart_core/chart_series_bundle.h"

#include <map>

namespace tavrolo::chart_core {
namespace {

// Groups at the same x share one group, this bundle's rods first; in ascending x.
std::vector<ChartBarGroup> mergeBarGroups(const std::vector<ChartBarGroup> &first,
                                          const std::vector<ChartBarGroup> &second)
{
    // With one side empty the other is returned in its own order, without the sorting by x that
    // the map brings.
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    std::map<std::int64_t, ChartBarGroup> byX;
    for (const ChartBarGroup &group : first)
        byX[group.x] = group;
    for (const ChartBarGroup &group : second) {
        // try_emplace leaves an existing group alone, so only then are the second bundle's rods
        // added behind it.
        auto [slot, inserted] = byX.try_emplace(group.x, group);
        if (!inserted)
            slot->second.rods.insert(slot->second.rods.end(), group.rods.begin(), group.rods.end());
    }
    std::vector<ChartBarGroup> merged;
    merged.reserve(byX.size());
    for (auto &[x, group] : byX)
        merged.push_back(std::move(group));
    return merged;
}

} // namespace

ChartSeriesBundle ChartSeriesBundle::merge(const ChartSeriesBundle &other) const
{
    ChartSeriesBundle merged{.kind = kind, .metas = metas};
    merged.metas.insert(merged.metas.end(), other.metas.begin(), other.metas.end());
    if (kind == ChartChartKind::Bar) {
        merged.barGroups = mergeBarGroups(barGroups, other.barGroups);
        return merged;
    }
    merged.lineSeries = lineSeries;
    merged.lineSeries.insert(
        merged.lineSeries.end(), other.lineSeries.begin(), other.lineSeries.end());
    merged.fills = fills;
    // Fills name lines by index: behind two own lines, a fill from 0 to 1 becomes 2 to 3.
    const auto offset = static_cast<int>(lineSeries.size());
    for (ChartFillBetween fill : other.fills) {
        fill.fromSeries += offset;
        fill.toSeries += offset;
        merged.fills.push_back(std::move(fill));
    }
    return merged;
}

} // namespace tavrolo::chart_core
