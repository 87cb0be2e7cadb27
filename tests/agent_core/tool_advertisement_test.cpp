/*
 * Checks which tools are offered to a model for a given message. The Advertiser helper runs the
 * whole path from a fake host's registered names through the catalogue to a ToolSelection, with
 * workarounds on or off. With them on, the words of the user's messages choose a short ordered
 * list; with them off, the message does not narrow the list. The later tests call the single steps
 * directly: routing, intent words, recent context and widget attachments.
 */
#include "agent_core/advertisement/tool_advertisement.h"

#include "agent_core/local_tool_registry.h"
#include "support/fake_tool_host.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using tavrolo::testing::FakeToolHost;

namespace {

// Serves as the default for the fake host, which then has every tool of the catalogue registered.
QStringList catalogueNames()
{
    QStringList names;
    for (const MCPTool &tool : LocalToolRegistry().getAllTools())
        names.append(tool.name);
    return names;
}

QStringList advertisedNames(const std::vector<LLMToolDefinition> &tools)
{
    QStringList out;
    for (const LLMToolDefinition &tool : tools)
        out.append(tool.name);
    return out;
}

// A second overload because the routing functions return catalogue tools while a selection holds
// model definitions. Both keep the order, which the checks rely on.
QStringList advertisedNames(const std::vector<MCPTool> &tools)
{
    QStringList out;
    for (const MCPTool &tool : tools)
        out.append(tool.name);
    return out;
}

QStringList toolList(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromLatin1(item));
    return out;
}

// The remaining fields stay empty, since these tests depend only on role and content.
LLMMessage said(LLMRole role, const QString &content)
{
    return LLMMessage{role, content, {}, {}, {}};
}

// Wraps the advertiser in a call operator so that a check reads as message in, selection out. The
// history is empty unless given, which leaves the message to be judged alone.
struct Advertiser
{
    LocalToolAdvertiser advertiser;

    // Passing a shorter list of names imitates a host that offers only part of the catalogue, or
    // names that the catalogue does not know.
    explicit Advertiser(bool workaroundsOn, QStringList registered = catalogueNames())
        : advertiser(std::make_shared<FakeToolHost>(std::move(registered)),
                     std::make_shared<LocalToolRegistry>(),
                     workaroundsOn,
                     true)
    {}

    ToolSelection operator()(const char *message, std::vector<LLMMessage> history = {})
    {
        return advertiser.selectTools(QString::fromUtf8(message), history);
    }
};

} // namespace

TEST(ToolAdvertisement, RoutedByTheUsersWords)
{
    struct Case
    {
        const char *message;
        QStringList tools;
    };

    // The order within a list is part of the check: a chart puts metric_query before list_metrics,
    // while a question about metric keys turns them round. Small changes of wording matter too, as
    // a plan in the calendar leaves out the two listing tools for sessions that a workout on the
    // calendar brings in.
    const Case cases[] = {
        {"hello", {}},
        {"Make a dashboard of my running pace",
         toolList({"create_or_update_dashboard_widget", "metric_query", "list_metrics"})},
        {"Chart my sleep", toolList({"metric_query", "list_metrics"})},
        {"What is scheduled for tomorrow?",
         toolList(
             {"get_planned_sessions", "list_scheduled_sessions", "schedule_training_session"})},
        {"Create a training plan in the calendar",
         toolList(
             {"create_training_template", "list_training_templates", "schedule_training_session"})},
        {"Put a workout on my calendar",
         toolList({"create_training_template",
                   "list_training_templates",
                   "get_planned_sessions",
                   "list_scheduled_sessions",
                   "schedule_training_session"})},
        {"Compute my weekly running load", toolList({"run_code", "metric_query", "list_metrics"})},
        {"Which metric keys do you have for sleep?", toolList({"list_metrics", "metric_query"})},
        {"How was my training today?", toolList({"metric_query", "list_metrics"})},
    };
    Advertiser advertise(true);
    for (const Case &c : cases)
        EXPECT_EQ(advertisedNames(advertise(c.message).advertised), c.tools) << c.message;
}

TEST(ToolAdvertisement, EarlierUserMessagesStayRouted)
{
    Advertiser advertise(true);
    // Only the first message can bring in the chart tools. The blank one at the end must neither
    // add a route nor hide the earlier one.
    const std::vector<LLMMessage> history{
        said(LLMRole::user, QStringLiteral("show the sleep chart")),
        said(LLMRole::assistant, QStringLiteral("Here it is")),
        said(LLMRole::user, QStringLiteral("  "))};
    const ToolSelection thanks = advertise("thanks!", history);
    EXPECT_EQ(advertisedNames(thanks.advertised), toolList({"metric_query", "list_metrics"}));
    EXPECT_EQ(thanks.selectedCount, 2u);
    EXPECT_TRUE(thanks.toolIntent);
    // The assistant's words are context for the prompt, never routed.
    const ToolSelection afterChart =
        advertise("thanks!", {said(LLMRole::assistant, QStringLiteral("I can build a dashboard"))});
    // An empty list does not mean that there was no intent: toolIntent is still set here, so
    // callers have to look at both.
    EXPECT_TRUE(afterChart.advertised.empty());
    EXPECT_TRUE(afterChart.toolIntent);
}

