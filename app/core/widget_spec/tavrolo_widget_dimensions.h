#pragma once

#include "core/widget_spec/widget_view.h"

namespace tavrolo::widget_spec {

/// The size of a new widget in layout units, on normal and small screens.
struct TavroloWidgetDimensions
{
    int width = 1;
    int height = 1;
    int smallScreenWidth = 1;
    int smallScreenHeight = 1;

    bool operator==(const TavroloWidgetDimensions &) const = default;
};

/// The size a new widget of a view starts with.
[[nodiscard]] TavroloWidgetDimensions defaultWidgetDimensions(WidgetView view);

} // namespace tavrolo::widget_spec
