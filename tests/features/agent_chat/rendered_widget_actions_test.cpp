/*
 * Checks which buttons appear under a rendered widget and in what order, given a chat's
 * configuration. The three default actions are passed in by idsOf, which asks the configuration
 * for the final list and reduces it to ids. Custom actions, overrides by id and the defaultActions
 * switch then change that list, while visibility predicates look at the widget's JSON.
 */
#include "features/agent_chat/rendered_widget_actions.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::agent_chat {
namespace {

// Builds an action with the given id, order and predicate. The label stays empty, which idsOf
// relies on to recognise a replaced action.
RenderedWidgetAction named(const char *id,
                           int order = 0,
                           std::function<bool(const AgentRenderedWidget &)> isVisible = {})
{
    RenderedWidgetAction action;
    action.id = QString::fromLatin1(id);
    action.isVisible = std::move(isVisible);
    action.order = order;
    return action;
}

bool isGraph(const AgentRenderedWidget &widget)
{
    // A missing type or one that is no string means no graph; the end check must come first,
    // because the iterator is read after it.
    const auto type = widget.widgetConfig.find("type");
    return type != widget.widgetConfig.end() && type->is_string() && *type == "graph";
}

std::vector<std::string> idsOf(const RenderedWidgetActionsConfig &config,
                               const widget_spec::Json &widgetConfig)
{
    const AgentRenderedWidget widget{.widgetId = QStringLiteral("w"), .widgetConfig = widgetConfig};
    std::vector<std::string> ids;
    for (const auto &action : config.getAllActions(widget,
                                                   named("add_to_dashboard"),
                                                   named("open_in_explorer", 0, isGraph),
                                                   named("toggle_config")))
        ids.push_back(action.id.toStdString() + (action.label.isEmpty() ? "" : "*"));
    return ids;
}

TEST(RenderedWidgetActionsTest, TheButtonRowFollowsTheChatsConfiguration)
{
    const widget_spec::Json chart{{"version", 2}, {"presentation", {{"view", "chart"}}}};
    const widget_spec::Json graph{{"version", 2}, {"type", "graph"}};
    auto replaced = named("add_to_dashboard");
    replaced.label = QStringLiteral("mine");
    auto editorAccept = named("accept_change");

    struct Case
    {
        const char *name;
        RenderedWidgetActionsConfig config;
        widget_spec::Json widgetConfig;
        std::vector<std::string> ids;
    };

    // Equal orders keep their sequence: defaults, then custom actions, then toggle_config. With
    // orders 1, -1 and 0 this gives early, add_to_dashboard, plain, toggle_config, late. An
    // override replaces its default in place and brings its own predicate. Switching the defaults
    // off removes add and open but not toggle_config, and an override still appears then; in the
    // last case it even shows for a chart, because it has no predicate.
    const std::vector<Case> cases{
        {"default, chart", {}, chart, {"add_to_dashboard", "toggle_config"}},
        {"default, graph", {}, graph, {"add_to_dashboard", "open_in_explorer", "toggle_config"}},
        {"open refused by its override",
         {.actionOverrides = {{QStringLiteral("open_in_explorer"),
                               named("open_in_explorer", 0, [](const auto &) { return false; })}}},
         graph,
         {"add_to_dashboard", "toggle_config"}},
        {"add replaced in place",
         {.actionOverrides = {{QStringLiteral("add_to_dashboard"), replaced}}},
         graph,
         {"add_to_dashboard*", "open_in_explorer", "toggle_config"}},
        {"widget editor",
         {.customActions = {editorAccept}, .defaultActions = false},
         graph,
         {"accept_change", "toggle_config"}},
        {"template editor", {.defaultActions = false}, graph, {"toggle_config"}},
        {"orders around the defaults",
         {.customActions = {named("late", 1), named("early", -1), named("plain")}},
         chart,
         {"early", "add_to_dashboard", "plain", "toggle_config", "late"}},
        {"overrides without the defaults",
         {.defaultActions = false,
          .actionOverrides = {{QStringLiteral("open_in_explorer"), named("open_in_explorer")}}},
         chart,
         {"open_in_explorer", "toggle_config"}},
    };
    for (const auto &[name, config, widgetConfig, ids] : cases)
        EXPECT_EQ(idsOf(config, widgetConfig), ids) << name;
}

TEST(RenderedWidgetActionsTest, APredicateThatIsMissingShowsTheButton)
{
    const AgentRenderedWidget widget{};
    // An empty std::function throws when called, so shouldShow has to test for it before asking.
    EXPECT_TRUE(named("x").shouldShow(widget));
    EXPECT_FALSE(named("x", 0, [](const auto &) { return false; }).shouldShow(widget));
}

} // namespace
} // namespace tavrolo::agent_chat
