#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/map/session_map_card.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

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

/// The colouring modes in the order the editor lists them.
inline constexpr std::array<widget_spec::MapColoringMode, 4> editorColoringModes{
    widget_spec::MapColoringMode::SportType,
    widget_spec::MapColoringMode::Tag,
    widget_spec::MapColoringMode::UniquePerSession,
    widget_spec::MapColoringMode::Cluster};

/// "Sport type", "Tag", "Unique color per session", "Route cluster / similarity".
[[nodiscard]] QString coloringModeRowText(widget_spec::MapColoringMode mode);

/// The session-map card's editor without its widgets: each change is written into the card's
/// definition at once and handed to the owner.
class MultiSessionMapEditController final
{
public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    MultiSessionMapEditController(widget_spec::TavroloWidgetSpecV2 spec, SpecChanged onChanged);

    [[nodiscard]] const MultiSessionMapEditState &state() const { return m_state; }

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

    /// The definition handed in by the dialog; the values follow `state` when given.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec,
                 std::optional<MultiSessionMapEditState> state = std::nullopt);

    /// A definition changed elsewhere (the header's title), kept for the next write.
    void keepSpec(widget_spec::TavroloWidgetSpecV2 spec) { m_spec = std::move(spec); }

    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setTimeRange(widget_spec::TavroloTimeRange range);
    /// False, writing nothing, when the mode is already the current one.
    bool pickColoringMode(widget_spec::MapColoringMode mode);

private:
    void emitChanged(widget_spec::TavroloWidgetSpecV2 next);

    widget_spec::TavroloWidgetSpecV2 m_spec;
    SpecChanged m_onChanged;
    MultiSessionMapEditState m_state;
};

} // namespace tavrolo::training_map
