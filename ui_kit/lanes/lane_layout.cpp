/*
 * Holds the arithmetic of the lane layout, free of widgets and state. planLaneView chooses between
 * one stacked column and several balanced ones and gives the lane width. The other functions
 * decide how the slots of a section form rows and how wide and tall a card is.
 */
#include "ui_kit/lanes/lane_layout.h"

#include "ui_kit/lanes/lane_height_estimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::lanes {

using widget_spec::WidgetView;

namespace {

constexpr std::array widenedViews = {WidgetView::Chart,
                                     WidgetView::TrainingSessionSamples,
                                     WidgetView::Table,
                                     WidgetView::SessionMap,
                                     WidgetView::BasicCalendar,
                                     WidgetView::ProgressCalendar,
                                     WidgetView::PerformanceManagement};

} // namespace

// At least 1, even for a zero or negative width. The cap is applied before the cast, as converting
// a double too large for int is undefined.
int maxLanesThatFit(double width)
{
    const double fit = std::floor(width / LaneMetrics::columnStride);
    return fit < 1 ? 1 : static_cast<int>(std::min(fit, 1'000'000.0));
}

LaneColumns laneColumns(double width, int laneCount)
{
    // Never more columns than lanes, but one even with no lanes, which also keeps the division
    // below from dividing by zero.
    const int count = std::max(1, std::min(maxLanesThatFit(width), laneCount));
    const double laneWidth = (width - 2 * LaneMetrics::lanePadding * count) / count;
    return {count, std::clamp(laneWidth, LaneMetrics::minLaneWidth, LaneMetrics::maxLaneWidth)};
}

std::vector<std::vector<int>>
balanceColumns(const std::vector<DashboardLaneRenderable> &lanes,
               const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
               int columnCount)
{
    const auto count = static_cast<std::size_t>(std::max(1, columnCount));
    std::vector<std::vector<int>> columns(count);
    std::vector<double> heights(count, 0.0);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        std::size_t column = i;
        // The first lanes take one column each, from left to right; each later one joins the
        // shortest column. With two columns and padded heights 400, 200 and 300, the third lane
        // goes to the second column (now 500) and a fourth to the first.
        if (i >= count) {
            column = 0;
            for (std::size_t candidate = 1; candidate < count; ++candidate) {
                // The strict comparison leaves ties with the leftmost column.
                if (heights[candidate] < heights[column])
                    column = candidate;
            }
        }
        columns[column].push_back(static_cast<int>(i));
        heights[column] += estimateLaneHeight(lanes[i], widgets) + 2 * LaneMetrics::lanePadding;
    }
    return columns;
}

LaneViewPlan planLaneView(const std::vector<DashboardLaneRenderable> &lanes,
                          const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
                          double width)
{
    // Stacked lanes form a single column in their given order, so no heights are estimated.
    if (isStackedWidth(width)) {
        std::vector<int> all(lanes.size());
        for (std::size_t i = 0; i < lanes.size(); ++i)
            all[i] = static_cast<int>(i);
        return {true, stackedLaneWidth(width), {std::move(all)}};
    }
    const LaneColumns columns = laneColumns(width, static_cast<int>(lanes.size()));
    return {false, columns.laneWidth, balanceColumns(lanes, widgets, columns.count)};
}

double cardWidthAsked(LaneWidgetSize size, double laneWidth)
{
    return size == LaneWidgetSize::Full ? laneWidth - 2 * LaneMetrics::lanePadding
                                        : halfSlotWidth(laneWidth);
}

DashboardSectionWidget fitToSlot(const DashboardSectionWidget &slot,
                                 std::optional<WidgetView> view,
                                 double laneWidth,
                                 bool isEditing)
{
    // Widens a half card only when its view is in the list above and half a lane is too narrow for
    // it. Edit mode keeps the stored size, so the user sees what is being edited.
    if (isEditing || slot.size != LaneWidgetSize::Half || !view
        || halfSlotWidth(laneWidth) >= LaneMetrics::minHalfWidth
        || std::find(widenedViews.begin(), widenedViews.end(), *view) == widenedViews.end())
        return slot;
    return slot.copyWith(LaneWidgetSize::Full);
}

// Unlike the height estimate, this does not sort, so the slots must already be in order. Halves of
// order 0, 1 and 2 give two rows: the first two together, the third alone.
std::vector<SlotRow> sectionRows(const std::vector<DashboardSectionWidget> &slotList)
{
    std::vector<SlotRow> rows;
    for (std::size_t i = 0; i < slotList.size(); ++i) {
        const DashboardSectionWidget &slot = slotList[i];
        const bool pairs = slot.size == LaneWidgetSize::Half && i + 1 < slotList.size()
                           && slotList[i + 1].size == LaneWidgetSize::Half
                           && static_cast<long long>(slotList[i + 1].order)
                                  == static_cast<long long>(slot.order) + 1;
        if (pairs) {
            rows.push_back({slot, slotList[i + 1]});
            ++i;
        } else {
            rows.push_back({slot});
        }
    }
    return rows;
}

std::optional<double> fixedCardHeight(std::optional<WidgetView> view)
{
    // These two grow with their text, so they have no fixed height. An unknown view matches
    // neither and gets 200.
    if (view == WidgetView::Note || view == WidgetView::Markdown)
        return std::nullopt;
    return estimatedWidgetHeight(view);
}

} // namespace tavrolo::lanes
