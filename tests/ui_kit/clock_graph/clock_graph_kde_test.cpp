/*
 * Tests how clock times are turned into density curves, average markers and half-hour clusters.
 * Points or ranges are grouped by label, smoothed over quarter-hour samples around a circular
 * clock, and scaled so that the highest sample is 1. Averages then draw on those curves, or on
 * ranges and points where a label has no curve. Clustering works apart from the curves and groups
 * by clock time across dates. Midnight is the recurring edge: smoothing and means cross it, while
 * cluster buckets do not.
 */
#include "ui_kit/clock_graph/clock_graph_kde.h"

#include "clock_graph_test_colors.h"
#include "support/scoped_time.h"
#include "ui_kit/clock_graph/clock_graph_clustering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::clock_graph {
namespace {

using common::DateTime;
using widget_spec::ClockFormat;

using test_colors::blue;
using test_colors::red;

// The day and second come last because few cases need them. The colour is fixed, so a test that
// checks colours has to supply another item.
ClockGraphPoint pointAt(int hour,
                        int minute,
                        const QString &label = QStringLiteral("Start"),
                        int day = 1,
                        int second = 0)
{
    return {DateTime::local(2025, 3, day, hour, minute, second), blue, label};
}

// Looks for an exact hour and minute, so callers must ask for a quarter hour on the sample grid. A
// miss records a failure and returns -1, which no density can equal, and the test goes on.
double densityAt(const ClockGraphKDECurve &curve, int hour, int minute)
{
    for (const KDESample &sample : curve.samples)
        if (sample.time.hour() == hour && sample.time.minute() == minute)
            return sample.density;
    ADD_FAILURE() << "no sample at " << hour << ":" << minute;
    return -1;
}

// Needs at least one sample, since it starts from the first. The strict comparison keeps the
// earliest of equally high samples.
QString peakOf(const ClockGraphKDECurve &curve)
{
    const KDESample *best = &curve.samples.front();
    for (const KDESample &sample : curve.samples)
        if (sample.density > best->density)
            best = &sample;
    return best->time.toQDateTime().toString(QStringLiteral("HH:mm"));
}

TEST(ClockGraphKdeTest, OnePointOnTheDayClock)
{
    const auto curves = kde::calculateFromPoints({pointAt(6, 0)}, ClockFormat::Hour24);
    ASSERT_EQ(curves.size(), 1U);
    const ClockGraphKDECurve &curve = curves.front();
    // 24 hours at four samples each make 96. They sit on a reference day, 1 January 2024, whatever
    // date the input point has.
    ASSERT_EQ(curve.samples.size(), 96U);
    EXPECT_EQ(curve.samples.front().time, DateTime::local(2024, 1, 1));
    EXPECT_EQ(curve.time, DateTime::local(2024, 1, 1));
    EXPECT_EQ(curve.maxDensity, 1.0);

    // The values follow exp(-0.5 * (d / 30)^2), with d in minutes from the point: 15 minutes give
    // exp(-0.125), 30 give exp(-0.5) and 120 give exp(-8). Both sides of the peak must match.
    const struct
    {
        int hour, minute;
        double density;
    } expected[] = {{6, 0, 1.0},
                    {5, 45, 0.8824969025845955},
                    {6, 15, 0.8824969025845955},
                    {5, 30, 0.6065306597126334},
                    {6, 30, 0.6065306597126334},
                    {4, 0, 0.00033546262790251185},
                    {8, 0, 0.00033546262790251185}};

    for (const auto &row : expected)
        EXPECT_DOUBLE_EQ(densityAt(curve, row.hour, row.minute), row.density)
            << row.hour << ":" << row.minute;
}

TEST(ClockGraphKdeTest, PeaksAndFolding)
{
    // 06:07 is 7 minutes from 06:00 and 8 from 06:15, so the peak falls on 06:00. On the 12-hour
    // clock 18:00 folds onto 06:00 and the grid halves to 48 samples.
    const struct
    {
        std::vector<ClockGraphPoint> points;
        ClockFormat format;
        std::size_t samples;
        QString peak;
    } cases[] = {
        {{pointAt(6, 7)}, ClockFormat::Hour24, 96, QStringLiteral("06:00")},
        {{pointAt(6, 0), pointAt(18, 0)}, ClockFormat::Hour12, 48, QStringLiteral("06:00")},
    };

    for (const auto &row : cases) {
        const auto curves = kde::calculateFromPoints(row.points, row.format);
        ASSERT_EQ(curves.size(), 1U);
        EXPECT_EQ(curves.front().samples.size(), row.samples);
        EXPECT_EQ(peakOf(curves.front()), row.peak);
    }
    // 23:50 lies 10 minutes from 00:00 across midnight (not 1430) and 5 from 23:45.
    const auto late = kde::calculateFromPoints({pointAt(23, 50)}, ClockFormat::Hour24).front();
    // The divisor is the value at 23:45, the sample nearest the point and so the peak that scaling
    // brings to 1. The result is about 0.959.
    EXPECT_DOUBLE_EQ(densityAt(late, 0, 0),
                     std::exp(-0.5 * (10 / 30.0) * (10 / 30.0))
                         / std::exp(-0.5 * (5 / 30.0) * (5 / 30.0)));
    const auto folded =
        kde::calculateFromPoints({pointAt(6, 0), pointAt(18, 0)}, ClockFormat::Hour12);
    // Two points folded onto the same time add up before scaling, so the peak is still 1 and not
    // 2.
    EXPECT_DOUBLE_EQ(densityAt(folded.front(), 6, 0), 1.0);
    EXPECT_EQ(folded.front().samples.back().time, DateTime::local(2024, 1, 1, 11, 45));
}

TEST(ClockGraphKdeTest, RangesCountStartMidpointAndEnd)
{
    const ClockGraphRange night{.time = DateTime::local(2025, 3, 1, 22, 0),
                                .endTime = DateTime::local(2025, 3, 2, 6, 0),
                                .wrapsAround = true,
                                .color = blue,
                                .label = QStringLiteral("Sleep")};
    // The midpoint is taken from the full timestamps: four hours into an eight-hour night falls on
    // the next date. Averaging the clock times 22:00 and 06:00 directly would give 14:00.
    EXPECT_EQ(kde::rangeMidpoint(night), DateTime::local(2025, 3, 2, 2, 0));
    const auto curves = kde::calculateFromRanges({night}, ClockFormat::Hour24);
    ASSERT_EQ(curves.size(), 1U);
    // Three equal peaks; each of 22:00, 02:00 and 06:00 holds the maximum.
    for (const int hour : {22, 2, 6})
        EXPECT_NEAR(densityAt(curves.front(), hour, 0), 1.0, 1e-9) << hour;
    // Noon is six hours from the nearest peak, twelve times the 30-minute width, so almost nothing
    // is left there.
    EXPECT_LT(densityAt(curves.front(), 12, 0), 0.01);
}

TEST(ClockGraphKdeTest, LabelsInOrderOfFirstOccurrence)
{
    // No points give no curves at all, not one flat curve, so callers must check before taking the
    // first.
    EXPECT_TRUE(kde::calculateFromPoints({}, ClockFormat::Hour24).empty());
    // The two End points share one curve although a Start point stands between them. Each curve's
    // variable is taken from its label.
    const auto curves = kde::calculateFromPoints({pointAt(7, 0, QStringLiteral("End")),
                                                  pointAt(23, 0, QStringLiteral("Start")),
                                                  pointAt(7, 30, QStringLiteral("End"))},
                                                 ClockFormat::Hour24);
    ASSERT_EQ(curves.size(), 2U);
    EXPECT_EQ(curves[0].label, QStringLiteral("End"));
    EXPECT_EQ(curves[0].variable, QStringLiteral("End"));
    EXPECT_EQ(curves[1].label, QStringLiteral("Start"));
}

TEST(ClockGraphKdeTest, CircularMeans)
{
    // Minutes are averaged around the clock: 23:30 and 00:30 meet at 0, where a plain mean would
    // give 720. 0 and 720 lie opposite each other, so 360 and 1080 would be equally central; the
    // test pins 360. An empty list gives 0.
    const struct
    {
        std::vector<int> minutes;
        int mean;
    } cases[] = {
        {{}, 0},
        {{23 * 60 + 30, 30}, 0},
        {{60, 120, 180}, 120},
        {{0, 720}, 360},
        {{1439}, 1439},
    };

    for (const auto &row : cases)
        EXPECT_EQ(kde::circularMeanMinute(row.minutes), row.mean);
}

TEST(ClockGraphKdeTest, AveragesPreferCurvesThenRangesThenPoints)
{
    // Averages taken from ranges and points are dated today, so the current day has to be fixed.
    const testing::ScopedNow now(DateTime::local(2025, 6, 10, 12, 0));
    // The curve is copied out here because the returned vector ends with this statement; a plain
    // reference into it would dangle.
    const auto curve = kde::calculateFromPoints({pointAt(6, 0)}, ClockFormat::Hour24).front();
    // Each label below offers competing sources. Start has a point at 08:00 and a curve peaking at
    // 06:00, and the curve must win.
    std::vector<ClockGraphItem> items{pointAt(8, 0), curve};
    ClockGraphRange range{.time = DateTime::local(2025, 3, 1, 22, 0),
                          .endTime = DateTime::local(2025, 3, 2, 6, 0),
                          .color = red,
                          .label = QStringLiteral("Sleep")};
    items.emplace_back(range);
    // This point shares its label with the range above; if it were mixed in, the average would
    // move away from 02:00.
    items.emplace_back(pointAt(1, 0, QStringLiteral("Sleep")));
    items.emplace_back(pointAt(23, 30, QStringLiteral("Wake")));
    items.emplace_back(pointAt(0, 30, QStringLiteral("Wake")));
    // A label that occurs on clusters alone gets no average, which is why three results are
    // expected from four labels.
    items.emplace_back(ClockGraphCluster{.time = DateTime::local(2025, 3, 1, 3, 0),
                                         .label = QStringLiteral("Only clusters")});

    const auto averages = kde::calculateAverages(items);
    ASSERT_EQ(averages.size(), 3U);
    EXPECT_EQ(averages[0].label, QStringLiteral("Start"));
    EXPECT_EQ(averages[0].time, DateTime::local(2024, 1, 1, 6, 0))
        << "the curve's peak on the reference day";
    EXPECT_EQ(averages[1].label, QStringLiteral("Sleep"));
    EXPECT_EQ(averages[1].variable, QStringLiteral("Sleep"));
    EXPECT_EQ(averages[1].time, DateTime::local(2025, 6, 10, 2, 0)) << "the range midpoint, today";
    // The colour comes from the range that supplied the average, not from the blue point with the
    // same label.
    EXPECT_EQ(averages[1].color, red);
    // 23:30 and 00:30 average to midnight and take the pinned day's date.
    EXPECT_EQ(averages[2].time, DateTime::local(2025, 6, 10, 0, 0));
    EXPECT_TRUE(kde::calculateAverages({}).empty());
}

TEST(ClockGraphClusteringTest, HalfHourBuckets)
{
    // Buckets start on the hour and half hour and exclude their end, so 06:29 and 06:30 stay apart
    // although a minute separates them. A cluster is placed at the mean minute of its members: 0
    // and 29 average 14.5, which reads 06:15. A time of 06:29:59 still belongs to the 06:00
    // bucket.
    const struct
    {
        std::vector<ClockGraphPoint> points;
        std::vector<QString> times;
        std::vector<int> counts;
    } cases[] = {
        {{pointAt(6, 10), pointAt(6, 20)}, {QStringLiteral("06:15")}, {2}},
        {{pointAt(6, 0), pointAt(6, 29)}, {QStringLiteral("06:15")}, {2}},
        {{pointAt(6, 29), pointAt(6, 30)},
         {QStringLiteral("06:29"), QStringLiteral("06:30")},
         {1, 1}},
        {{pointAt(6, 29, QStringLiteral("a"), 1, 59), pointAt(6, 0)},
         {QStringLiteral("06:15")},
         {2}},
        {{pointAt(7, 0), pointAt(23, 0), pointAt(7, 10)},
         {QStringLiteral("07:05"), QStringLiteral("23:00")},
         {2, 1}},
    };

    for (const auto &row : cases) {
        const auto clusters = clustering::clusterTimePoints(row.points);
        ASSERT_EQ(clusters.size(), row.times.size());
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            EXPECT_EQ(clusters[i].time.toQDateTime().toString(QStringLiteral("HH:mm")),
                      row.times[i]);
            EXPECT_EQ(clusters[i].count, row.counts[i]);
            // Intensity is the cluster's share of all points passed in: in the last case two of
            // three and one of three.
            EXPECT_DOUBLE_EQ(clusters[i].intensity,
                             row.counts[i] / static_cast<double>(row.points.size()));
            EXPECT_EQ(clusters[i].variable, QStringLiteral("time_points"));
        }
    }
    EXPECT_TRUE(clustering::clusterTimePoints({}).empty());
}

