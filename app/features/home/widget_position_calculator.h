#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <vector>

namespace tavrolo::home {

/// Where the dashboard's scroll view goes so that a widget is centred on screen, estimated
/// from layout coordinates with fixed row heights and per-view lane heights (the laid-out
/// widgets are not measured). Offsets are never negative.
class WidgetPositionCalculator
{
public:
    [[nodiscard]] double calculateGridScrollOffset(const widget_spec::TavroloWidgetSpecV2 &widget,
                                                   bool isMobileSize,
                                                   double viewportHeight) const;

    [[nodiscard]] double
    calculateLaneScrollOffset(const widget_spec::TavroloWidgetSpecV2 &widget,
                              const std::vector<widget_spec::TavroloWidgetSpecV2> &allWidgets,
                              bool isMobileSize,
                              double viewportHeight) const;

    /// The estimated height of the widget in a lane, in logical pixels.
    [[nodiscard]] double
    getWidgetHeightForLane(const widget_spec::TavroloWidgetSpecV2 &widget) const;
};

} // namespace tavrolo::home
