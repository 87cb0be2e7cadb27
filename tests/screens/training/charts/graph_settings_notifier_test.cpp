/*
 * Checks the notifier that holds the graph's settings: which variables are hidden, which zone
 * overlays are on and which threshold lines exist. Each setter changes the state and normally
 * emits one changed signal, which the tests count with a spy. The rules under test tie settings
 * together, such as a zone overlay that follows its variable. The last test covers the threshold
 * line itself: equality, its map form and its conversion to chart lines.
 */
#include "screens/training/charts/graph_settings_notifier.h"

#include "session_chart_fixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using testing::hr;
using testing::pace;
using testing::power;
using testing::speed;

// Label, colour and style keep their defaults: no label and a solid line, which the chart line
// test relies on.
ThresholdLine line(const char *id, const QString &variable, double value = 150)
{
    return {.id = QString::fromLatin1(id), .value = value, .variable = variable};
}

TEST(GraphSettingsNotifier, TheLastVisibleVariableOfTheSingleChartStays)
{
    GraphSettingsNotifier settings({hr, speed});
    // The rule that one variable must stay applies to the single chart, so that mode is chosen
    // first. With speed hidden, hr is the last one visible and its toggle is ignored without a
    // signal.
    settings.toggleMultipleGraphs(false);
    settings.setUnselectedMetrics({speed});
    QSignalSpy spy(&settings, &GraphSettingsNotifier::changed);
    settings.toggleVariable(hr);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(settings.isVisible(hr));
    settings.toggleVariable(speed);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(settings.isVisible(speed));
}

TEST(GraphSettingsNotifier, StackedChartsMayHideEveryVariable)
{
    GraphSettingsNotifier settings({hr});
    // Multiple graphs is the starting mode, so even the only variable can be hidden.
    settings.toggleVariable(hr);
    EXPECT_EQ(settings.unselectedMetrics(), QStringList{hr});
}

TEST(GraphSettingsNotifier, ZoneOverlaysFollowTheirVariable)
{
    GraphSettingsNotifier settings({hr, pace, power});
    settings.toggleHRZones(true);
    settings.toggleOptimalHRZone(true);
    // Hiding hr switches the HR zones off but leaves the optimal zone on. Showing hr again does
    // not bring the zones back.
    settings.toggleVariable(hr);
    EXPECT_FALSE(settings.showHRZones());
    EXPECT_TRUE(settings.showOptimalHRZone());
    settings.toggleVariable(hr);
    EXPECT_FALSE(settings.showHRZones());

    // The link also works the other way: pace is hidden here, and turning its zones on makes it
    // visible. Turning them off leaves it visible.
    settings.toggleVariable(pace);
    settings.togglePaceZones(true);
    EXPECT_TRUE(settings.isVisible(pace));
    settings.togglePaceZones(false);
    EXPECT_TRUE(settings.isVisible(pace));

    settings.togglePowerZones(true);
    settings.toggleVariable(power);
    EXPECT_FALSE(settings.showPowerZones());
    settings.toggleOptimalHRZone(false);
    settings.toggleVariable(hr);
    // The optimal zone has to go from off to on while hr is hidden to make hr visible, hence the
    // switch off two steps earlier.
    settings.toggleOptimalHRZone(true);
    EXPECT_TRUE(settings.isVisible(hr));
}

TEST(GraphSettingsNotifier, ListsAreCopies)
{
    GraphSettingsNotifier settings({hr});
    // A list taken earlier must not change when the notifier does, so callers can keep it across a
    // toggle.
    const QStringList before = settings.unselectedMetrics();
    settings.toggleVariable(hr);
    EXPECT_TRUE(before.isEmpty());
}

TEST(GraphSettingsNotifier, ThresholdLinesPerVariableFollowEveryChange)
{
    GraphSettingsNotifier settings({hr, power});
    QSignalSpy spy(&settings, &GraphSettingsNotifier::changed);
    EXPECT_TRUE(settings.getThresholdsForVariable(power).empty());
    settings.addThresholdLine(line("1", power, 250));
    ASSERT_EQ(settings.getThresholdsForVariable(power).size(), 1U);

    settings.updateThresholdLine(line("1", power, 300));
    EXPECT_EQ(settings.getThresholdsForVariable(power)[0].value, 300);
    EXPECT_EQ(spy.count(), 2);
    // Updating an unknown id is silent, while removing an unknown id still emits, so the count
    // goes from 2 to 3 only at the removal.
    settings.updateThresholdLine(line("unknown", power));
    EXPECT_EQ(spy.count(), 2);
    settings.removeThresholdLine(QStringLiteral("unknown"));
    EXPECT_EQ(spy.count(), 3);

    settings.addThresholdLine(line("2", hr));
    settings.removeThresholdLine(QStringLiteral("1"));
    EXPECT_TRUE(settings.getThresholdsForVariable(power).empty());
    // Hiding the lines is a display flag: the query still returns them, and whoever draws them has
    // to check the flag.
    settings.toggleThresholdLines(false);
    EXPECT_EQ(settings.getThresholdsForVariable(hr).size(), 1U);
    settings.clearThresholdLines();
    EXPECT_TRUE(settings.getThresholdsForVariable(hr).empty());
}

TEST(GraphSettingsNotifier, NothingIsSentAfterDispose)
{
    GraphSettingsNotifier settings({hr});
    QSignalSpy spy(&settings, &GraphSettingsNotifier::changed);
    // After dispose the state still changes but no signal goes out, so late callers do no harm to
    // listeners.
    settings.dispose();
    settings.toggleHRZones(true);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(settings.showHRZones());
}

TEST(ThresholdLine, EqualityMapAndChartLines)
{
    // Lines are equal when their ids are equal; variable and value differ here and do not count.
    EXPECT_EQ(line("a", hr, 1), line("a", power, 2));
    ThresholdLine dotted = line("7", hr, 165);
    dotted.lineStyle = LineStyle::Dotted;
    dotted.color = {0xFFFF0000U};
    // The colour is written as an unsigned decimal, 0xFFFF0000 being 4294901760, and the dotted
    // style as 2. The whole string is compared, so key order matters as well.
    EXPECT_EQ(dotted.toMap().dump(),
              R"({"id":"7","label":"","value":165.0,"color":4294901760,"variable":"hr",)"
              R"("isAlertEnabled":false,"lineStyle":2})");
    ThresholdLine labelled = line("8", hr, 140);
    labelled.label = QStringLiteral("LT1");
    const ThresholdLine lines[] = {dotted, labelled};
    const auto chartLines = buildThresholdHorizontalLines(lines);
    ASSERT_EQ(chartLines.size(), 2U);
    EXPECT_EQ(chartLines[0].dashPattern, (std::vector<double>{2, 2}));
    // An empty label becomes no label at all, not an empty one.
    EXPECT_FALSE(chartLines[0].label);
    EXPECT_EQ(chartLines[0].width, 2.0);
    EXPECT_TRUE(chartLines[1].dashPattern.empty());
    ASSERT_TRUE(chartLines[1].label);
    EXPECT_EQ(chartLines[1].label->text, QStringLiteral("LT1"));
    EXPECT_EQ(thresholdDashPattern(LineStyle::Dashed), (std::vector<double>{5, 5}));
    EXPECT_EQ(toString(ChartDisplayMode::SingleSession),
              QStringLiteral("ChartDisplayMode.singleSession"));
}

} // namespace
} // namespace tavrolo::training_charts
