#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <optional>
#include <vector>

namespace tavrolo::home {

/// A cell of a grid dashboard.
struct GridPosition
{
    int column = 0;
    int row = 0;

    bool operator==(const GridPosition &) const = default;
};

/// The rows a free place is looked for in before a widget goes below everything.
inline constexpr int placementScanRows = 100;

/// Columns of a grid dashboard: 12 without a window width, 2 on a mobile-size window, else
/// the width divided by 110, at least 8.
[[nodiscard]] int gridColumnCount(std::optional<double> logicalWidth);

/// The first place, topmost row then leftmost column within the first 100 rows, where a
/// widget of widget's width and height overlaps none of existing; below everything when there
/// is none. widget's own position is ignored.
[[nodiscard]] GridPosition
findOptimalPositionForWidget(const widget_spec::TavroloWidgetSpecV2 &widget,
                             const std::vector<widget_spec::TavroloWidgetSpecV2> &existing,
                             int columnCount);

/// Column 0 of the first row below every widget.
[[nodiscard]] GridPosition
findBestPositionForWidget(const std::vector<widget_spec::TavroloWidgetSpecV2> &existing);

/// Whether widget fits at the place inside columnCount columns without overlapping existing.
[[nodiscard]] bool canPlaceWidget(const widget_spec::TavroloWidgetSpecV2 &widget,
                                  GridPosition place,
                                  const std::vector<widget_spec::TavroloWidgetSpecV2> &existing,
                                  int columnCount);

} // namespace tavrolo::home
