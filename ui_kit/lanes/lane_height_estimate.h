#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/lanes/lane_model.h"

#include <optional>
#include <vector>

namespace tavrolo::lanes {

/// The height a widget of this view is expected to take; 200 when the widget is unknown.
[[nodiscard]] double estimatedWidgetHeight(std::optional<widget_spec::WidgetView> view);

/// The expected height of a lane, used to balance lanes over columns: 24 per section, each
/// widget's height plus 8, two half-width widgets of consecutive order sharing one row.
[[nodiscard]] double
estimateLaneHeight(const DashboardLaneRenderable &lane,
                   const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);

} // namespace tavrolo::lanes
