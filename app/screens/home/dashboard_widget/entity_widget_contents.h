#pragma once

#include "screens/home/dashboard_widget/widget_content_registry.h"

#include <utility>
#include <vector>

namespace tavrolo::home {

/// The recent-night card of the dashboards; registered by the sleep pages. Without one a
/// recent-sleep widget shows nothing.
class RecentSleepCardSource
{
public:
    virtual ~RecentSleepCardSource() = default;
    /// A new card that loads last night afresh.
    [[nodiscard]] virtual QWidget *buildRecentSleepCard() = 0;
};

/// The content views of the widgets that show stored entities or fixed text: the session map,
/// the recent training or night, the session samples, the note and the Markdown text.
[[nodiscard]] std::vector<std::pair<widget_spec::WidgetView, WidgetContentFactory>>
entityWidgetContents();

} // namespace tavrolo::home
