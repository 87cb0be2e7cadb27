/*
 * Renders one page of simple graphs in light and in dark mode and saves both images stacked in one
 * file. The page holds a bar chart, a hovered line chart with a gap, a graph without points, and
 * two query views fed by stub queries that return no rows or fail. The test checks only that
 * saving gave a result; how the page looks is left to whoever opens the image.
 */
#include "core/metric_query_engine/metric_domain_source.h"
#include "screens/common_components/graph/simple_graph/simple_graph.h"
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "support/themed_test.h"
#include "ui_kit/chart_core/chart_hover_controller.h"

#include <QGridLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::graph {
namespace {

// Fourteen days from 1 May along a sine between 3000 and 13000; day 0 gives 8000. With a gap, days
// 5 and 6 keep their date but lose their value, so the line has a hole and the axis does not.
SimpleGraphData dailyDistances(bool withGap)
{
    SimpleGraphPoints points;
    for (int day = 0; day < 14; ++day) {
        std::optional<double> value = std::round(8000 + 5000 * std::sin(day * 0.8));
        if (withGap && (day == 5 || day == 6))
            value.reset();
        points.push_back({.x = common::DateTime::local(2025, 5, 1 + day), .y = value});
    }
    return {std::move(points), QStringLiteral("date"), QStringLiteral("training.distance")};
}

QCoro::Task<metric_query::Rows> failingQuery(metric_query::MetricQueryParameters)
{
    // The co_return after the throw is never reached, but it makes this function a coroutine. The
    // error is then stored in the task and raised when it is awaited, not at the call.
    throw metric_query_engine::MetricQueryError(QStringLiteral("the sample store is closed"));
    co_return {};
}

QCoro::Task<metric_query::Rows> emptyQuery(metric_query::MetricQueryParameters)
{
    co_return {};
}

class SimpleGraphScreenshotTest : public testing::ThemedTest
{
protected:
    /// Bar and line charts (the line hovered), a message, and the query view's empty and
    /// error states.
    QImage shoot(bool dark)
    {
        // The theme is set before any widget exists, so the whole page is built in the requested
        // mode.
        m_theme->setDarkMode(dark);
        QWidget page;
        // Two columns of 440 with three gaps of 12 give a width of 916. Two rows of 320, one of
        // 260 and four gaps give a height of 948.
        page.resize(2 * 440 + 3 * 12, 2 * 320 + 260 + 4 * 12);
        tavrolo::testing::fillWithPageBackground(page);
        auto *grid = new QGridLayout(&page);
        grid->setSpacing(12);
        const auto dates = SimpleGraph::createDateOnlyFormatter();
        grid->addWidget(new SimpleGraph({.data = dailyDistances(false),
                                         .height = 320,
                                         .title = QStringLiteral("Distance per day"),
                                         .xLabelFormatter = dates,
                                         .graphType = SimpleGraphType::Bar}),
                        0,
                        0);
        auto *line = new SimpleGraph({.data = dailyDistances(true),
                                      .height = 320,
                                      .title = QStringLiteral("Distance with a gap"),
                                      .xLabelFormatter = dates,
                                      .graphType = SimpleGraphType::Line});
        grid->addWidget(line, 0, 1);
        grid->addWidget(new SimpleGraph({.data = {{}, QStringLiteral("date"), QStringLiteral("x")},
                                         .height = 320}),
                        1,
                        0);
        grid->addWidget(
            new SimpleGraphWithQuery({.metric = QStringLiteral("training.distance")}, emptyQuery),
            1,
            1);
        grid->addWidget(
            new SimpleGraphWithQuery({.metric = QStringLiteral("training.distance")}, failingQuery),
            2,
            0,
            1,
            2);
        page.show();
        testing::runFor(300);
        // The chart child exists only when the graph shows no message. Hover positions count
        // points, and index 8 lies beyond the gap at 5 and 6, so it has a value to show.
        if (auto *chart = line->findChild<SimpleGraphFl *>())
            chart->hoverController().showAtX(8);
        testing::runFor(100);
        return page.grab().toImage();
    }
};

TEST_F(SimpleGraphScreenshotTest, SimpleGraphsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    EXPECT_FALSE(
        tavrolo::testing::saveStacked(light, dark, QStringLiteral("simple-graphs.png")).isEmpty());
}

} // namespace
} // namespace tavrolo::graph
