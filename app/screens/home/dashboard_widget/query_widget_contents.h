#pragma once

#include "screens/home/dashboard_widget/widget_content_registry.h"

#include <utility>
#include <vector>

namespace tavrolo::home {

/// The content views of the query-driven widgets: chart, single value, progress bar, both
/// calendars, table and clock graph. Each finds or makes its controller under the tile's
/// controller tag, else the widget's id.
[[nodiscard]] std::vector<std::pair<widget_spec::WidgetView, WidgetContentFactory>>
queryWidgetContents();

} // namespace tavrolo::home
