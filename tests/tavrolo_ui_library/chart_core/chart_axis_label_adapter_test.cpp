/*
 * Pins down the numbers behind chart axis labels: the aligned range of a secondary axis, the text
 * of y labels, and the spacing of labels on both axes. The adapter is called through static
 * functions with plain values, so no chart or widget is built. The groups build on one another:
 * the rounding steps checked for niceInterval and niceTimeInterval also explain the axis intervals
 * and the aligned ranges expected elsewhere.
 */
#include "tavrolo_ui_library/chart_core/chart_axis_label_adapter.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using Adapter = ChartAxisLabelAdapter;

const QString durationMetric = QStringLiteral("training.duration");

TEST(ChartAxisLabelAdapterTest, ASecondaryAxisIsAlignedToThePrimaryGrid)
{
    // Arguments run maximum before minimum, primary axis first, while the result holds the minimum
    // first. Here 7 over two intervals is 3.5, which rounds up to a step of 5, so the range ends
    // at 10.
    const auto aligned = Adapter::alignSecondaryRange(100, 0, 7, 0);
    ASSERT_TRUE(aligned);
    EXPECT_DOUBLE_EQ(aligned->first, 0);
    EXPECT_DOUBLE_EQ(aligned->second, 10);

    // Two label intervals of 20 from a multiple of 20.
    const auto shifted = Adapter::alignSecondaryRange(100, 0, 60, 25);
    ASSERT_TRUE(shifted);
    EXPECT_DOUBLE_EQ(shifted->first, 20);
    EXPECT_DOUBLE_EQ(shifted->second, 60);

    // A range without height on either axis has no grid to align to, so the result is empty.
    EXPECT_FALSE(Adapter::alignSecondaryRange(100, 0, 5, 5));
    EXPECT_FALSE(Adapter::alignSecondaryRange(0, 0, 7, 0));
}

TEST(ChartAxisLabelAdapterTest, YLabelsWithoutAMetricAreShortNumbers)
{
    // One decimal is kept once a suffix is used, even a zero as in 12.0k, while whole numbers such
    // as 9999 stay bare.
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

TEST(ChartAxisLabelAdapterTest, YLabelsOfAMetricUseItsFormatter)
{
    struct Case
    {
        const char *metric;
        double value;
        const char *expected;
    };

    // Inputs are in base units: 5400 seconds make an hour and a half, 5000 metres make 5 km, and
    // 10 m/s times 3.6 gives 36 km/h.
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

    // The same range gives 500 as a plain number, but 600 as a duration, because 500 seconds round
    // up to ten minutes.
    EXPECT_EQ(Adapter::yAxisLabelInterval(2000, 0, durationMetric), 600);
    EXPECT_EQ(Adapter::yAxisLabelInterval(2000, 0), 500);
    EXPECT_FALSE(Adapter::yAxisLabelInterval(5, 5));
    EXPECT_FALSE(Adapter::yAxisLabelInterval(std::nullopt, 0));
    EXPECT_FALSE(Adapter::yAxisLabelInterval(std::numeric_limits<double>::infinity(), 0));
}

TEST(ChartAxisLabelAdapterTest, NiceIntervalsOfNumbersAndSeconds)
{
    // Steps round up to 1, 2 or 5 times a power of ten, as 0.12 does to 0.2; zero falls back to 1.
    const std::pair<double, double> numbers[] = {{0, 1}, {2.5, 5}, {25, 50}, {3.5, 5}, {0.12, 0.2}};
    for (const auto &[x, expected] : numbers) {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(Adapter::niceInterval(x), expected);
    }
    // A value already on a step is kept, as 3600 is; 90000 seconds, just over a day, go up to two
    // days.
    const std::pair<double, double> seconds[] = {
        {0.5, 1}, {500, 600}, {3600, 3600}, {4000, 7200}, {90000, 172800}};
    for (const auto &[x, expected] : seconds) {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(Adapter::niceTimeInterval(x), expected);
    }
}

TEST(ChartAxisLabelAdapterTest, BottomLabelsFitTheChartWidth)
{
    // An unknown width gives 5 labels. Known widths are held between 2 and 7: a width of 100 has
    // room for one label of 56 yet gets 2, and a label width of 0 gives the upper bound.
    EXPECT_EQ(Adapter::bottomLabelMaxCount(std::nullopt, 56), 5);
    EXPECT_EQ(Adapter::bottomLabelMaxCount(100, 56), 2);
    EXPECT_EQ(Adapter::bottomLabelMaxCount(2000, 56), 7);
    EXPECT_EQ(Adapter::bottomLabelMaxCount(400, 0), 7);

    // (400 - 44) / 56 = 6 labels, 5 intervals over 100.
    EXPECT_EQ(Adapter::bottomLabelInterval(56, 400, 100, 0), 20);
    EXPECT_FALSE(Adapter::bottomLabelInterval(56, 400, 0, 0));
    EXPECT_FALSE(Adapter::bottomLabelInterval(56, std::numeric_limits<double>::infinity(), 10, 0));
    EXPECT_FALSE(Adapter::bottomLabelInterval(56, 0, 10, 0));

    // The stride is the label count divided by the maximum, rounded up: 12 over 5 gives 3. A
    // maximum of 0 counts as 1, so 4 labels give a stride of 4.
    EXPECT_EQ(Adapter::bottomLabelStride(1, 5), 1);
    EXPECT_EQ(Adapter::bottomLabelStride(12, 5), 3);
    EXPECT_EQ(Adapter::bottomLabelStride(4, 5), 1);
    EXPECT_EQ(Adapter::bottomLabelStride(4, 0), 4);
}

} // namespace
} // namespace tavrolo::chart_core
