#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/lanes/lane_model.h"

#include <optional>
#include <vector>

namespace tavrolo::lanes {

/// Widths of a lane view, in logical pixels.
struct LaneMetrics
{
    static constexpr double stackedUpTo = 600; ///< this wide or narrower: one column
    static constexpr double minLaneWidth = 480;
    static constexpr double maxLaneWidth = 1040;
    static constexpr double lanePadding = 8;    ///< on each side of a lane
    static constexpr double columnStride = 496; ///< a lane at its narrowest with its padding
    static constexpr double rowGap = 8;         ///< between the halves of a row, below a row
    static constexpr double minHalfWidth = 220; ///< narrower half slotList of some views widen
    static constexpr double minGrowingHeight = 100;
};

[[nodiscard]] constexpr bool isStackedWidth(double width)
{
    return width <= LaneMetrics::stackedUpTo;
}

/// How many lanes fit side by side: floor(width / 496), at least 1.
[[nodiscard]] int maxLanesThatFit(double width);

struct LaneColumns
{
    int count = 1;
    double laneWidth = LaneMetrics::minLaneWidth;

    bool operator==(const LaneColumns &) const = default;
};

/// The side-by-side form: as many columns as fit, at most one per lane, each lane
/// (width − 16·n) / n wide within 480 to 1040.
[[nodiscard]] LaneColumns laneColumns(double width, int laneCount);

/// Every lane of the stacked form is the view's width less its padding.
[[nodiscard]] constexpr double stackedLaneWidth(double width)
{
    return width - 2 * LaneMetrics::lanePadding;
}

/// The positions in `lanes` of each column's lanes, top to bottom: the first lanes start the
/// columns, every later one joins the column with the smallest estimated height (the lower
/// column on a tie).
[[nodiscard]] std::vector<std::vector<int>>
balanceColumns(const std::vector<DashboardLaneRenderable> &lanes,
               const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
               int columnCount);

/// What a view of this width shows: stacked or side by side, the lane width and the lanes of
/// each column (one column holding every lane when stacked).
struct LaneViewPlan
{
    bool stacked = false;
    double laneWidth = 0;
    std::vector<std::vector<int>> columns;

    bool operator==(const LaneViewPlan &) const = default;
};

[[nodiscard]] LaneViewPlan
planLaneView(const std::vector<DashboardLaneRenderable> &lanes,
             const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
             double width);

/// The width a half slot gets in a lane of this width.
[[nodiscard]] constexpr double halfSlotWidth(double laneWidth)
{
    return (laneWidth - 2 * LaneMetrics::lanePadding - LaneMetrics::rowGap) / 2;
}

/// The width a card asks for: the lane less its padding, or half of that less the gap.
[[nodiscard]] double cardWidthAsked(LaneWidgetSize size, double laneWidth);

/// Outside edit mode a half slot of a wide kind of view (charts, tables, maps, calendars) shows
/// full when its half would be narrower than 220; the stored width stays.
[[nodiscard]] DashboardSectionWidget fitToSlot(const DashboardSectionWidget &slot,
                                               std::optional<widget_spec::WidgetView> view,
                                               double laneWidth,
                                               bool isEditing);

/// One row of a section: a full slot alone, two paired half slotList, or a half slot on the left.
struct SlotRow
{
    DashboardSectionWidget first;
    std::optional<DashboardSectionWidget> second{};

    bool operator==(const SlotRow &) const = default;
};

/// Slots ascending by order into rows: a half slot pairs with the next one only when that one is
/// half too and its order is exactly one more.
[[nodiscard]] std::vector<SlotRow> sectionRows(const std::vector<DashboardSectionWidget> &slotList);

/// The fixed height of a card of this view; none for notes and Markdown, which grow with their
/// content from 100.
[[nodiscard]] std::optional<double> fixedCardHeight(std::optional<widget_spec::WidgetView> view);

} // namespace tavrolo::lanes
