/*
 * Estimates the scroll offset that brings the middle of a widget to the middle of the viewport.
 * Grid dashboards use a fixed row height, while lanes add up the estimated heights of the cards
 * above the widget in its section. Both results are cut at 0, so a widget near the top leaves the
 * view unscrolled.
 */
#include "features/home/widget_position_calculator.h"

#include <algorithm>

namespace tavrolo::home {

namespace {
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

constexpr double cardGap = 8.0;
constexpr double laneTopInset = 16.0 + 60.0;

struct LaneHeight
{
    WidgetView view;
    double height;
};

// Views missing from this table take otherViewHeight; a circular progress bar is recognised before
// the lookup.
constexpr LaneHeight laneHeights[] = {
    {WidgetView::Note, 200},
    {WidgetView::Markdown, 200},
    {WidgetView::Chart, 400},
    {WidgetView::ProgressCalendar, 400},
    {WidgetView::SessionMap, 400},
    {WidgetView::TrainingSessionSamples, 400},
    {WidgetView::Table, 350},
    {WidgetView::BasicCalendar, 500},
    {WidgetView::ClockGraph, 300},
};

constexpr double circularProgressHeight = 250;
constexpr double otherViewHeight = 200;

bool isCircularProgressBar(const TavroloWidgetSpecV2 &widget)
{
    const auto *progress = widget.presentation().as<widget_spec::ProgressBarPresentation>();
    // The presentation pointer is null for a widget of another kind, so it is tested first.
    return progress && progress->circular;
}
} // namespace

double WidgetPositionCalculator::calculateGridScrollOffset(const TavroloWidgetSpecV2 &widget,
                                                           bool isMobileSize,
                                                           double viewportHeight) const
{
    const double rowHeight = isMobileSize ? 180.0 : 110.0;
    const auto &layout = widget.layout();
    const double row = isMobileSize ? layout.smallScreenY.value_or(layout.y) : layout.y;
    const double height =
        isMobileSize ? layout.smallScreenHeight.value_or(layout.height) : layout.height;
    // On a wide screen a widget at row 4 with height 2 runs from 448 to 684; its middle is 566,
    // and a viewport of 600 gives an offset of 266.
    const double top = row * rowHeight + cardGap;
    const double bottom = (row + height) * rowHeight + cardGap + height * cardGap;
    return std::max(0.0, (top + bottom) / 2 - viewportHeight / 2);
}

double WidgetPositionCalculator::calculateLaneScrollOffset(
    const TavroloWidgetSpecV2 &widget,
    const std::vector<TavroloWidgetSpecV2> &allWidgets,
    bool isMobileSize,
    double viewportHeight) const
{
    const double laneStep = isMobileSize ? 300.0 : 400.0;
    const auto &layout = widget.layout();
    // Each section below the first adds half a lane step to the start, whatever the sections above
    // it contain.
    double offset = double(layout.x) * laneStep + double(layout.y) * laneStep * 0.5 + laneTopInset;

    std::vector<const TavroloWidgetSpecV2 *> section;
    for (const auto &other : allWidgets) {
        if (other.layout().x == layout.x && other.layout().y == layout.y)
            section.push_back(&other);
    }
    // Sorted by z so that the loop can stop at the widget's own z, having passed all cards above
    // it.
    std::stable_sort(section.begin(), section.end(), [](const auto *a, const auto *b) {
        return a->layout().z < b->layout().z;
    });
    // Cards above count in full with their gap, the card at the widget's z by half, to reach its
    // middle. For a chart at z 1 in lane 1, section 0, below a note, on a wide screen: 476 + 208 +
    // 200 = 884, and a viewport of 600 gives 584.
    for (const auto *other : section) {
        if (other->layout().z < layout.z) {
            offset += getWidgetHeightForLane(*other) + cardGap;
        } else if (other->layout().z == layout.z) {
            offset += getWidgetHeightForLane(*other) / 2;
            break;
        }
    }
    return std::max(0.0, offset - viewportHeight / 2);
}

double WidgetPositionCalculator::getWidgetHeightForLane(const TavroloWidgetSpecV2 &widget) const
{
    if (isCircularProgressBar(widget))
        return circularProgressHeight;
    const WidgetView view = widget.view();
    const auto *entry = std::find_if(std::begin(laneHeights),
                                     std::end(laneHeights),
                                     [view](const LaneHeight &row) { return row.view == view; });
    return entry == std::end(laneHeights) ? otherViewHeight : entry->height;
}

} // namespace tavrolo::home
