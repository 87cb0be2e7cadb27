#pragma once

#include "features/training/map/session_map_card.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_filter.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_time_range.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

#include <optional>
#include <vector>

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::training_map {

/// What the session-map card's editor edits.
struct MultiSessionMapEditState
{
    std::vector<widget_spec::TavroloFilter> filters;
    widget_spec::TavroloTimeRange timeRange;
    TrainingSessionMapConfiguration mapOptions;

    bool operator==(const MultiSessionMapEditState &) const = default;
};

/// The editor's start: the card's effective filters and range, and its map options (the
/// defaults when its presentation is not a session map).
[[nodiscard]] MultiSessionMapEditState
editStateFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The editor's values after its card was replaced: none when the card kept its id and stayed
/// equal, else the filters, range and options of the card's registered controller.
[[nodiscard]] std::optional<MultiSessionMapEditState>
editStateAfterSpecChange(const widget_spec::TavroloWidgetSpecV2 &before,
                         const widget_spec::TavroloWidgetSpecV2 &after,
                         runtime::ServiceRegistry &registry);

} // namespace tavrolo::training_map
