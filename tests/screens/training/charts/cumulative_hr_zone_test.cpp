/*
 * Tests the cumulative heart rate zone chart in two halves. The first drives the notifier through
 * a scripted loader whose answer depends on the session id, and counts change signals to prove
 * which loads report a result, an error or nothing. The second feeds hand-made zone data to the
 * chart model and checks lines, axis range, labels, colours and tooltip. Loads are coroutines that
 * begin to run when called, so a test can clear, dispose or destroy the notifier, or start another
 * load, before it awaits the first one.
 */
#include "screens/training/charts/cumulative_hr_zone_chart_model.h"
#include "screens/training/charts/cumulative_hr_zone_notifier.h"
#include "support/await_task.h"

#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace tavrolo::training_charts {
namespace {

using std::chrono::milliseconds;

const common::DateTime start = common::DateTime::utc(2024, 6, 1, 6, 0);

// Builds one sample every 10 s from the start, rising by 1 from 110 and falling back to 110 after
// 169. With a count of 40 the values run from 110 to 149 over 390 s.
training::IntSeries heartRates(int count)
{
    training::IntSeries::Builder builder;
    for (int i = 0; i < count; ++i) {
        builder.insert(start.add(std::chrono::seconds(i * 10)), 110 + i % 60);
    }
    // The builder is moved from because build is called on an rvalue here; it must not be used
    // afterwards.
    return std::move(builder).build();
}

std::vector<settings::HeartRateZone> fiveZones()
{
    return settings::defaultHeartRateZones();
}

settings::AthleteSettings athleteWith(std::vector<settings::HeartRateZone> zones)
{
    settings::AthleteSettings athlete;
    athlete.heartRateZones = std::move(zones);
    return athlete;
}

/// Answers each session after its delay: "slow" waits longer than the others, "failing" throws,
/// "empty" has no heart rate, "reals" has only fractional values.
SessionSamplesLoader scriptedLoader(std::shared_ptr<QStringList> asked)
{
    // The id and the variables are taken by value so that they live in the coroutine frame. After
    // the wait the body reads these alone and no capture, because the lambda that holds the
    // captures may have been destroyed along with its notifier.
    return [asked](QString sessionId,
                   QStringList variables) -> QCoro::Task<training::VariableSamples> {
        // The id is recorded before the first suspension, so the list shows a request even when
        // its load is later dropped.
        asked->append(sessionId);
        // 80 ms against 5 ms lets a load started after "slow" finish well before it.
        co_await QCoro::sleepFor(milliseconds(sessionId == QStringLiteral("slow") ? 80 : 5));
        if (sessionId == QStringLiteral("failing")) {
            throw std::runtime_error("sample store is closed");
        }
        if (sessionId == QStringLiteral("empty")) {
            // Answers are keyed by the first variable asked for. Here the key is present but its
            // series is empty, which the notifier must report as missing data and not as a
            // failure.
            co_return training::VariableSamples{{variables.front(), training::IntSeries{}}};
        }
        if (sessionId == QStringLiteral("reals")) {
            training::RealSeries::Builder builder;
            // One fractional value in a real series leaves no whole number to sort into zones.
            builder.insert(start, 120.5);
            co_return training::VariableSamples{{variables.front(), std::move(builder).build()}};
        }
        co_return training::VariableSamples{{variables.front(), heartRates(40)}};
    };
}

// The order of the members matters: the loader takes the list, so the list is built before the
// notifier, and the spy needs a notifier that already exists.
struct NotifierFixture : ::testing::Test
{
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    CumulativeHRZoneNotifier notifier{athleteWith(fiveZones()), scriptedLoader(asked)};
    QSignalSpy changed{&notifier, &CumulativeHRZoneNotifier::changed};

