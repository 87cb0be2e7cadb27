/*
 * Checks the arithmetic behind axis labels: aligned ranges, label texts, step sizes and the number
 * of labels that fit. The functions are static and keep no state between the calls, so most tests
 * are tables of input and expected result. They build on one another: the number of labels that
 * fit gives a raw step, which is rounded up to a readable one, and the ticks at that step are
 * turned into text. Ranges are passed with the maximum before the minimum.
 */
#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include "ui_kit/chart_core/chart_canvas_data.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using Adapter = ChartAxisLabelAdapter;

const QString durationMetric = QStringLiteral("training.duration");

TEST(ChartAxisLabelAdapterTest, ASecondaryAxisIsAlignedToThePrimaryGrid)
{
    // The primary range 0 to 100 has two label intervals of 50. The secondary range 7 split in two
    // gives 3.5, which rounds up to 5, so it runs from 0 to 10 and its labels fall on the same
    // grid lines.
    const auto aligned = Adapter::alignSecondaryRange(100, 0, 7, 0);
    ASSERT_TRUE(aligned);
    EXPECT_DOUBLE_EQ(aligned->first, 0);
    EXPECT_DOUBLE_EQ(aligned->second, 10);

    // Two label intervals of 20 from a multiple of 20.
    const auto shifted = Adapter::alignSecondaryRange(100, 0, 60, 25);
    ASSERT_TRUE(shifted);
    EXPECT_DOUBLE_EQ(shifted->first, 20);
    EXPECT_DOUBLE_EQ(shifted->second, 60);

    // A flat range on either axis gives no interval to align, so the result is empty.
    EXPECT_FALSE(Adapter::alignSecondaryRange(100, 0, 5, 5));
    EXPECT_FALSE(Adapter::alignSecondaryRange(0, 0, 7, 0));
}

// Large numbers are shortened with one decimal, which 12000 keeps even when it is zero. 9999 is
// still written out, and whole numbers below that carry no decimal.
TEST(ChartAxisLabelAdapterTest, YLabelsWithoutAMetricAreShortNumbers)
{
    const std::pair<double, const char *> cases[] = {
        {1234567, "1.2M"},
        {-2500000, "-2.5M"},
        {12000, "12.0k"},
        {12.34, "12.3"},
        {12.5, "12.5"},
        {9999, "9999"},
        {0, "0"},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Adapter::formatY({}, value), QString::fromUtf8(expected));
    }
}

