/*
 * Builds the values a session-map card's editor works on and writes edits back into the card's
 * definition. editStateFromSpec derives the starting values, and editStateAfterSpecChange yields
 * fresh ones for a replaced card in the optional form that setSpec takes. Each setter of the
 * controller first updates m_state, then passes a rewritten definition to emitChanged, which
 * stores it in m_spec before telling the owner. A later edit therefore builds on the earlier ones.
 */
#include "screens/training/map/session_map_edit_state.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "common_components/widget_controllers/widget_query_scope.h"
#include "screens/training/map/multi_session_map_controller.h"

namespace tavrolo::training_map {

MultiSessionMapEditState editStateFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    auto scope = widget_controllers::resolveWidgetQueryScope(spec);
    return {std::move(scope.filters), scope.timeRange, mapConfigurationFromSpec(spec)};
}

std::optional<MultiSessionMapEditState>
editStateAfterSpecChange(const widget_spec::TavroloWidgetSpecV2 &before,
                         const widget_spec::TavroloWidgetSpecV2 &after,
                         runtime::ServiceRegistry &registry)
{
    if (before.id() == after.id() && before == after)
        return std::nullopt;
    // The lookup goes by the new id, so a card that changed its id gets the values of its own
    // controller, not those of the card it replaced.
    const auto controller =
        widget_controllers::getWidgetController<MultiSessionMapWithQueryController>(after.id(),
                                                                                    registry);
    return MultiSessionMapEditState{
        controller->filters(),
        widget_spec::TavroloTimeRange::fromDateTimeRange(controller->dateRange()),
        controller->mapConfiguration()};
}

QString coloringModeRowText(widget_spec::MapColoringMode mode)
{
    using widget_spec::MapColoringMode;
    switch (mode) {
    case MapColoringMode::SportType:
        return QStringLiteral("Sport type");
    case MapColoringMode::Tag:
        return QStringLiteral("Tag");
    case MapColoringMode::UniquePerSession:
        return QStringLiteral("Unique color per session");
    case MapColoringMode::Cluster:
        return QStringLiteral("Route cluster / similarity");
    }
    return {};
}

// m_state is declared after m_spec and so initialised after it. It must read m_spec, because the
// parameter has already been moved from.
MultiSessionMapEditController::MultiSessionMapEditController(widget_spec::TavroloWidgetSpecV2 spec,
                                                             SpecChanged onChanged)
    : m_spec(std::move(spec))
    , m_onChanged(std::move(onChanged))
    , m_state(editStateFromSpec(m_spec))
{}

// Does not call the owner back. Without a state the current values stay, even when the new
// definition differs.
void MultiSessionMapEditController::setSpec(widget_spec::TavroloWidgetSpecV2 spec,
                                            std::optional<MultiSessionMapEditState> state)
{
    m_spec = std::move(spec);
    if (state)
        m_state = std::move(*state);
}

void MultiSessionMapEditController::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    m_state.filters = std::move(filters);
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = m_state.filters}));
}

void MultiSessionMapEditController::setTimeRange(widget_spec::TavroloTimeRange range)
{
    m_state.timeRange = std::move(range);
    emitChanged(
        widget_controllers::applyWidgetQueryScope(m_spec, {.timeRange = m_state.timeRange}));
}

bool MultiSessionMapEditController::pickColoringMode(widget_spec::MapColoringMode mode)
{
    if (m_state.mapOptions.coloringMode == mode)
        return false;
    m_state.mapOptions.coloringMode = mode;
    // The whole of mapOptions is written, so the other map options held in m_state go along with
    // the mode.
    emitChanged(m_spec.copyWith({.presentation = m_state.mapOptions}));
    return true;
}

void MultiSessionMapEditController::emitChanged(widget_spec::TavroloWidgetSpecV2 next)
{
    // Stored first, so spec() already returns the new definition while the callback runs.
    m_spec = std::move(next);
    if (m_onChanged)
        m_onChanged(m_spec);
}

} // namespace tavrolo::training_map