TEST(ClockGraphClusteringTest, ClustersSpanNightsAndRangesUseTheirStart)
{
    // Grouping ignores the date, so points two days apart share a bucket. The cluster's date and
    // label match the first point passed, while the minimum and maximum keep the real timestamps.
    const auto clusters = clustering::clusterTimePoints(
        {pointAt(6, 20, QStringLiteral("a"), 5), pointAt(6, 10, QStringLiteral("b"), 3)});
    ASSERT_EQ(clusters.size(), 1U);
    EXPECT_EQ(clusters[0].time, DateTime::local(2025, 3, 5, 6, 15));
    EXPECT_EQ(clusters[0].minTime, DateTime::local(2025, 3, 3, 6, 10));
    EXPECT_EQ(clusters[0].maxTime, DateTime::local(2025, 3, 5, 6, 20));
    EXPECT_EQ(clusters[0].label, QStringLiteral("a"));

    // Builds a range from its start and a length in hours, so cases can vary the length without
    // moving the start.
    const auto rangeFrom = [](int hour, int minute, int hours) {
        const DateTime start = DateTime::local(2025, 3, 1, hour, minute);
        return ClockGraphRange{.time = start, .endTime = start.add(std::chrono::hours(hours))};
    };
    // Lengths of one and nine hours make no difference, because the start alone selects the
    // bucket.
    EXPECT_EQ(clustering::clusterTimeRanges({rangeFrom(23, 40, 1), rangeFrom(23, 50, 9)}).size(),
              1U);
    // These starts are 20 minutes apart, but midnight is a bucket boundary and separates them.
    const auto apart = clustering::clusterTimeRanges({rangeFrom(23, 50, 1), rangeFrom(0, 10, 1)});
    ASSERT_EQ(apart.size(), 2U);
    EXPECT_EQ(apart[0].variable, QStringLiteral("time_ranges"));
}

} // namespace
} // namespace tavrolo::clock_graph
