#include "screens/training/details_view/metric_statistics.h"

#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/sample_builders.h"
#include "screens/training/details_view/compact_metrics.h"
#include "tests/features/training/fit_parser/real_world_files.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace training;
using namespace training::testing;

TrainingSession withTotals(TrainingSession session,
                           const std::function<void(TrainingSessionFields &)> &edit)
{
    TrainingSessionFields fields = session.fields();
    edit(fields);
    return TrainingSession(fields);
}

void fullTotals(TrainingSessionFields &f)
{
    f.paceAverage = 330.0;
    f.paceMax = 65.0;
    f.hrAverage = 150;
    f.hrMax = 181;
    f.speedAvg = 3.0;
    f.speedMax = 5.0;
    f.powerAverage = 210.0;
    f.powerMax = 600.0;
    f.cadenceAverage = 88.0;
    f.cadenceMax = 120.0;
    f.altitudeMin = 12.0;
}

TEST(MetricStatisticsTest, PaceTexts)
{
    const std::pair<double, const char *> cases[] = {
        {330.0, "5:30"}, {65.0, "1:05"}, {359.6, "6:00"}, {0.0, "-"}, {-3.0, "-"}};
    for (const auto &[pace, text] : cases) {
        EXPECT_EQ(statisticPaceText(pace), QString::fromLatin1(text)) << pace;
    }
}

TEST(MetricStatisticsTest, WithoutLapsMinimaAreDashesExceptAltitude)
{
    const TrainingSession session =
        withTotals(sessionOf(QStringLiteral("Running"), 600, {}), fullTotals);
    const std::vector<StatisticRow> expected{
        {"Pace", "-", "3:20", "5:30", "min/km"},
        {"Heart Rate", "-", "181", "150", "bpm"},
        {"Speed", "-", "18.0", "10.8", "km/h"},
        {"Power", "-", "600", "210", "W"},
        {"Cadence", "-", "120", "88", "rpm"},
        {"Altitude", "12", "-", "-", "m"},
    };
    EXPECT_EQ(metricStatisticRows(session, false), expected);
}

TEST(MetricStatisticsTest, MinimaFromLapSamplesOrTheSessionFallback)
{
    LapOptions options;
    options.powerSamples = seriesAt<double>({0, 1, 2}, {0.0, 150.0, 180.0});
    options.speedSamples = seriesAt<double>({0, 1}, {0.0, 0.0});
    const TrainingSession session =
        withTotals(sessionOf(QStringLiteral("Cycling"), 600, {{lapOf(600, options)}}),
                   [](TrainingSessionFields &f) {
                       fullTotals(f);
                       f.normalizedPower = 230.0;
                   });
    const std::vector<StatisticRow> rows = metricStatisticRows(session, true);
    ASSERT_EQ(rows.size(), 7U);
    // No positive pace sample: the slowest pace is the average, never faster than it. Per
    // mile: 330 s/km is 8:51 min/mi, the top speed of 5 m/s 5:22 min/mi.
    EXPECT_EQ(rows[0], (StatisticRow{"Pace", "8:51", "5:22", "8:51", "min/mi"}));
    EXPECT_EQ(rows[1].min, QStringLiteral("150")); // no heart-rate samples: the average
    EXPECT_EQ(rows[2], (StatisticRow{"Speed", "6.7", "11.2", "6.7", "mph"}));
    EXPECT_EQ(rows[3].min, QStringLiteral("150"));
    EXPECT_EQ(rows[4], (StatisticRow{"Norm. Power", "-", "-", "230", "W"}));
}

