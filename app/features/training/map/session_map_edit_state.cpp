/*
 * Produces the values that the map card's editor works on, from two sources: the card's spec when
 * editing starts, and its controller after the card was replaced.
 */
#include "features/training/map/session_map_edit_state.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "common_components/widget_controllers/widget_query_scope.h"
#include "features/training/map/multi_session_map_controller.h"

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
    // No value tells the caller that the card is unchanged; one difference is enough to go on to
    // the controller.
    if (before.id() == after.id() && before == after)
        return std::nullopt;
    // The new card's id selects the controller, since the id itself may have changed with the
    // replacement.
    const auto controller =
        widget_controllers::getWidgetController<MultiSessionMapWithQueryController>(after.id(),
                                                                                    registry);
    return MultiSessionMapEditState{
        controller->filters(),
        widget_spec::TavroloTimeRange::fromDateTimeRange(controller->dateRange()),
        controller->mapConfiguration()};
}

} // namespace tavrolo::training_map
