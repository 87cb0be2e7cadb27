/*
 * Feeds hand-built night rows to the graph provider and to the free functions beside it, then
 * reads back the series, colors, timestamps and points they give. The rows come from night() and
 * heartRate(), whose keys carry the integration name and whose samples are keyed by epoch
 * milliseconds as text, so no database takes part. A provider gets its nights through initialize()
 * before its series are checked. Tests that count changes attach a QSignalSpy after that call,
 * which keeps the first build out of the count.
 */
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "support/log_capture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;

QString ms(const DateTime &time)
{
    return QString::number(time.millisecondsSinceEpoch());
}

// The integration goes in twice, as the key prefix and as a value: with "oura" the keys read
// "oura.sleep.id", "oura.sleep.integration" and so on. The samples are a nested row under
// hr_samples.
Row night(const QString &id,
          const DateTime &start,
          const Row &hr,
          const QString &integration = QStringLiteral("oura"))
{
    const QString prefix = integration + QStringLiteral(".sleep.");
    Row row;
    row.set(prefix + QStringLiteral("id"), id);
    row.set(prefix + QStringLiteral("integration"), integration);
    row.set(prefix + QStringLiteral("start_time"), start.millisecondsSinceEpoch());
    row.set(prefix + QStringLiteral("hr_samples"), hr);
    return row;
}

// Offsets are seconds from the start, so {1830, 55} on a night that starts at 23:10:00 stores 55
// under the millisecond key of 23:40:30.
Row heartRate(const DateTime &start, std::initializer_list<std::pair<int, int>> secondsAndBpm)
{
    Row samples;
    for (const auto &[seconds, bpm] : secondsAndBpm)
        samples.set(ms(start.add(std::chrono::seconds(seconds))), bpm);
    return samples;
}

const DateTime firstNight = DateTime::local(2024, 3, 4, 23, 10);
const DateTime secondNight = DateTime::local(2024, 3, 5, 22, 40);

// The second night's sole sample lies 60 s after its start time, which keeps the two possible
// origins of the x axis apart.
std::vector<Row> twoOuraNights()
{
    return {night(QStringLiteral("a"), firstNight, heartRate(firstNight, {{0, 60}, {1830, 55}})),
            night(QStringLiteral("b"), secondNight, heartRate(secondNight, {{60, 58}}))};
}

TEST(SleepMultiSessionGraphTest, NightsWithHeartRateOnlyGiveOneSeriesEachInThePalette)
{
    SleepMultiSessionGraphProvider provider;
    provider.initialize(twoOuraNights());
    EXPECT_EQ(provider.chipVariables(), QStringList{QStringLiteral("hr")});
    EXPECT_EQ(provider.availableVariables(), QStringList{QStringLiteral("hr")});
    EXPECT_EQ(provider.selectedVariables(), QStringList{QStringLiteral("hr")});
    EXPECT_EQ(provider.variableYAxisSides().value(QStringLiteral("hr")), SleepGraphYAxisSide::Left);
    ASSERT_EQ(provider.chartSeries().size(), 2u);
    const SleepMultiSessionSeries &first = provider.chartSeries()[0];
    EXPECT_EQ(first.color, sleepSessionPalette()[0]);
    // Literal values pin the palette itself; the comparison with sleepSessionPalette() would still
    // pass if its colors changed.
    EXPECT_EQ(first.color.argb, 0xFF2196F3U);
    EXPECT_EQ(provider.chartSeries()[1].color.argb, 0xFF4CAF50U);
    EXPECT_EQ(first.label, QStringLiteral("04.03.2024 oura - Hr"));
    EXPECT_TRUE(first.isCurved);
    EXPECT_FALSE(first.isStepLine);
    // Aligned on the night's earliest sample: 23:40:30 is 1830 s after 23:10:00.
    ASSERT_EQ(first.points.size(), 2u);
    EXPECT_EQ(first.points[1].x, 1830.0);
    EXPECT_EQ(first.points[1].y, 55.0);
    EXPECT_EQ(first.points[1].originalTimestamp, DateTime::local(2024, 3, 4, 23, 40, 30));
    // Zero, not 60: x counts from the night's first sample even where start_time is earlier.
    EXPECT_EQ(provider.chartSeries()[1].points[0].x, 0.0);
}

