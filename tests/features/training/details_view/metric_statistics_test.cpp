/*
 * Checks how session totals and lap samples become a statistics table whose rows hold label,
 * minimum, maximum, average and unit. The tests build a session with sessionOf, overwrite its
 * totals through withTotals and compare the rows from metricStatisticRows with exact strings, so
 * rounding and unit conversion are pinned too. Maxima and averages come from the stored totals,
 * while minima come from positive lap samples or fall back to the average; altitude is the
 * exception, with a stored minimum.
 */
#include "features/training/details_view/metric_statistics.h"

#include "features/training/model/training_session.h"
#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace training;
using namespace training::testing;

// Copies the session's fields, lets edit change the copy and builds a new session from it, so the
// laps made by sessionOf stay while the totals are replaced.
TrainingSession withTotals(TrainingSession session,
                           const std::function<void(TrainingSessionFields &)> &edit)
{
    TrainingSessionFields fields = session.fields();
    edit(fields);
    return TrainingSession(fields);
}

// Pace is in seconds per kilometre, so the maximum of 65 is smaller than the average of 330: a
// lower number is faster. Speed is in metres per second, and normalized power is left unset.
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
    // 359.6 s has to round to 360 before the split into minutes and seconds; splitting first would
    // give 5:60. Zero and negative paces show a dash.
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
    // 3.0 m/s times 3.6 is 10.8 km/h. With no laps there is no fallback to the average, unlike a
    // session whose laps merely lack usable samples.
    const std::vector<StatisticRow> expected{
        {"Pace", "-", "1:05", "5:30", "min/km"},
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
    // Zeros do not count as a minimum, so speed falls back to its average: 3.0 m/s is 6.7 mph.
    options.speedSamples = seriesAt<double>({0, 1}, {0.0, 0.0});
    const TrainingSession session =
        withTotals(sessionOf(QStringLiteral("Cycling"), 600, {{lapOf(600, options)}}),
                   [](TrainingSessionFields &f) {
                       fullTotals(f);
                       f.normalizedPower = 230.0;
                   });
    const std::vector<StatisticRow> rows = metricStatisticRows(session, true);
    ASSERT_EQ(rows.size(), 7U);
    // No positive pace sample: the slowest pace is the average, never faster than it.
    EXPECT_EQ(rows[0], (StatisticRow{"Pace", "5:30", "1:05", "5:30", "min/mi"}));
    EXPECT_EQ(rows[1].min, QStringLiteral("150")); // no heart-rate samples: the average
    EXPECT_EQ(rows[2], (StatisticRow{"Speed", "6.7", "11.2", "6.7", "mph"}));
    EXPECT_EQ(rows[3].min, QStringLiteral("150"));
    EXPECT_EQ(rows[4], (StatisticRow{"Norm. Power", "-", "-", "230", "W"}));
}

// The stored maximum pace is the fastest; the minimum is the slowest pace of the samples, so
// the average lies between them as in the speed row.
TEST(MetricStatisticsTest, PaceMinimumIsTheSlowestSample)
{
    LapOptions options;
    // The zero is skipped and 857 s, the largest pace, becomes the minimum: 14 minutes and 17
    // seconds.
    options.paceSamples = seriesAt<double>({0, 1, 2}, {296.0, 0.0, 857.0});
    options.speedSamples = seriesAt<double>({0, 1, 2}, {3.38, 0.0, 1.17});
    const TrainingSession session =
        withTotals(sessionOf(QStringLiteral("Running"), 600, {{lapOf(600, options)}}),
                   [](TrainingSessionFields &f) {
                       f.paceAverage = 361.0;
                       f.paceMax = 273.0;
                       f.speedAvg = 2.77;
                       f.speedMax = 3.66;
                   });
    const std::vector<StatisticRow> rows = metricStatisticRows(session, false);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0], (StatisticRow{"Pace", "14:17", "4:33", "6:01", "min/km"}));
    EXPECT_EQ(rows[1], (StatisticRow{"Speed", "4.2", "13.2", "10.0", "km/h"}));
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
    // Normalized power alone yields no row, since its row is added only along with the power row.
    EXPECT_TRUE(metricStatisticRows(onlyNp, false).empty());
}

} // namespace
} // namespace tavrolo::training_details_view
