#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>

class QWidget;

namespace tavrolo::home {

/// What a content view may ask of the content that built it.
struct WidgetContentCallbacks
{
    /// The widget full screen, opened from context.
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, QWidget *context)>
        showFullScreen{};
    /// The entity behind one data point (a table row, a session on a map) in its detail view.
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, const nlohmann::ordered_json &)>
        openSubDataPoint{};
};

} // namespace tavrolo::home