    void load(const QString &id) { tavrolo::testing::awaitTask(notifier.loadSessionData(id)); }
};

TEST_F(NotifierFixture, LoadsOnceAndSkipsTheSameSessionAfterASuccess)
{
    load(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 2) << "loading, then the result";
    ASSERT_TRUE(notifier.data());
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_FALSE(notifier.error());
    EXPECT_EQ(notifier.data()->zones.size(), 5U);
    EXPECT_EQ(notifier.data()->startTime, start);

    // The same id after a success returns early: the loader is not asked again and no signal is
    // sent.
    load(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 2) << "nothing new, no notification";
    EXPECT_EQ(asked->size(), 1);
}

TEST_F(NotifierFixture, TheFailuresAndARetryAfterOne)
{
    // The text of a thrown exception is appended to a fixed prefix, while an empty series has a
    // message of its own.
    const std::pair<const char *, const char *> cases[] = {
        {"empty", "No heart rate data available for this session"},
        {"failing", "Failed to load HR data: sample store is closed"},
        {"reals", "Failed to load HR data: no heart rate value is a whole number"},
    };
    for (const auto &[id, error] : cases) {
        SCOPED_TRACE(id);
        // The cases share one notifier, so the spy is emptied to count the two signals of this
        // load alone. The error of the case before must also give way to the new one.
        changed.clear();
        load(QString::fromLatin1(id));
        EXPECT_EQ(notifier.error(), QString::fromLatin1(error));
        EXPECT_FALSE(notifier.data());
        EXPECT_FALSE(notifier.isLoading());
        EXPECT_EQ(changed.count(), 2);
    }
    // The id is the same as in the last case, yet the loader is asked a second time: skipping
    // applies after a success, not after an error.
    load(QStringLiteral("reals"));
    EXPECT_EQ(asked->count(QStringLiteral("reals")), 2) << "a failed session loads again";
}

TEST(CumulativeHRZoneNotifierTest, NoZonesConfigured)
{
    auto asked = std::make_shared<QStringList>();
    // Without zones the load ends in an error even though the loader would have heart rates for
    // this id.
    CumulativeHRZoneNotifier notifier(athleteWith({}), scriptedLoader(asked));
    tavrolo::testing::awaitTask(notifier.loadSessionData(QStringLiteral("a")));
    EXPECT_EQ(notifier.error(), QStringLiteral("No heart rate zones configured"));
    EXPECT_FALSE(notifier.data());
}

TEST_F(NotifierFixture, OnlyTheNewestLoadLands)
{
    // The slow load is started but not awaited, so it is still sleeping when "b" is requested and
    // completes.
    auto slow = notifier.loadSessionData(QStringLiteral("slow"));
    load(QStringLiteral("b"));
    ASSERT_TRUE(notifier.data());
    // The count is taken after "b" has landed; the late answer of the slow load must neither raise
    // it nor replace the data or the session id.
    const int afterB = static_cast<int>(changed.count());
    tavrolo::testing::awaitTask(std::move(slow));
    EXPECT_EQ(notifier.sessionId(), QStringLiteral("b"));
    EXPECT_TRUE(notifier.data());
    EXPECT_EQ(changed.count(), afterB) << "the older load ends silently";
}

TEST_F(NotifierFixture, ClearAndDisposeDropARunningLoad)
{
    auto running = notifier.loadSessionData(QStringLiteral("a"));
    // Clearing sends its own signal at once, the second after the one for loading. When the
    // dropped load then finishes, it must not bring back its data or its id.
    notifier.clear();
    EXPECT_EQ(changed.count(), 2) << "loading, then cleared";
    tavrolo::testing::awaitTask(std::move(running));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(notifier.data());
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_TRUE(notifier.sessionId().isEmpty());

    running = notifier.loadSessionData(QStringLiteral("a"));
    // Disposing sends no signal, so the count goes from 2 to 3 through the start of the new load
    // alone. The later clear and load leave it at 3.
    notifier.dispose();
    tavrolo::testing::awaitTask(std::move(running));
    EXPECT_EQ(changed.count(), 3) << "only the start of the load";
    EXPECT_FALSE(notifier.data());
    notifier.clear();
    load(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 3) << "a disposed notifier does nothing";
}

TEST(CumulativeHRZoneNotifierTest, TheNotifierMayGoAwayDuringALoad)
{
    auto asked = std::make_shared<QStringList>();
    auto notifier =
        std::make_unique<CumulativeHRZoneNotifier>(athleteWith(fiveZones()), scriptedLoader(asked));
    auto running = notifier->loadSessionData(QStringLiteral("a"));
    // The notifier is destroyed while the loader sleeps. Its coroutine must still run to its end
    // without touching the notifier, or awaiting the task would read freed memory.
    notifier.reset();
    tavrolo::testing::awaitTask(std::move(running));
    EXPECT_EQ(asked->size(), 1);
}

// Makes points 30.5 s apart in which the zone with index z gains z × 0.5 minutes per point. Zone 0
// thus stays flat at 0, and zone 5 reaches 47.5 minutes at its twentieth point.
zones::CumulativeZoneTimeData chartData(int zoneCount, int pointCount)
{
    zones::CumulativeZoneTimeData data;
    data.startTime = start;
    for (int zone = 0; zone < zoneCount; ++zone) {
        data.zones.push_back({.name = QStringLiteral("Zone %1").arg(zone + 1),
                              .lowerBound = 100 + zone * 20,
                              .upperBound = 120 + zone * 20});
        auto &points = data.points[zone];
        for (int i = 0; i < pointCount; ++i) {
            points.push_back({start.add(std::chrono::milliseconds(i * 30'500)), i * 0.5 * zone});
        }
    }
    return data;
}

TEST(CumulativeZoneChartModelTest, MinutesRoundTheSecondsBeforeSplitting)
{
    // From an hour in a zone the hours stand apart: "2h 30m 0s", never "150m 0s".
    const std::pair<double, const char *> cases[] = {{12.999, "13m 0s"},
                                                     {12.0833, "12m 5s"},
                                                     {0, "0m 0s"},
                                                     {0.5, "0m 30s"},
                                                     {59.999, "1h 0m 0s"},
                                                     {150, "2h 30m 0s"},
                                                     {229.45, "3h 49m 27s"}};
    for (const auto &[minutes, text] : cases) {
        EXPECT_EQ(formatZoneMinutes(minutes), QString::fromLatin1(text));
    }
}

TEST(CumulativeZoneChartModelTest, ZoneColoursAboveTheFifthFollowTheTheme)
{
    EXPECT_EQ(cumulativeZoneColor(0, false).argb, 0xFF9AA5B1U);
    EXPECT_EQ(cumulativeZoneColor(4, true).argb, 0xFFE0524DU);
    // Past the five fixed colours the line is white or black, depending on the flag, with an alpha
    // of 0x8A, which is 138.
    EXPECT_EQ(cumulativeZoneColor(5, true).argb, 0x8AFFFFFFU);
    EXPECT_EQ(cumulativeZoneColor(5, false).argb, 0x8A000000U);
    EXPECT_EQ(cumulativeZoneColor(5, false).alpha(), 138);
}

TEST(CumulativeZoneChartModelTest, LinesXRangeAndDots)
{
    // Twenty points is the first count without dots; the same call with 19 points further down
    // still draws them.
    const auto data = chartData(6, 20);
    const auto canvas = cumulativeZoneCanvasData(data, true, 600, {});
    ASSERT_EQ(canvas.lineSeries.size(), 6U);
    EXPECT_FALSE(canvas.lineSeries[0].showDots) << "20 points draw no dots";
    EXPECT_EQ(canvas.lineSeries[5].color.argb, 0x8AFFFFFFU);
    // The fill under a line has an opacity of 0.35 whatever the alpha of the line itself: 0.35 ×
    // 255 rounds to 89.
    EXPECT_EQ(canvas.lineSeries[5].areaBelow->alpha(), std::lround(0.35 * 255));
    EXPECT_EQ(canvas.minX, 0);
    EXPECT_EQ(canvas.maxX, 579) << "19 × 30.5 s, truncated";
    // The top, a little above the highest line, ends on the label grid ("195.13" never).
    ASSERT_TRUE(canvas.titles.left.interval.has_value());
    const double interval = *canvas.titles.left.interval;
    // The highest line ends at 9.5 × 5 = 47.5, and 5 percent on top gives 49.875. The axis must
    // end on the first multiple of the interval at or above that; an interval of 10, for example,
    // would give 50.
    EXPECT_GE(canvas.maxY, 9.5 * 5 * 1.05);
    EXPECT_LT(canvas.maxY, 9.5 * 5 * 1.05 + interval);
    EXPECT_DOUBLE_EQ(std::fmod(canvas.maxY, interval), 0.0);
    EXPECT_TRUE(cumulativeZoneCanvasData(chartData(2, 19), true, 600, {}).lineSeries[0].showDots);

    // Zones without points count as no data, just as points without zones would have nowhere to be
    // drawn.
    EXPECT_FALSE(hasCumulativeZoneData(chartData(0, 5)));
    EXPECT_FALSE(hasCumulativeZoneData(chartData(3, 0)));
    EXPECT_TRUE(hasCumulativeZoneData(chartData(1, 1)));
    // The x values are whole seconds, so 30.5 becomes 30, and they are listed zone after zone
    // without merging equal ones.
    EXPECT_EQ(cumulativeZoneXValues(chartData(2, 3)), (std::vector<double>{0, 30, 61, 0, 30, 61}));
}

// The bottom labels of a run of 58:14 and a ride of 3:49:27: the start and whole clock steps
// from it, in minutes and seconds under an hour and hours past it, never the end's odd time.
TEST(CumulativeZoneChartModelTest, BottomLabelsStandAtClockStepsFromTheStart)
{
    // 4600 s are 1:16:40, so at a width of 800 with steps of 15 minutes the last label is 1:15:00
    // and the end itself gets none.
    const struct
    {
        int seconds;
        double width;
        QStringList labels;
    } cases[] = {
        {3494, 480, {"0:00", "10:00", "20:00", "30:00", "40:00", "50:00"}},
        {13767, 480, {"0:00", "1:00:00", "2:00:00", "3:00:00"}},
        {4600, 800, {"0:00", "15:00", "30:00", "45:00", "1:00:00", "1:15:00"}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        zones::CumulativeZoneTimeData data;
        data.startTime = start;
        data.zones = fiveZones();
        // Two points in the first zone are enough to set the length of the axis; the other zones
        // have none.
        data.points[0] = {{start, 0.0}, {start.add(std::chrono::seconds(c.seconds)), 20.0}};
        const auto canvas = cumulativeZoneCanvasData(data, true, c.width, {});
        const auto &bottom = canvas.titles.bottom;
        ASSERT_TRUE(bottom.interval);
        QStringList labels;
        // The ticks are computed from the canvas's own range, interval and origin, so the test
        // reads the labels that these settings produce and not a list kept elsewhere.
        for (const double tick : chart_core::chartTickValues(canvas.minX,
                                                             canvas.maxX,
                                                             bottom.interval,
                                                             bottom.includeMin,
                                                             bottom.includeMax,
                                                             bottom.tickOrigin.value_or(0.0)))
            labels << bottom.labelBuilder(tick, {}).text;
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(CumulativeZoneChartModelTest, TheTooltipReadsEachZoneAtTheHoveredTime)
{
    const auto data = chartData(2, 5);
    EXPECT_FALSE(cumulativeZoneTooltip(data, std::nullopt, false));
    // The points lie at 0, 30.5, 61, 91.5 and 122 s, so a hover at 62.7 s reads the one at 61 s.
    const auto tooltip = cumulativeZoneTooltip(data, 62.7, false);
    ASSERT_TRUE(tooltip);
    // The clock time is the local one, like every other session chart's.
    const auto local = start.add(std::chrono::seconds(61)).toLocal();
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(local.hour(), 2, 10, QLatin1Char('0'))
                              .arg(local.minute(), 2, 10, QLatin1Char('0'))
                              .arg(local.second(), 2, 10, QLatin1Char('0'));
    // The elapsed part is the hovered time cut to whole seconds, 62, while the clock belongs to
    // the point at 61 s.
    EXPECT_EQ(tooltip->title, QStringLiteral("00:01:02 (") + clock + u')');
    ASSERT_EQ(tooltip->entries.size(), 2U);
    EXPECT_EQ(tooltip->entries[1].label, QStringLiteral("Zone 2"));
    // The second zone gains half a minute per point, and the point at 61 s is the third: 2 × 0.5 =
    // 1 minute.
    EXPECT_EQ(tooltip->entries[1].value, QStringLiteral("1m 0s"));
    EXPECT_EQ(tooltip->entries[1].color.argb, 0xFF4A90C2U);

    auto longRide = chartData(1, 2);
    // Hours must run on past 24 and past two digits, so the last point is moved to 101 hours.
    longRide.points[0][1].timestamp = start.add(std::chrono::hours(101));
    EXPECT_TRUE(cumulativeZoneTooltip(longRide, 101 * 3600.0, false)
                    ->title->startsWith(QStringLiteral("101:00:00 (")));
}

} // namespace
} // namespace tavrolo::training_charts
