/*
 * Keeps what the clock graph editor shows and turns edits into a new spec for emitChanged. Picks
 * copy the current presentation, change one field and go out through emitPresentation, while
 * filters and time range go through the query scope and are also kept here for display. A spec
 * from outside enters through setSpec, which reads filters and dates back from the controller.
 * Integration names come from a separate coroutine and must be handed in before integrationChoices
 * can offer them.
 */
#include "screens/common_components/query_widgets/clock_graph/clock_graph_editor_state.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "common_components/widget_controllers/widget_query_scope.h"
#include "features/integrations/integration_services.h"
#include "logging/log_manager.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"

#include <algorithm>

namespace tavrolo::query_widgets {

using widget_spec::ClockGraphPresentation;

QCoro::Task<std::vector<QString>> getActiveIntegrationNames(runtime::ServiceRegistry &registry)
{
    // The registry is used only before the first wait, so the coroutine does not need that
    // reference once it is suspended.
    std::vector<QString> names;
    const auto connections = registry.tryFind<integrations::IntegrationConnections>();
    if (connections) {
        for (const auto &integration : co_await connections->getActiveIntegrations())
            names.push_back(integration.name);
    }
    // QString's plain comparison goes by character code, so "Zeta" sorts before "alpha". The raw
    // names are sorted, not the display names that integrationLabel shows.
    std::sort(names.begin(), names.end());
    co_return names;
}

ClockGraphEditorState::ClockGraphEditorState(const QString &widgetId,
                                             widget_spec::TavroloWidgetSpecV2 spec,
                                             SpecChanged onChanged,
                                             runtime::ServiceRegistry &registry)
    : WidgetEditorState(std::move(spec), std::move(onChanged))
{
    // The spec parameter has already been moved into the base, so the copy is taken from m_spec.
    // The factory below captures it by reference and therefore must not run after this constructor
    // returns.
    const widget_spec::TavroloWidgetSpecV2 initial = m_spec;
    m_controller = widget_controllers::getOrCreateWidgetController<ClockGraphWithQueryController>(
        widgetId,
        [&initial, &registry] {
            return std::make_shared<ClockGraphWithQueryController>(initial, registry);
        },
        registry);
    const widget_controllers::WidgetQueryScope scope =
        widget_controllers::resolveWidgetQueryScope(m_spec);
    m_filters = scope.filters;
    m_timeRange = scope.timeRange;
}

ClockGraphEditorState::~ClockGraphEditorState() = default;

ClockGraphPresentation ClockGraphEditorState::presentation() const
{
    if (const auto *clock = m_spec.presentation().as<ClockGraphPresentation>())
        return *clock;
    return {};
}

widget_spec::ClockGraphViewMode ClockGraphEditorState::shownViewMode() const
{
    // The fallback is for display only: it is not written to the spec, whose view mode stays unset
    // until pickViewMode stores one.
    return presentation().viewMode.value_or(widget_spec::ClockGraphViewMode::SleepStartAndEnd);
}

std::vector<std::optional<QString>> ClockGraphEditorState::integrationChoices() const
{
    std::vector<std::optional<QString>> choices{std::nullopt};
    choices.insert(choices.end(), m_integrationNames.begin(), m_integrationNames.end());
    return choices;
}

QString ClockGraphEditorState::integrationLabel(const std::optional<QString> &integration)
{
    return integration ? integrations::getIntegrationDisplayName(*integration)
                       : QStringLiteral("All");
}

bool ClockGraphEditorState::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // An equal spec leaves the local filters and time range untouched.
    if (spec.id() == m_spec.id() && spec == m_spec)
        return false;
    m_spec = std::move(spec);
    m_filters = m_controller->filters();
    m_timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange(m_controller->dateRange());
    return true;
}

void ClockGraphEditorState::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    logging::getLogger().debug(QStringLiteral("ClockGraphEditor._saveFilters() called"));
    // The copy for display is kept first, because the list is moved away in the next statement.
    m_filters = filters;
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = std::move(filters)}));
}

void ClockGraphEditorState::setTimeRange(widget_spec::TavroloTimeRange range)
{
    m_timeRange = range;
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.timeRange = std::move(range)}));
}

// None is a real choice here and clears the integration, unlike in the two mode pickers.
void ClockGraphEditorState::pickIntegration(std::optional<QString> integration)
{
    ClockGraphPresentation clock = presentation();
    clock.selectedIntegration = std::move(integration);
    emitPresentation(clock);
}

void ClockGraphEditorState::pickViewMode(std::optional<widget_spec::ClockGraphViewMode> mode)
{
    if (!mode)
        return;
    // Starting from the current presentation keeps the other settings. If the spec holds another
    // kind of presentation, the pick starts from the defaults.
    ClockGraphPresentation clock = presentation();
    clock.viewMode = mode;
    emitPresentation(clock);
}

void ClockGraphEditorState::pickDisplayMode(std::optional<widget_spec::ClockGraphDisplayMode> mode)
{
    if (!mode)
        return;
    ClockGraphPresentation clock = presentation();
    clock.displayMode = *mode;
    emitPresentation(clock);
}

void ClockGraphEditorState::emitPresentation(ClockGraphPresentation presentation)
{
    emitChanged(m_spec.copyWith({.presentation = std::move(presentation)}));
}

} // namespace tavrolo::query_widgets