TEST(SleepMultiSessionGraphTest, ValuesAreNormalisedPerSeries)
{
    const DateTime t = firstNight;
    // The zero heart rate at t has to drop out, which leaves just the 50 a minute later.
    Row row = night(QStringLiteral("a"), t, heartRate(t, {{0, 0}, {60, 50}}));
    Row hypnogram;
    hypnogram.set(ms(t), QStringLiteral("SleepPhase.light"));
    hypnogram.set(ms(t.add(std::chrono::minutes(5))), QStringLiteral("SleepPhase.deep"));
    hypnogram.set(ms(t.add(std::chrono::minutes(10))), QStringLiteral("SleepPhase.rem"));
    hypnogram.set(ms(t.add(std::chrono::minutes(15))), QStringLiteral("SleepPhase.awake"));
    // A bare number is not a phase text, so this fifth sample must yield no level.
    hypnogram.set(ms(t.add(std::chrono::minutes(20))), 7);
    row.set(QStringLiteral("oura.sleep.hypnogram"), hypnogram);
    Row breathing;
    // Breathing keeps its zero and loses the negative value, whereas heart rate loses its zero:
    // the filter depends on the variable.
    breathing.set(ms(t), 0.0);
    breathing.set(ms(t.add(std::chrono::minutes(1))), -1.0);
    row.set(QStringLiteral("oura.sleep.breathing_samples"), breathing);

    std::vector<double> levels;
    for (const SleepChartItem &item :
         sleepSessionChartItems(row, QStringLiteral("oura"), QStringLiteral("hypnogram"), t))
        levels.push_back(item.value);
    // In time order: light 2, deep 1, rem 3, awake 4.
    EXPECT_EQ(levels, (std::vector<double>{2, 1, 3, 4}));
    const auto hr = sleepSessionChartItems(row, QStringLiteral("oura"), QStringLiteral("hr"), t);
    ASSERT_EQ(hr.size(), 1u);
    EXPECT_EQ(hr[0].value, 50.0);
    const auto kept =
        sleepSessionChartItems(row, QStringLiteral("oura"), QStringLiteral("breathing"), t);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value, 0.0);

    SleepMultiSessionGraphProvider provider;
    provider.initialize({row});
    EXPECT_EQ(provider.chipVariables(),
              (QStringList{
                  QStringLiteral("breathing"), QStringLiteral("hr"), QStringLiteral("hypnogram")}));
    // Toggling adds to the selection rather than replacing it, so one night now yields two series,
    // with the hypnogram second.
    provider.toggleVariable(QStringLiteral("hypnogram"));
    ASSERT_EQ(provider.chartSeries().size(), 2u);
    EXPECT_TRUE(provider.chartSeries()[1].isStepLine);
    EXPECT_FALSE(provider.chartSeries()[1].isCurved);
    EXPECT_EQ(provider.chartSeries()[1].label, QStringLiteral("04.03.2024 oura - Hypnogram"));
}

TEST(SleepMultiSessionGraphTest, AHoveredNightIsDrawnWideAndTheOthersFaint)
{
    SleepMultiSessionGraphProvider provider;
    provider.initialize(twoOuraNights());
    QSignalSpy changes(&provider, &SleepMultiSessionGraphProvider::changed);
    provider.setHoveredSessionId(QStringLiteral("b"));
    // At least one, which leaves the provider free to signal more than once per hover.
    EXPECT_GE(changes.count(), 1);
    const auto &series = provider.chartSeries();
    EXPECT_EQ(series[1].lineWidth, 4.5);
    EXPECT_EQ(series[1].opacity, 1.0);
    EXPECT_EQ(series[0].lineWidth, 2.0);
    EXPECT_EQ(series[0].opacity, 0.4);

    // An id that matches no night counts as no hover: the stored id becomes nullopt and both
    // nights return to width 2.0 and full opacity.
    provider.setHoveredSessionId(QStringLiteral("no such night"));
    EXPECT_EQ(provider.hoveredSessionId(), std::nullopt);
    EXPECT_EQ(provider.chartSeries()[0].opacity, 1.0);
    EXPECT_EQ(provider.chartSeries()[1].lineWidth, 2.0);

    provider.setHoveredSessionId(QStringLiteral("a"));
    provider.clearHoverState();
    EXPECT_EQ(provider.chartSeries()[0].lineWidth, 2.0);
    // Forgets the signals sent so far, so that the count below belongs to the second clear alone,
    // which has nothing left to undo.
    changes.clear();
    provider.clearHoverState();
    EXPECT_EQ(changes.count(), 0);
}

