/*
 * Checks how a widget spec is changed for display in a chat and how it is written into chat text.
 * The first test prepares a chart and a table, then undoes the expected changes to show that the
 * rest of the spec is intact. The second writes embed lines, parses the JSON back out of them and
 * runs it through the validator used for generated widgets.
 */
#include "features/agent/widget_chat_display.h"

#include "features/agent/generated_widget_validation.h"
#include "features/agent_chat/chat_embed_syntax.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using widget_spec::TavroloWidgetSpecV2;

TEST(WidgetChatDisplayTest, AChatShowsWidgetsWithoutHeaderAndChartsWithoutLegend)
{
    widget_spec::ChartPresentation chart;
    // A value away from its default, so the comparison below would notice if preparing the widget
    // reset the presentation.
    chart.showYLabels = false;
    const TavroloWidgetSpecV2 chartWidget =
        TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("c"), .presentation = chart});
    const TavroloWidgetSpecV2 shownChart = prepareAgentWidgetSpecForChatDisplay(chartWidget);
    EXPECT_TRUE(shownChart.layout().hideHeader);
    const auto *shownPresentation = shownChart.presentation().as<widget_spec::ChartPresentation>();
    ASSERT_NE(shownPresentation, nullptr);
    EXPECT_FALSE(shownPresentation->showLegend);
    // Turning the legend back on must give the original presentation, which proves that the legend
    // is the one chart setting that changed.
    EXPECT_EQ(shownPresentation->copyWith([](auto &p) { p.showLegend = true; }), chart);
    // The same idea for the whole spec: with the header and presentation restored, id, data and
    // layout must equal the input.
    EXPECT_EQ(shownChart.copyWithLayout([](auto &layout) { layout.hideHeader = false; })
                  .copyWith({.presentation = chart}),
              chartWidget);

    // A table has no legend to hide, so its presentation must come through untouched.
    widget_spec::TablePresentation table;
    table.columns = {QStringLiteral("training.distance")};
    const TavroloWidgetSpecV2 tableWidget =
        TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("t"), .presentation = table});
    const TavroloWidgetSpecV2 shownTable = prepareAgentWidgetSpecForChatDisplay(tableWidget);
    EXPECT_TRUE(shownTable.layout().hideHeader);
    EXPECT_EQ(shownTable.presentation(), tableWidget.presentation());
}

// What the chat writes for a widget shown in an answer reads back as a valid definition, and so
// does the stand-in written when the widget cannot be.
TEST(WidgetChatDisplayTest, EmbedLinesCarryValidDefinitions)
{
    const widget_spec::Json chart = widget_spec::Json::parse(R"({
        "id": "w1", "x": 3, "y": 4, "version": 2, "kind": "visualization",
        "data": {"type": "metricsQuery", "metrics": [{"key": "a", "metric": "sleep.hr_min"}]},
        "presentation": {"view": "chart", "series": [{"key": "a", "graphType": "line"}]}})");
    const QString line = agent_chat::generateMarkdownSyntax(QStringLiteral("w1"), chart);
    ASSERT_TRUE(line.startsWith(QStringLiteral("@@widget[w1] {")));
    // The prefix "@@widget[w1] " is 13 characters long, so the JSON starts at index 13. A longer
    // id would shift it.
    const widget_spec::Json embedded = widget_spec::Json::parse(line.mid(13).toStdString());
    EXPECT_FALSE(embedded.contains("id"));
    EXPECT_FALSE(embedded.contains("x"));
    EXPECT_EQ(embedded["title"], "Embedded Widget");
    EXPECT_TRUE(validateGeneratedWidgetV2(embedded).valid);

    const QString broken = agent_chat::generateMarkdownSyntax(
        QStringLiteral("w2"), widget_spec::Json{{"title", std::string("\xff")}});
    const widget_spec::Json standIn = widget_spec::Json::parse(broken.mid(13).toStdString());
    EXPECT_EQ(standIn["title"], "Error Widget");
    EXPECT_TRUE(validateGeneratedWidgetV2(standIn).valid)
        << validateGeneratedWidgetV2(standIn).error.toStdString();
}

} // namespace
} // namespace tavrolo::agent
