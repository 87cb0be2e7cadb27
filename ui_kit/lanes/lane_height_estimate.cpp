/*
 * Guesses how tall a lane will be from its widgets' view types alone, before anything is laid out.
 * Each section adds a fixed height, and its widgets are grouped into rows whose heights come from
 * a table.
 */
#include "ui_kit/lanes/lane_height_estimate.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <utility>

namespace tavrolo::lanes {

namespace {

using widget_spec::WidgetView;

constexpr double sectionHeight = 24;
constexpr double widgetGap = 8;
constexpr double missingWidgetHeight = 200;

// Searched from the top by estimatedWidgetHeight; a view with no entry here gets the same 200 as a
// missing widget.
constexpr std::array<std::pair<WidgetView, double>, 16> viewHeights = {{
    {WidgetView::Chart, 400},
    {WidgetView::ProgressCalendar, 400},
    {WidgetView::SessionMap, 400},
    {WidgetView::TrainingSessionSamples, 400},
    {WidgetView::PerformanceManagement, 400},
    {WidgetView::StatCard, 200},
    {WidgetView::ProgressBar, 200},
    {WidgetView::RecentTraining, 200},
    {WidgetView::RecentSleep, 200},
    {WidgetView::Note, 200},
    {WidgetView::Markdown, 200},
    {WidgetView::Table, 350},
    {WidgetView::BasicCalendar, 500},
    {WidgetView::ClockGraph, 300},
    {WidgetView::TrainingSessionTemplate, 300},
    {WidgetView::Readiness, 300},
}};

} // namespace

double estimatedWidgetHeight(std::optional<WidgetView> view)
{
    if (!view) {
        return missingWidgetHeight;
    }
    for (const auto &[candidate, height] : viewHeights) {
        if (candidate == *view) {
            return height;
        }
    }
    return missingWidgetHeight;
}

double estimateLaneHeight(const DashboardLaneRenderable &lane,
                          const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets)
{
    // Built once per call so that each slot is a hash lookup instead of a search through the list.
    // If an id occurs twice, the later definition counts.
    QHash<QString, WidgetView> viewById;
    for (const auto &widget : widgets) {
        viewById.insert(widget.id(), widget.view());
    }
    const auto heightOf = [&viewById](const DashboardSectionWidget &widget) {
        const auto found = viewById.constFind(widget.widgetId);
        return estimatedWidgetHeight(found == viewById.cend() ? std::nullopt
                                                              : std::optional(*found));
    };
    double total = 0;
    for (const DashboardSection &section : lane.sections) {
        total += sectionHeight;
        // The lane is read-only, so a copy is sorted. The stable sort keeps widgets of equal order
        // in their stored sequence.
        std::vector<DashboardSectionWidget> sorted = section.widgets;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
            return a.order < b.order;
        });
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const DashboardSectionWidget &current = sorted[i];
            // Two halves share a row only when their orders are consecutive. A half chart at order
            // 0 and a half stat card at 1 add max(400, 200) + 8 = 408; at orders 0 and 2 they take
            // two rows, 408 + 208 = 616.
            const bool pairsWithNext = i + 1 < sorted.size() && current.size == LaneWidgetSize::Half
                                       && sorted[i + 1].size == LaneWidgetSize::Half
                                       && sorted[i + 1].order == current.order + 1;
            if (pairsWithNext) {
                total += std::max(heightOf(current), heightOf(sorted[i + 1])) + widgetGap;
                // Skips the partner, which is already counted in this row.
                ++i;
            } else {
                total += heightOf(current) + widgetGap;
            }
        }
    }
    return total;
}

} // namespace tavrolo::lanes
