/*
 * Checks the texts and heights around a widget rendered in the chat: its title, whether it is a
 * graph, its configuration as JSON text, and its inline height. The functions take JSON that may
 * have odd or missing keys, so many cases test that they fall back instead of failing. They share
 * no state, and each test is a table or a few direct calls.
 */
#include "features/agent_chat/rendered_widget_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::agent_chat {
namespace {

using widget_spec::Json;
using widget_spec::WidgetView;

TEST(RenderedWidgetTextsTest, TheTitleRowNamesTheWidgetWithoutFailingOnOddKeys)
{
    struct Case
    {
        QString widgetId;
        Json config;
        QString title;
    };

    // The order of choice is: a template snippet with its prefix, then name, then title, then a
    // text for the type, and last the id. The id is cut to eight characters, so "abcdefghijk"
    // gives "Widget abcdefgh...", and the dots follow even a short id. An unknown type still beats
    // the id and reads "Custom Widget", while a configuration that is an array has no keys and
    // falls through to the id.
    const std::vector<Case> cases{
        {QStringLiteral("w"),
         Json{{"type", "training_template_snippet"}, {"title", "Tempo"}},
         QStringLiteral("Template: Tempo")},
        {QStringLiteral("w"),
         Json{{"type", "training_template_snippet"}},
         QStringLiteral("Template: Created Template")},
        {QStringLiteral("w"), Json{{"name", "Load"}, {"title", "T"}}, QStringLiteral("Load")},
        {QStringLiteral("w"), Json{{"title", "T"}, {"type", "graph"}}, QStringLiteral("T")},
        {QStringLiteral("abc"), Json::object(), QStringLiteral("Widget abc...")},
        {QStringLiteral("abcdefghijk"), Json::object(), QStringLiteral("Widget abcdefgh...")},
        {QStringLiteral("w"), Json{{"type", "graph"}}, QStringLiteral("Graph Widget")},
        {QStringLiteral("w"), Json{{"type", "queryValue"}}, QStringLiteral("Query Value")},
        {QStringLiteral("w"), Json{{"type", "progressBar"}}, QStringLiteral("Progress Bar")},
        {QStringLiteral("w"), Json{{"type", "trainingList"}}, QStringLiteral("Training List")},
        {QStringLiteral("w"), Json{{"type", "other"}}, QStringLiteral("Custom Widget")},
        // Keys of the wrong kind count as absent.
        {QStringLiteral("xyz"),
         Json{{"name", 3}, {"title", Json::array()}, {"type", true}},
         QStringLiteral("Widget xyz...")},
        {QStringLiteral("xyz"), Json::array(), QStringLiteral("Widget xyz...")},
    };
    // The configuration is printed on failure because several cases share the id "w".
    for (const auto &[id, config, title] : cases)
        EXPECT_EQ(widgetDisplayName({.widgetId = id, .widgetConfig = config}), title)
            << config.dump();
}

TEST(RenderedWidgetTextsTest, OnlyATopLevelGraphTypeOpensInTheExplorer)
{
    EXPECT_TRUE(isGraphWidget(Json{{"type", "graph"}}));
    // A version 2 chart has its view under presentation and no top-level type, so it does not
    // count as a graph.
    EXPECT_FALSE(isGraphWidget(Json{{"version", 2}, {"presentation", {{"view", "chart"}}}}));
    // The type is an object that merely contains the word graph, so the check must test for a
    // string before it compares.
    EXPECT_FALSE(isGraphWidget(Json{{"type", Json{{"graph", 1}}}}));
    EXPECT_FALSE(isGraphWidget(Json::array()));
}

TEST(RenderedWidgetTextsTest, TheConfigurationIsIndentedJsonAndBadTextIsReplaced)
{
    EXPECT_EQ(widgetConfigJsonText(Json{{"a", 1}}), QStringLiteral("{\n  \"a\": 1\n}"));
    // The byte 0xff never occurs in valid UTF-8, so the text can only be written if that byte is
    // replaced. The test asks just for the part before it and leaves the replacement open.
    const QString replaced = widgetConfigJsonText(Json{{"t", std::string("bad \xff byte")}});
    EXPECT_TRUE(replaced.contains(u"bad")) << replaced.toStdString();
}

TEST(RenderedWidgetTextsTest, InlineHeightsFollowTheView)
{
    // An empty optional means that the view has no fixed height, as for notes and markdown, so a
    // caller must not read a number without checking.
    const std::vector<std::pair<WidgetView, std::optional<int>>> cases{
        {WidgetView::Chart, 300},
        {WidgetView::TrainingSessionSamples, 300},
        {WidgetView::StatCard, 120},
        {WidgetView::ProgressBar, 150},
        {WidgetView::ProgressCalendar, 250},
        {WidgetView::Table, 400},
        {WidgetView::SessionMap, 350},
        {WidgetView::TrainingSessionTemplate, 260},
        {WidgetView::Note, std::nullopt},
        {WidgetView::Markdown, std::nullopt},
        {WidgetView::BasicCalendar, 200},
        {WidgetView::Readiness, 200},
    };
    // The view is printed as its enum number, since the enum has no text of its own here.
    for (const auto &[view, height] : cases)
        EXPECT_EQ(inlineWidgetHeight(view), height) << static_cast<int>(view);
}

} // namespace
} // namespace tavrolo::agent_chat
