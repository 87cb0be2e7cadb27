/*
 * Checks how several sessions are drawn in one chart: series are split into a left and an optional
 * right layer, each layer becomes canvas data with its own y range, and a hovered x gives a
 * tooltip. Time on the x axis is either seconds from the start or milliseconds of the day's clock,
 * and the mode decides how ticks and titles are formatted. Layers hold pointers to the series, so
 * the series must outlive them.
 */
#include "screens/training/charts/multi_session_body_model.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::training_charts {
namespace {

using Mode = TrainingGraphXAxisDisplayMode;
using Side = TrainingGraphYAxisSide;

// Builds a series from x and y pairs alone. The points carry no clock time, so a test that needs
// one assigns it afterwards.
TrainingMultiSessionFlSeries
seriesOf(const char *name, std::vector<std::pair<double, double>> points, Side side = Side::Left)
{
    TrainingMultiSessionFlSeries series{
        .name = QString::fromLatin1(name), .points = {}, .color = Qt::red, .yAxisSide = side};
    for (const auto &[x, y] : points)
        series.points.push_back({.x = x, .y = y});
    return series;
}

TEST(MultiSessionBody, YExtentsPadByATenthPlusOne)
{
    // The padding is a tenth of the span plus one: -5 to 5 gives 2 on both sides. Data that is not
    // negative never gets a lower end below zero, so 0.5 - 2 becomes 0 while the top is 10.5 + 2 =
    // 12.5. Without points the range is 0 to 100.
    const struct
    {
        std::vector<std::pair<double, double>> points;
        double min;
        double max;
    } cases[] = {
        {{{0, 50}, {1, 50}}, 49, 51},
        {{{0, 0}, {1, 0}}, 0, 1},
        {{{0, -5}, {1, 5}}, -7, 7},
        {{{0, 0.5}, {1, 10.5}}, 0, 12.5},
        {{}, 0, 100},
    };

    for (const auto &each : cases) {
        const auto series = seriesOf("a", each.points);
        // The function takes pointers to the series, as the layers do, hence the address of the
        // local one.
        const auto [min, max] = multiSessionYExtents({&series});
        EXPECT_DOUBLE_EQ(min, each.min);
        EXPECT_DOUBLE_EQ(max, each.max);
    }
}

TEST(MultiSessionBody, LayersFollowTheSelectedSides)
{
    const std::vector<TrainingMultiSessionFlSeries> mixed = {
        seriesOf("hr", {{0, 1}}), seriesOf("power", {{0, 2}}, Side::Right)};
    const std::vector<TrainingMultiSessionFlSeries> rightOnly = {
        seriesOf("power", {{0, 2}}, Side::Right)};

    // The sizes are the series counts per layer, left layer first. With hasRight false there is
    // one layer, and in the mixed case the right-side power series is left out of it.
    const struct
    {
        const std::vector<TrainingMultiSessionFlSeries> *series;
        bool hasRight;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {&mixed, true, {1, 1}},
        {&mixed, false, {1}},
        // Only right-side series: an empty left layer keeps its 0 to 100 axis.
        {&rightOnly, true, {0, 1}},
        // The right variable belongs to another chart: its series go on the left axis.
        {&rightOnly, false, {1}},
    };

    for (const auto &each : cases) {
        const auto layers = multiSessionLayers(*each.series, each.hasRight);
        std::vector<std::size_t> sizes;
        for (const auto &layer : layers)
            sizes.push_back(layer.series.size());
        EXPECT_EQ(sizes, each.sizes);
        EXPECT_TRUE(layers.front().showLeft);
        // The first layer carries the left axis in every case, and the last one shows a right axis
        // only when there are two.
        EXPECT_EQ(layers.back().showRight, layers.size() == 2);
    }
    // The side map may name variables that this chart does not show. Power is set to the right in
    // both calls, but counts only when it is among the chart's variables.
    EXPECT_TRUE(multiSessionHasRightAxis({QStringLiteral("hr"), QStringLiteral("power")},
                                         {{QStringLiteral("power"), Side::Right}}));
    EXPECT_FALSE(
        multiSessionHasRightAxis({QStringLiteral("hr")}, {{QStringLiteral("power"), Side::Right}}));
}

TEST(MultiSessionBody, LayerDataDashesAveragesAndReservesOnlyShownSides)
{
    auto average = seriesOf("Hr avg", {{0, 1}, {10, 3}});
    average.isAverage = true;
    average.lineWidth = 2.5;
    // This is the upper of two layers: twoAxis reserves both sides, while the show flags decide
    // which side gets label text.
    const auto data =
        multiSessionLayerData({.series = {&average}, .showLeft = false, .showRight = true},
                              {.width = 400, .minX = 0, .maxX = 10, .twoAxis = true});
    ASSERT_EQ(data.lineSeries.size(), 1U);
    EXPECT_EQ(data.lineSeries[0].dashPattern, (std::vector<double>{8, 8}));
    EXPECT_TRUE(data.lineSeries[0].curved);
    EXPECT_EQ(data.lineSeries[0].width, 2.5);
    // The right layer keeps the left layer's plot but labels only its own side.
    EXPECT_EQ(data.titles.left.reservedSize, multiSessionLeftAxis);
    EXPECT_EQ(data.titles.right.reservedSize, multiSessionRightAxis);
    // Space is kept but the text is empty, so the two layers line up without drawing the same
    // labels twice. The bottom labels and the grid are also left to the first layer.
    EXPECT_EQ(data.titles.left.labelBuilder(5, {}).text, QString());
    EXPECT_EQ(data.titles.right.labelBuilder(5, {}).text, QStringLiteral("5"));
    EXPECT_EQ(data.titles.bottom.labelBuilder(3725.9, {}).text, QString());
    EXPECT_FALSE(data.showGrid);

    // A single layer with default flags reserves nothing on the right and labels the time itself.
    // 3725.9 seconds is cut to 3725, which reads 1:02:05.
    const auto left = multiSessionLayerData({.series = {&average}}, {.width = 400, .maxX = 10});
    EXPECT_EQ(left.titles.right.reservedSize, 0.0);
    EXPECT_EQ(left.titles.bottom.labelBuilder(3725.9, {}).text, QStringLiteral("1:02:05"));
}

// Both time axes tick on clock steps: from the start, or on the local clock's whole hours.
TEST(MultiSessionBody, TimeLabelsStandAtClockSteps)
{
    const auto series = seriesOf("Running 1 - Hr", {{0, 140}});
    const auto labelsOf = [](const chart_core::ChartCanvasData &data) {
        const auto &bottom = data.titles.bottom;
        QStringList labels;
        // Walks the same tick function with the layer's own axis settings, so the labels are those
        // the chart would show. Without a tick origin the steps count from zero.
        for (const double tick : chart_core::chartTickValues(data.minX,
                                                             data.maxX,
                                                             bottom.interval,
                                                             bottom.includeMin,
                                                             bottom.includeMax,
                                                             bottom.tickOrigin.value_or(0.0)))
            labels << bottom.labelBuilder(tick, {}).text;
        return labels;
    };
    // 4600 seconds take steps of 900: 15:00 up to 1:15:00, which is 4500. The ends at 0 and 4600
    // get no label.
    const auto fromStart =
        multiSessionLayerData({.series = {&series}}, {.width = 520, .minX = 0, .maxX = 4600});
    EXPECT_EQ(labelsOf(fromStart), (QStringList{"15:00", "30:00", "45:00", "1:00:00", "1:15:00"}));

    // The window runs from 07:13:20 to 10:13:20 in half hour steps. Counting from the start would
    // give 07:43:20, so the steps have to be aligned to whole hours. Local time is used to keep
    // the result the same in any time zone.
    const auto morning = common::DateTime::local(2024, 6, 3, 7, 13, 20);
    const double from = static_cast<double>(morning.millisecondsSinceEpoch());
    const auto ofDay = multiSessionLayerData(
        {.series = {&series}},
        {.width = 520, .minX = from, .maxX = from + 3 * 3'600'000.0, .mode = Mode::TimeOfDay});
    EXPECT_EQ(labelsOf(ofDay), (QStringList{"07:30", "08:00", "08:30", "09:00", "09:30", "10:00"}));
}

TEST(MultiSessionBody, TooltipTitlesTheTimeAndTheFirstSessionsClock)
{
    const auto clock = common::DateTime::local(2024, 6, 3, 10, 15, 42);
    // The hovered 3725 lies 5 seconds from both points, 3720 and 3730, which makes the tie that
    // the checks below depend on.
    auto first = seriesOf("Running 1 - Hr", {{3720, 140}, {3730, 150}});
    first.points[0].originalTimestamp = clock;
    first.points[1].originalTimestamp = clock.add(std::chrono::seconds(10));
    const auto average = seriesOf("Hr avg", {{3725, std::nan("")}});

    const auto tooltip = multiSessionTooltip({first, average}, 3725.0, Mode::TimeFromStart);
    // The title joins the hovered time, with a padded hour unlike the axis, and the clock of the
    // first session's nearest point. A win by the later point would show 10:15:52.
    EXPECT_EQ(tooltip.title, QStringLiteral("01:02:05 (10:15:42)"));
    ASSERT_EQ(tooltip.entries.size(), 2U);
    // Equally near: the earlier point wins.
    EXPECT_EQ(tooltip.entries[0].value, QStringLiteral("140.0"));
    // A series whose nearest value is not a number keeps its entry, so the rows still match the
    // series.
    EXPECT_EQ(tooltip.entries[1].value, QStringLiteral("NaN"));

    const double ms = static_cast<double>(clock.millisecondsSinceEpoch());
    EXPECT_EQ(multiSessionTooltip({seriesOf("a", {{ms, 1}})}, ms, Mode::TimeOfDay).title,
              QStringLiteral("10:15:42"));
    // The same instant is shown with seconds in the tooltip but without them on the axis.
    EXPECT_EQ(multiSessionAxisTime(ms, Mode::TimeOfDay), QStringLiteral("10:15"));
    // No hovered x means an empty tooltip, even though the series has points.
    EXPECT_TRUE(multiSessionTooltip({first}, std::nullopt, Mode::TimeFromStart).isEmpty());
}

TEST(MultiSessionBody, XValuesAreDistinctAndSorted)
{
    // The x of 1 occurs in both series and is kept once, and the unsorted input comes out in
    // ascending order.
    EXPECT_EQ(multiSessionXValues({seriesOf("a", {{5, 1}, {1, 1}}), seriesOf("b", {{1, 2}})}),
              (std::vector<double>{1, 5}));
    // Without points there is no range to report, so the result is empty rather than a made-up 0
    // to 0.
    EXPECT_FALSE(multiSessionXExtents({seriesOf("a", {})}).has_value());
}

} // namespace
} // namespace tavrolo::training_charts