// The minimum pace and the minimum speed are the slowest samples and the maxima the stored
// fastest, so the average lies between them.
TEST(MetricStatisticsTest, PaceAndSpeedMinimaAreTheSlowestMovingSamples)
{
    struct Case
    {
        const char *name;
        const char *sport;
        std::vector<double> pace;
        std::vector<double> speed;
        double paceAverage;
        double paceMax;
        double speedAvg;
        double speedMax;
        StatisticRow paceRow;
        StatisticRow speedRow;
    };

    const std::vector<Case> cases{
        {"a sample of no speed is no pace",
         "Running",
         {296.0, 0.0, 857.0},
         {3.38, 0.0, 1.17},
         361.0,
         273.0,
         2.77,
         3.66,
         {"Pace", "14:17", "4:33", "6:01", "min/km"},
         {"Speed", "4.2", "13.2", "10.0", "km/h"}},
        // Standing still is no pace: the slowest pace and the lowest speed are over the samples
        // of at least 0.5 m/s, so a stop at the lights does not read 925:56 min/km, while a walk
        // still counts. Riding, creeping at a stop (0.018 m/s), walking the bike at 1.2 m/s.
        {"a standstill is left out, a walk counts",
         "Cycling",
         {125.0, 55555.6, 833.3, 142.9},
         {8.0, 0.018, 1.2, 7.0},
         166.7,
         125.0,
         6.0,
         8.0,
         {"Pace", "13:53", "2:05", "2:47", "min/km"},
         {"Speed", "4.3", "28.8", "21.6", "km/h"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> seconds;
        for (std::size_t second = 0; second < c.speed.size(); ++second)
            seconds.push_back(double(second));
        LapOptions options;
        options.paceSamples = seriesAt<double>(seconds, c.pace);
        options.speedSamples = seriesAt<double>(seconds, c.speed);
        const TrainingSession session =
            withTotals(sessionOf(QString::fromLatin1(c.sport), 600, {{lapOf(600, options)}}),
                       [&c](TrainingSessionFields &f) {
                           f.paceAverage = c.paceAverage;
                           f.paceMax = c.paceMax;
                           f.speedAvg = c.speedAvg;
                           f.speedMax = c.speedMax;
                       });
        const std::vector<StatisticRow> rows = metricStatisticRows(session, false);
        ASSERT_EQ(rows.size(), 2U);
        EXPECT_EQ(rows[0], c.paceRow);
        EXPECT_EQ(rows[1], c.speedRow);
    }
}

// The best pace is the pace of the top speed, whatever the session's own pace extreme holds:
// a multisport file's slowest lap's best, a slowest sample, or none.
TEST(MetricStatisticsTest, TheMaximumPaceIsTheBestThePaceOfTheTopSpeed)
{
    const struct
    {
        const char *name;
        double paceMax;
        double speedMax;
        bool miles;
        const char *max;
    } cases[] = {
        {"a multisport file's slowest lap best", 818.3, 16.95, false, "0:59"},
        {"a slowest sample as the extreme", 919.1, 14.841, false, "1:07"},
        {"no extreme kept", 0.0, 3.658, false, "4:33"},
        {"an extreme that agrees", 273.4, 3.658, false, "4:33"},
        {"per mile", 273.4, 3.658, true, "7:20"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TrainingSession session = withTotals(sessionOf(QStringLiteral("Running"), 600, {}),
                                                   [&c](TrainingSessionFields &f) {
                                                       f.paceAverage = 361.0;
                                                       f.paceMax = c.paceMax;
                                                       f.speedAvg = 2.77;
                                                       f.speedMax = c.speedMax;
                                                   });
        const std::vector<StatisticRow> rows = metricStatisticRows(session, c.miles);
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows[0].label, QStringLiteral("Pace"));
        EXPECT_EQ(rows[0].max, QString::fromLatin1(c.max));
        EXPECT_EQ(rows[0].average, c.miles ? QStringLiteral("9:41") : QStringLiteral("6:01"));
    }
}

// A pool swim's records hold no samples: its minima and maxima come from its laps, the rest
// laps (no speed) left out of pace and speed; a maximum the session lacks (a stored session
// keeps no fastest pace) comes from them too.
TEST(MetricStatisticsTest, ASwimsExtremesComeFromItsLapsWhereTheRecordsHaveNone)
{
    const auto lap =
        [](double speedAvg, double speedMax, std::int64_t hr, std::int64_t hrMax, double cadence) {
            LapOptions options;
            options.speedAvg = speedAvg;
            options.speedMax = speedMax;
            options.hrAverage = hr;
            options.hrMax = hrMax;
            options.cadenceAverage = cadence;
            return lapOf(120, options);
        };
    const TrainingSession session = withTotals(sessionOf(QStringLiteral("Swimming"),
                                                         600,
                                                         {{lap(0.9, 1.1, 100, 112, 23.0),
                                                           lap(0.0, 0.0, 77, 77, 0.0),
                                                           lap(1.05, 1.26, 108, 117, 25.0)}}),
                                               [](TrainingSessionFields &f) {
                                                   f.paceAverage = 1036.3;
                                                   f.speedAvg = 0.965;
                                                   f.hrAverage = 103;
                                                   f.cadenceAverage = 23.0;
                                               });
    const std::vector<StatisticRow> expected{
        {"Pace", "18:31", "13:14", "17:16", "min/km"},
        {"Heart Rate", "77", "117", "103", "bpm"},
        {"Speed", "3.2", "4.5", "3.5", "km/h"},
        {"Cadence", "23", "25", "23", "rpm"},
    };
    EXPECT_EQ(metricStatisticRows(session, false), expected);
}

QString shownDuration(const TrainingSession &session)
{
    for (const CompactMetric &metric : compactMetricsFor(session, false)) {
        if (metric.label == QStringLiteral("Duration")) {
            return metric.value;
        }
    }
    return {};
}

// A head unit left standing for four weeks between two stretches of riding (3,600 s and
// 3,773 s, its timer time 7,373 s): the session keeps its elapsed time, but its duration is
// the time recorded, not 670 hours; a recording without such a gap reads its elapsed time.
TEST(MetricStatisticsTest, APausedDevicesGapIsNotCountedIntoTheDuration)
{
    const auto parsed = fit_parser::parseFit(fit_parser::testing::lapWithoutTimesFile().bytes());
    ASSERT_TRUE(parsed && parsed->has_value());
    const TrainingSession &paused = **parsed;
    EXPECT_EQ(paused.duration(),
              std::chrono::seconds(fit_parser::testing::real_world::kLongElapsedSeconds));
    EXPECT_EQ(movingDuration(paused), std::chrono::seconds(7373));
    EXPECT_EQ(shownDuration(paused), QStringLiteral("02:02:53"));

    LapOptions options;
    // A sample every 5 s, a stop of 9 minutes without samples (auto pause) in between.
    options.hrSamples = seriesAt<std::int64_t>({0, 5, 10, 550, 555}, {120, 121, 122, 123, 124});
    const TrainingSession steady =
        sessionOf(QStringLiteral("Running"), 600, {{lapOf(600, options)}});
    EXPECT_EQ(movingDuration(steady), std::chrono::seconds(600));
    EXPECT_EQ(shownDuration(steady), QStringLiteral("00:10:00"));
}

TEST(MetricStatisticsTest, NormalizedPowerNeedsThePowerRow)
{
    const TrainingSession noNp =
        withTotals(sessionOf(QStringLiteral("Cycling"), 600, {}),
                   [](TrainingSessionFields &f) { f.powerAverage = 200.0; });
    const TrainingSession onlyNp =
        withTotals(sessionOf(QStringLiteral("Cycling"), 600, {}),
                   [](TrainingSessionFields &f) { f.normalizedPower = 240.0; });
    ASSERT_EQ(metricStatisticRows(noNp, false).size(), 1U);
    EXPECT_EQ(metricStatisticRows(noNp, false)[0].label, QStringLiteral("Power"));
    EXPECT_TRUE(metricStatisticRows(onlyNp, false).empty());
}

} // namespace
} // namespace tavrolo::training_details_view