TEST(ToolAdvertisement, WithoutWorkaroundsEveryModelFacingToolButThePlanTools)
{
    Advertiser advertise(false);
    const ToolSelection hello = advertise("hello");
    EXPECT_EQ(hello.advertised.size(), 21u);
    EXPECT_EQ(hello.loadedCount, 23u);
    EXPECT_FALSE(advertisedNames(hello.advertised).contains("todo_write"));
    EXPECT_FALSE(advertisedNames(hello.advertised).contains("todo_read"));
    // Without workarounds intent is reported but does not filter: the flag is false although 21
    // tools are offered.
    EXPECT_FALSE(hello.toolIntent);
    // The schemas cover every loaded tool, the plan tools as well.
    EXPECT_EQ(hello.schemas.size(), 23u);
    EXPECT_TRUE(hello.schemas.contains(QStringLiteral("todo_write")));

    Advertiser few(false, toolList({"metric_query", "todo_read", "not_in_catalogue"}));
    EXPECT_EQ(advertisedNames(few("hello").advertised), toolList({"metric_query"}));
}

TEST(ToolAdvertisement, RoutingOverShortOrUnusualToolLists)
{
    const std::vector<MCPTool> all = LocalToolRegistry().getAllTools();
    // Returns the tools in the order asked for, not in catalogue order, because the outer loop
    // runs over the wanted names. That decides which tool is first when routing falls back to the
    // first one. A misspelt name is silently left out.
    const auto only = [&all](std::initializer_list<const char *> wanted) {
        std::vector<MCPTool> tools;
        for (const char *name : wanted) {
            for (const MCPTool &tool : all) {
                if (tool.name == QLatin1String(name))
                    tools.push_back(tool);
            }
        }
        return tools;
    };
    // No intent means no tools whatever the list; one tool is taken as it is.
    EXPECT_TRUE(prioritizeOnDeviceTools(QStringLiteral("hello"), only({"list_tags"})).empty());
    EXPECT_EQ(
        advertisedNames(prioritizeOnDeviceTools(QStringLiteral("my sleep"), only({"list_tags"}))),
        toolList({"list_tags"}));
    // Named tools that are missing fall back to the first tool.
    EXPECT_EQ(advertisedNames(prioritizeOnDeviceTools(QStringLiteral("chart it"),
                                                      only({"list_tags", "create_tag"}))),
              toolList({"list_tags"}));
    // As long as one of the routed tools is present there is no fallback: list_metrics is chosen
    // although list_tags comes first.
    EXPECT_EQ(advertisedNames(prioritizeOnDeviceTools(QStringLiteral("a plot of my three runs"),
                                                      only({"list_tags", "list_metrics"}))),
              toolList({"list_metrics"}));

    // The plan tools are dropped even when routed, and each tool comes once over the texts.
    EXPECT_EQ(
        advertisedNames(selectToolsForMessages(toolList({"chart", "which metric", "my sleep"}),
                                               only({"todo_write", "metric_query", "list_metrics"}),
                                               true)),
        toolList({"metric_query", "list_metrics"}));
}

TEST(ToolAdvertisement, IntentWordsMatchInsideLongerWords)
{
    // Matching inside words is deliberately broad, so "brunch" counts, which contains "run", and
    // so does "yearly", which contains "year".
    const char *withIntent[] = {"three", "brunch", "yearly", "update my data", "POLAR", "weekend"};
    // Lowered before the call, so POLAR arrives as polar; the texts without intent below are
    // written in lower case already.
    for (const char *text : withIntent)
        EXPECT_TRUE(hasToolIntent(QString::fromLatin1(text).toLower())) << text;
    const char *without[] = {"hello", "thanks a lot", "how am i doing?", ""};
    for (const char *text : without)
        EXPECT_FALSE(hasToolIntent(QString::fromLatin1(text))) << text;
}

TEST(ToolAdvertisement, RecentContextMessage)
{
    const QString message = QStringLiteral("and now?");
    EXPECT_EQ(messageWithRecentContext(message, {}), message);
    // Tool, system and blank entries are left out before the limit of three applies. Of one, two,
    // three and five the last three remain; counting the raw entries instead would have kept only
    // five.
    const std::vector<LLMMessage> history{said(LLMRole::user, QStringLiteral("one")),
                                          said(LLMRole::assistant, QStringLiteral("two")),
                                          said(LLMRole::tool, QStringLiteral("tool output")),
                                          said(LLMRole::user, QStringLiteral("three")),
                                          said(LLMRole::system, QStringLiteral("system")),
                                          said(LLMRole::assistant, QStringLiteral(" \n")),
                                          said(LLMRole::user, QStringLiteral("five"))};
    EXPECT_EQ(messageWithRecentContext(message, history), "two\nthree\nfive\nand now?");
    // With no usable entry the message comes back unchanged, without a leading line break.
    EXPECT_EQ(messageWithRecentContext(message, {said(LLMRole::tool, QStringLiteral("x"))}),
              message);
}

TEST(ToolAdvertisement, WidgetAttachmentNeedsAClosedContextWithAWidget)
{
    struct Case
    {
        const char *message;
        bool attached;
    };

    // The widget type must stand between an opening and a closing tag. The same JSON before the
    // opening tag, after the closing one or in a context that never closes does not count, whereas
    // spaces around the colon do no harm.
    const Case cases[] = {
        {"<user_attached_context>[{\"type\" : \"widget\"}]</user_attached_context> make it blue",
         true},
        {"<user_attached_context>{\"type\":\"widget\"", false},
        {"<user_attached_context>{\"type\":\"session\"}</user_attached_context>", false},
        {"{\"type\":\"widget\"} <user_attached_context></user_attached_context>", false},
        {"<user_attached_context>{}</user_attached_context>{\"type\":\"widget\"}", false},
        {"plain text", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageHasWidgetAttachment(QString::fromUtf8(c.message)), c.attached)
            << c.message;
}
