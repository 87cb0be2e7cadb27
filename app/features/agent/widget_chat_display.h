#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

namespace tavrolo::agent {

/// The widget as a chat message draws it: without its header and, for a chart, without its
/// legend; everything else unchanged.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
prepareAgentWidgetSpecForChatDisplay(const widget_spec::TavroloWidgetSpecV2 &spec);

} // namespace tavrolo::agent
