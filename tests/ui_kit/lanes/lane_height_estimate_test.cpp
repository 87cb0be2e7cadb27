/*
 * Checks the estimated height of a lane against hand-computed sums. Each case builds section slots
 * with placed, and laneOf puts them in a lane of one section and estimates it against a fixed set
 * of four widgets. The slot's widget id ties it to a view, and so to a height.
 */
#include "ui_kit/lanes/lane_height_estimate.h"

#include <gtest/gtest.h>

namespace tavrolo::lanes {
namespace {

using widget_spec::TavroloWidgetSpecV2;

TavroloWidgetSpecV2 widgetOf(const char *id, const char *view)
{
    return *TavroloWidgetSpecV2::fromMap(
        widget_spec::Json{{"version", 2}, {"id", id}, {"presentation", {{"view", view}}}});
}

DashboardSectionWidget placed(const char *widgetId, LaneWidgetSize size, int order)
{
    return {QStringLiteral("s-") + QString::fromLatin1(widgetId),
            QString::fromLatin1(widgetId),
            size,
            order};
}

double laneOf(std::vector<DashboardSectionWidget> sectionWidgets)
{
    // The id "missing" must stay out of this list, because one case depends on a slot that finds
    // no widget.
    static const std::vector<TavroloWidgetSpecV2> widgets = {widgetOf("chart", "chart"),
                                                             widgetOf("table", "table"),
                                                             widgetOf("card", "statCard"),
                                                             widgetOf("calendar", "basicCalendar")};
    DashboardLaneRenderable lane{0, {DashboardSection{0, 0, QStringLiteral("S"), {}}}};
    lane.sections[0].widgets = std::move(sectionWidgets);
    return estimateLaneHeight(lane, widgets);
}

TEST(LaneHeightEstimateTest, SectionsAndWidgetsAddUp)
{
    constexpr auto full = LaneWidgetSize::Full;
    constexpr auto half = LaneWidgetSize::Half;
    // A section costs 24 and a row costs its tallest card plus 8, so a chart above a table gives
    // 24 + (400 + 8) + (350 + 8) = 790. Halves at orders 1 and 3 get a row each because their
    // orders aren't consecutive. A slot without a widget counts 200 + 8, the same as a stat card.
    const std::vector<std::pair<std::vector<DashboardSectionWidget>, double>> cases = {
        {{}, 24},
        {{placed("chart", full, 0), placed("table", full, 1)}, 790},
        // Consecutive halves share a row at the taller height.
        {{placed("card", half, 2), placed("chart", half, 1)}, 24 + 408},
        {{placed("card", half, 1), placed("chart", half, 3)}, 24 + 208 + 408},
        {{placed("card", half, 1), placed("chart", full, 2)}, 24 + 208 + 408},
        {{placed("missing", full, 0)}, 24 + 208},
        {{placed("calendar", full, 0)}, 24 + 508},
    };
    for (const auto &[widgets, expected] : cases) {
        EXPECT_DOUBLE_EQ(laneOf(widgets), expected) << widgets.size();
    }

    const DashboardLaneRenderable twoSections{
        1, {DashboardSection{1, 0, {}, {}}, DashboardSection{1, 1, {}, {}}}};
    EXPECT_DOUBLE_EQ(estimateLaneHeight(twoSections, {}), 48);
}

} // namespace
} // namespace tavrolo::lanes