// Values come in base units: 5400 seconds, 5000 metres, and 10 metres per second, which is 36
// km/h.
TEST(ChartAxisLabelAdapterTest, YLabelsOfAMetricUseItsFormatter)
{
    struct Case
    {
        const char *metric;
        double value;
        const char *expected;
    };

    const Case cases[] = {
        {"training.duration", 5400, "01:30:00"},
        {"training.distance", 5000, "5 km"},
        {"training.distance", 5500, "5.5 km"},
        {"training.speed_average", 10, "36 km/h"},
        // A plain number from the formatter takes the short form.
        {"training.hr_average", 150, "150"},
        {"training.hr_average", 12000, "12.0k"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        EXPECT_EQ(Adapter::formatY(QString::fromUtf8(c.metric), c.value),
                  QString::fromUtf8(c.expected));
    }
}

TEST(ChartAxisLabelAdapterTest, DurationMetricsGetClockIntervals)
{
    EXPECT_TRUE(Adapter::isSecondsDuration(durationMetric));
    EXPECT_FALSE(Adapter::isSecondsDuration(QStringLiteral("training.distance")));
    EXPECT_FALSE(Adapter::isSecondsDuration({}));

    // A quarter of 2000 is 500, which suits plain numbers. For a duration it is rounded up to 600
    // seconds, so labels fall on full ten minutes.
    EXPECT_EQ(Adapter::yAxisLabelInterval(2000, 0, durationMetric), 600);
    EXPECT_EQ(Adapter::yAxisLabelInterval(2000, 0), 500);
    // A flat, missing or infinite range has no usable interval, and the caller gets an empty
    // result.
    EXPECT_FALSE(Adapter::yAxisLabelInterval(5, 5));
    EXPECT_FALSE(Adapter::yAxisLabelInterval(std::nullopt, 0));
    EXPECT_FALSE(Adapter::yAxisLabelInterval(std::numeric_limits<double>::infinity(), 0));
}

TEST(ChartAxisLabelAdapterTest, NiceIntervalsOfNumbersAndSeconds)
{
    const std::pair<double, double> numbers[] = {{0, 1}, {2.5, 5}, {25, 50}, {3.5, 5}, {0.12, 0.2}};
    for (const auto &[x, expected] : numbers) {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(Adapter::niceInterval(x), expected);
    }
    const std::pair<double, double> seconds[] = {
        {0.5, 1}, {500, 600}, {3600, 3600}, {4000, 7200}, {90000, 172800}};
    for (const auto &[x, expected] : seconds) {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(Adapter::niceTimeInterval(x), expected);
    }
}

// The step is the next larger one on a clock, or the value itself if it is already one. 660
// seconds, eleven minutes, become 15 minutes, and 50000 seconds become a full day.
TEST(ChartAxisLabelAdapterTest, ElapsedStepsAreOnesAClockIsReadIn)
{
    const std::pair<double, double> cases[] = {
        {0, 1},
        {1, 1},
        {1.5, 2},
        {40, 60},
        {582.3, 600},
        {660, 900},
        {1000, 1200},
        {1383, 1800},
        {2294.5, 3600},
        {3601, 7200},
        {11000, 14400},
        {18000, 21600},
        {50000, 86400},
        {90000, 172800},
    };
    for (const auto &[seconds, step] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_DOUBLE_EQ(Adapter::elapsedTimeStep(seconds), step);
    }
}

// Fractions of a second are cut and not rounded, so 59.9 stays 0:59. The hour part appears from
// 3600 on and does not wrap at a day. The sign is put in front of the whole text: -3725 is one
// hour, two minutes and five seconds below zero.
TEST(ChartAxisLabelAdapterTest, ElapsedTimeLabelsReadHoursPastAnHour)
{
    const std::pair<double, const char *> cases[] = {
        {0, "0:00"},
        {45, "0:45"},
        {59.9, "0:59"},
        {600, "10:00"},
        {3494, "58:14"},
        {3600, "1:00:00"},
        {4600, "1:16:40"},
        {36005, "10:00:05"},
        {101 * 3600.0, "101:00:00"},
        {-300, "-5:00"},
        {-3725, "-1:02:05"},
    };
    for (const auto &[seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(Adapter::elapsedTimeText(seconds), QString::fromLatin1(text));
    }
    // A value that is not a number gives an empty label.
    EXPECT_EQ(Adapter::elapsedTimeText(std::numeric_limits<double>::quiet_NaN()), QString());
}

// The labels of an elapsed-time axis as the canvas lays them out from the start: on whole
// clock steps, never at the odd thirds and sixths of the range (00:58:14 / 6 = 9:42.3).
TEST(ChartAxisLabelAdapterTest, ElapsedAxisTicksFallOnClockSteps)
{
    const struct
    {
        double span;
        double width;
        // How many axis units make one second: 1 for an axis in seconds, 1000 for one in
        // milliseconds.
        double unitsPerSecond;
        QStringList labels;
    } cases[] = {
        // The zone-time chart of a 58:14 run, 446 px wide: six gaps of 9:42 would fit.
        {3494, 446, 1, {"0:00", "10:00", "20:00", "30:00", "40:00", "50:00"}},
        {4600, 446, 1, {"0:00", "15:00", "30:00", "45:00", "1:00:00", "1:15:00"}},
        // A ride of 3:49:27 in milliseconds, 800 px and labels of 96 px.
        {13767, 800, 1000, {"0:00", "1:00:00", "2:00:00", "3:00:00"}},
        {100, 446, 1, {"0:00", "0:30", "1:00", "1:30"}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.span);
        const double maxX = c.span * c.unitsPerSecond;
        const double label = c.unitsPerSecond == 1 ? 56 : 96;
        // The interval is in axis units. For the first case (446 - 44) / 56 gives 7 labels and so
        // 6 gaps, and 3494 / 6 = 582.3 seconds rounds up to 600.
        const auto interval =
            Adapter::elapsedLabelInterval(label, c.width, maxX, 0, 44, c.unitsPerSecond);
        ASSERT_TRUE(interval);
        QStringList labels;
        // Ticks are divided by the units per second before they become text. The end of the range
        // gets no label of its own unless it falls on a step, so 58:14 is missing from the first
        // case.
        for (const double tick : chartTickValues(0, maxX, interval, true, false))
            labels << Adapter::elapsedTimeText(tick / c.unitsPerSecond);
        EXPECT_EQ(labels, c.labels);
    }
    // No range, no width and no units per second each leave nothing to divide by or into, so no
    // interval is returned.
    EXPECT_FALSE(Adapter::elapsedLabelInterval(56, 446, 0, 0));
    EXPECT_FALSE(Adapter::elapsedLabelInterval(56, 0, 100, 0));
    EXPECT_FALSE(Adapter::elapsedLabelInterval(56, 446, 100, 0, 44, 0));
}

TEST(ChartAxisLabelAdapterTest, BottomLabelsFitTheChartWidth)
{
    // The count is kept between 2 and 7: 100 pixels would leave room for one label, 2000 for over
    // thirty. Without a known width it is 5, and a label width of zero gives the upper limit.
    EXPECT_EQ(Adapter::bottomLabelMaxCount(std::nullopt, 56), 5);
    EXPECT_EQ(Adapter::bottomLabelMaxCount(100, 56), 2);
    EXPECT_EQ(Adapter::bottomLabelMaxCount(2000, 56), 7);
    EXPECT_EQ(Adapter::bottomLabelMaxCount(400, 0), 7);

    // (400 - 44) / 56 = 6 labels, 5 intervals over 100.
    EXPECT_EQ(Adapter::bottomLabelInterval(56, 400, 100, 0), 20);
    EXPECT_FALSE(Adapter::bottomLabelInterval(56, 400, 0, 0));
    EXPECT_FALSE(Adapter::bottomLabelInterval(56, std::numeric_limits<double>::infinity(), 10, 0));
    EXPECT_FALSE(Adapter::bottomLabelInterval(56, 0, 10, 0));

    // The stride is the item count divided by the label limit, rounded up: 12 / 5 gives 3. A limit
    // of zero counts as one, which gives 4 for four items.
    EXPECT_EQ(Adapter::bottomLabelStride(1, 5), 1);
    EXPECT_EQ(Adapter::bottomLabelStride(12, 5), 3);
    EXPECT_EQ(Adapter::bottomLabelStride(4, 5), 1);
    EXPECT_EQ(Adapter::bottomLabelStride(4, 0), 4);
}

} // namespace
} // namespace tavrolo::chart_core