TEST(SleepMultiSessionGraphTest, OverridesWinOverThePaletteWhichRepeatsAfterTenNights)
{
    std::vector<Row> nights;
    // Ids equal the loop index, so the override for "3" must show up at colors[3].
    for (int i = 0; i < 11; ++i) {
        const DateTime start = firstNight.addCalendarDays(i);
        nights.push_back(night(QString::number(i), start, heartRate(start, {{0, 50}})));
    }
    const QHash<QString, ArgbColor> overrides{{QStringLiteral("3"), ArgbColor{0xFF123456U}}};
    const std::vector<ArgbColor> colors = resolveSleepSessionColors(nights, overrides);
    EXPECT_EQ(colors[3].argb, 0xFF123456U);
    EXPECT_EQ(colors[2], sleepSessionPalette()[2]);
    // Ten colors make index 10 wrap to 0. The overridden night still uses up its place: if it were
    // skipped, this night would get color 9.
    EXPECT_EQ(colors[10], sleepSessionPalette()[0]);
}

TEST(SleepMultiSessionGraphTest, TheSameNightsInAnotherOrderRebuildNothing)
{
    SleepMultiSessionGraphProvider provider;
    std::vector<Row> nights = twoOuraNights();
    provider.initialize(nights);
    QSignalSpy changes(&provider, &SleepMultiSessionGraphProvider::changed);
    std::reverse(nights.begin(), nights.end());
    provider.initialize(nights);
    EXPECT_EQ(changes.count(), 0);
    // Same nights, but a new override map must count as a change even though the order of the
    // nights does not.
    provider.initialize(nights, QHash<QString, ArgbColor>{{QStringLiteral("a"), ArgbColor{}}});
    EXPECT_GT(changes.count(), 0);
}

TEST(SleepMultiSessionGraphTest, NightsWithoutIntegrationOrAlignmentLoseOnlyTheirSeries)
{
    // Has to exist before the call whose warnings it collects.
    const tavrolo::testing::LogCapture log;
    // Without a prefixed key or an integration value there is nothing to tell which provider's
    // fields to read.
    Row unknown;
    unknown.set(QStringLiteral("id"), QStringLiteral("u"));
    // Here the integration is known, but with no samples and no start_time the night has no origin
    // for its x axis.
    Row empty = night(QStringLiteral("e"), firstNight, Row{});
    empty.remove(u"oura.sleep.start_time");
    std::vector<Row> nights = twoOuraNights();
    nights.push_back(unknown);
    nights.push_back(empty);
    const auto earliest = earliestSleepSessionTimestamps(nights);
    EXPECT_EQ(earliest.size(), 2u);
    EXPECT_EQ(earliest.at(QStringLiteral("a")), firstNight);
    // Compared before the provider gets the same nights, so the list holds the warnings of the
    // direct call alone.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              (QStringList{QStringLiteral("Could not determine integration for session u, "
                                          "skipping timestamp calculation"),
                           QStringLiteral("Could not calculate earliest timestamp for session e "
                                          "(integration: oura). No sample data or start_time "
                                          "found.")}));
    SleepMultiSessionGraphProvider provider;
    provider.initialize(nights);
    // Nights "a" and "b" keep their series although the two unusable ones share the list.
    EXPECT_EQ(provider.chartSeries().size(), 2u);
}

TEST(SleepMultiSessionGraphTest, ChartItemsBecomePointsOfRealX)
{
    const DateTime t = DateTime::local(2024, 3, 5, 1, 0);
    // An item's x is either a plain number or a moment. The number 90 passes through as 90.0, and
    // the moment becomes its epoch milliseconds, which a double holds exactly at this size.
    const auto points =
        sleepMultiSessionPointsFromChartData({{.x = std::int64_t{90}, .value = 3, .time = t},
                                              {.x = t, .value = 4, .time = std::nullopt}});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (SleepMultiSessionPoint{90.0, 3.0, t}));
    EXPECT_EQ(points[1].x, static_cast<double>(t.millisecondsSinceEpoch()));
}

} // namespace
} // namespace tavrolo::sleep
