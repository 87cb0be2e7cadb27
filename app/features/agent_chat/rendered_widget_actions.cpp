/*
 * Builds the button row of one drawn widget from the frame's own actions, their overrides and the
 * custom actions. The row is put together in its base sequence, then filtered by the predicates
 * and sorted last, so the base sequence settles equal orders.
 */
#include "features/agent_chat/rendered_widget_actions.h"

#include <algorithm>

namespace tavrolo::agent_chat {

bool RenderedWidgetAction::shouldShow(const AgentRenderedWidget &widget) const
{
    // Calling an empty std::function throws, so a missing predicate is tested first and means that
    // the button shows.
    return !isVisible || isVisible(widget);
}

std::vector<RenderedWidgetAction>
RenderedWidgetActionsConfig::getAllActions(const AgentRenderedWidget &widget,
                                           const RenderedWidgetAction &addToDashboard,
                                           const RenderedWidgetAction &openInExplorer,
                                           const RenderedWidgetAction &toggleConfig) const
{
    const auto overrideOf = [this](std::u16string_view id) -> const RenderedWidgetAction * {
        const auto found = actionOverrides.find(QString::fromUtf16(id.data(), id.size()));
        return found == actionOverrides.end() ? nullptr : &found->second;
    };
    std::vector<RenderedWidgetAction> actions;
    const auto *addOverride = overrideOf(addToDashboardActionId);
    const auto *openOverride = overrideOf(openInExplorerActionId);
    if (defaultActions) {
        actions.push_back(addOverride ? *addOverride : addToDashboard);
        actions.push_back(openOverride ? *openOverride : openInExplorer);
    } else {
        // With the defaults off, an override still brings its button in; a button without one
        // stays out.
        for (const auto *replacement : {addOverride, openOverride}) {
            if (replacement)
                actions.push_back(*replacement);
        }
    }
    actions.insert(actions.end(), customActions.begin(), customActions.end());
    const auto *toggleOverride = overrideOf(toggleConfigActionId);
    actions.push_back(toggleOverride ? *toggleOverride : toggleConfig);
    std::erase_if(actions, [&widget](const RenderedWidgetAction &action) {
        return !action.shouldShow(widget);
    });
    // Buttons A, B, C with orders 0, 0 and -1 end up as C, A, B.
    std::ranges::stable_sort(actions, {}, &RenderedWidgetAction::order);
    return actions;
}

} // namespace tavrolo::agent_chat
