/*
 * Checks the free functions behind the session graph with small tables of inputs: which metrics
 * are shown first and on which axis, how tall the chart area is, which rows a time selection
 * covers, and how titles and chart ids are put together. None of them needs a widget, so the tests
 * call them directly and compare the results.
 */
#include "screens/training/charts/multi_value_graph_model.h"

#include "session_chart_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using testing::atSecond;
using testing::LapSamples;
using testing::sessionOf;

TEST(MultiValueGraphModel, DefaultSelectionShowsHeartRateAndSpeedOnTheRight)
{
    struct Case
    {
        QStringList available;
        QStringList unselected;
        // Whether speed gets an entry in axisSides; when false, the map must not hold the key at
        // all.
        bool speedRight;
    };

    // Only hr and speed start visible. With power and cadence alone, everything is unselected and
    // the graph starts with nothing shown.
    const Case cases[] = {
        {{"hr", "speed", "pace", "cadence", "altitude"}, {"pace", "cadence", "altitude"}, true},
        {{"power", "cadence"}, {"power", "cadence"}, false},
        {{"hr", "power"}, {"power"}, false},
        {{}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.available.join(u',').toStdString());
        const auto selection = defaultSelection(c.available);
        EXPECT_EQ(selection.unselected, c.unselected);
        EXPECT_EQ(selection.axisSides.contains(QStringLiteral("speed")), c.speedRight);
        if (c.speedRight) {
            EXPECT_EQ(selection.axisSides.value(QStringLiteral("speed")),
                      widget_spec::YAxisSide::Right);
        }
        EXPECT_EQ(visibleVariables(c.available, selection.unselected).size(),
                  c.available.size() - c.unselected.size());
    }
}

TEST(MultiValueGraphModel, MainGraphHeight)
{
    struct Case
    {
        bool multiple;
        qsizetype visible;
        int height;
    };

    // A single chart stays at 400 whatever the count. Stacked rows take 200 each, with one row as
    // the minimum and 800 as the maximum: 3 rows give 600, while 5 would need 1000 and get 800.
    const Case cases[] = {
        {false, 0, 400},
        {false, 6, 400},
        {true, 0, 200},
        {true, 1, 200},
        {true, 2, 400},
        {true, 3, 600},
        {true, 5, 800},
        {true, 7, 800},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mainGraphHeight(c.multiple, c.visible), c.height)
            << c.multiple << ' ' << c.visible;
    }
}

TEST(MultiValueGraphModel, SelectionWindowLeavesOutBothBoundarySamples)
{
    const auto rows = buildChartRows(
        sessionOf({{LapSamples{.hr = {{0, 100}, {60, 110}, {120, 120}, {300, 130}, {360, 140}}}}}));
    // Both ends are exclusive: of the samples at 0, 60, 120, 300 and 360, those at 60 and 120
    // remain.
    const auto window = selectionWindow(rows, atSecond(0), atSecond(300));
    ASSERT_EQ(window.size(), 2U);
    EXPECT_EQ(window.front().timestamp, atSecond(60));
    EXPECT_EQ(window.back().timestamp, atSecond(120));
    // A missing end, a span that falls between two samples and a reversed span all give an empty
    // window, not an error.
    EXPECT_TRUE(selectionWindow(rows, atSecond(0), std::nullopt).empty());
    EXPECT_TRUE(selectionWindow(rows, atSecond(61), atSecond(62)).empty());
    EXPECT_TRUE(selectionWindow(rows, atSecond(300), atSecond(0)).empty());
}

TEST(MultiValueGraphModel, Titles)
{
    const auto ten = common::DateTime::local(2026, 5, 4, 10);
    EXPECT_EQ(snapshotTitle(ten, common::DateTime::local(2026, 5, 4, 10, 5)),
              QStringLiteral("Snapshot - 10:00:00 to 10:05:00"));
    // In Finnish the first word is translated but the "to" between the times stays. Equal start
    // and end are accepted.
    EXPECT_EQ(snapshotTitle(ten, ten, true), QStringLiteral("Tilannekuva - 10:00:00 to 10:00:00"));
    training::TrainingSessionFields fields;
    fields.type = QStringLiteral("running");
    // This title takes the session's own start time, without seconds, and the capitalised type.
    fields.startTime = common::DateTime::local(2026, 5, 4, 9, 58);
    EXPECT_EQ(snapshotWindowTitle(training::TrainingSession(fields)),
              QStringLiteral("Snapshot 09:58 - Running"));
}

TEST(MultiValueGraphModel, ChartIdsNeedAPrefix)
{
    EXPECT_EQ(graphChartId(QStringLiteral("P"), u"_multi"), QStringLiteral("P_multi"));
    // Without a prefix there is no id at all, rather than one made of the suffix.
    EXPECT_EQ(graphChartId(std::nullopt, u"_single"), std::nullopt);
}

} // namespace
} // namespace tavrolo::training_charts
