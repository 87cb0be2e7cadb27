/*
 * Checks the data side of the sleep charts: the hypnogram, which shows one sleep stage per minute,
 * and the sample chart, which draws measured series over time. The hypnogram tests turn a timeline
 * of stage changes into minute points and feed those points to the canvas and tooltip functions.
 * The sample tests pass series of timed values straight to the chart and tooltip functions.
 * Hypnogram positions are point indexes, while sample positions are epoch milliseconds.
 */
#include "ui_kit/chart_core/sleep_chart_data.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;

// Display labels, distinct from the names that sleepStageName returns.
const SleepStageLabels stageLabels{.awake = QStringLiteral("Awake"),
                                   .rem = QStringLiteral("REM"),
                                   .light = QStringLiteral("Light"),
                                   .deep = QStringLiteral("Deep")};

// A local time in March 2024. The day does not roll over after midnight by itself: nightAt(1, 0)
// comes before nightAt(23, 0) unless a later day is given.
DateTime nightAt(int hour, int minute, int second = 0, int day = 1)
{
    return DateTime::local(2024, 3, day, hour, minute, second);
}

double ms(const DateTime &time)
{
    return static_cast<double>(time.millisecondsSinceEpoch());
}

TEST(SleepChartDataTest, HypnogramPointsTakeTheLatestStageOfEachMinute)
{
    // The entries are out of order on purpose. Point i stands at 23:00 plus i minutes and takes
    // the last stage begun by then, so minutes 0 to 2 are Light and 3 to 5 are Deep. Awake begins
    // at 23:05:30, after the last whole minute, and gets no point.
    const auto points = sleepHypnogramPointsFromTimeline({{nightAt(23, 5, 30), SleepStage::Awake},
                                                          {nightAt(23, 0), SleepStage::Light},
                                                          {nightAt(23, 3), SleepStage::Deep}});
    const SleepStage stages[] = {SleepStage::Light,
                                 SleepStage::Light,
                                 SleepStage::Light,
                                 SleepStage::Deep,
                                 SleepStage::Deep,
                                 SleepStage::Deep};
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].stage, stages[i]) << i;
        EXPECT_TRUE(points[i].time.isAtSameMomentAs(nightAt(23, static_cast<int>(i)))) << i;
    }
    EXPECT_EQ(sleepHypnogramPointsFromTimeline({{nightAt(1, 0), SleepStage::Rem}}).size(), 1u);
    EXPECT_TRUE(sleepHypnogramPointsFromTimeline({}).empty());
    EXPECT_EQ(sleepStageName(SleepStage::Rem), QStringLiteral("SleepStage.rem"));
}

TEST(SleepChartDataTest, AStrayFarEntryIsCutAt48Hours)
{
    const auto points = sleepHypnogramPointsFromTimeline(
        {{nightAt(23, 0), SleepStage::Light}, {DateTime::local(2031, 1, 1), SleepStage::Awake}});
    // One point per minute over 48 hours with both ends counted gives 2881. The Awake entry in
    // 2031 lies past the cut, so Light holds to the end.
    ASSERT_EQ(points.size(), 48u * 60 + 1);
    EXPECT_EQ(points.back().stage, SleepStage::Light);
    EXPECT_TRUE(points.back().time.isAtSameMomentAs(nightAt(23, 0, 0, 3)));
}

TEST(SleepChartDataTest, HypnogramLabelsEveryStrideAndEveryLevel)
{
    // Width, point count and expected stride. 480 points get 8 strides at width 500 and still 8 at
    // 1000, so more room adds no labels, while width 150 leaves 3. The stride is a whole number of
    // at least 1, even for a single point.
    const std::tuple<double, int, int> strides[] = {
        {500, 480, 60}, {150, 480, 160}, {1000, 480, 60}, {500, 1, 1}, {400, 10, 2}};
    for (const auto &[width, count, stride] : strides)
        EXPECT_EQ(hypnogramLabelStride(width, count), stride) << width << " " << count;

    // A value slightly off a level, such as 1.005, still gets its label; one halfway between
    // levels or outside 0 to 3 gets an empty text.
    const std::pair<double, const char *> levels[] = {
        {0, "Awake"}, {1.005, "REM"}, {1.5, ""}, {2, "Light"}, {3, "Deep"}, {4, ""}, {-1, ""}};
    for (const auto &[value, text] : levels)
        EXPECT_EQ(hypnogramLevelLabel(value, stageLabels), QString::fromLatin1(text)) << value;

    std::vector<std::pair<DateTime, SleepStage>> night;
    night.emplace_back(nightAt(22, 0), SleepStage::Light);
    // Both ends count, so entries 479 minutes apart make 480 points.
    night.emplace_back(nightAt(22, 0).add(std::chrono::minutes(479)), SleepStage::Light);
    const auto points = sleepHypnogramPointsFromTimeline(night);
    const ChartCanvasData data = hypnogramCanvasData(points, stageLabels, 500);
    ASSERT_EQ(data.barGroups.size(), 480u);
    EXPECT_EQ(data.titles.bottom.interval, 60.0);
    const auto &label = data.titles.bottom.labelBuilder;
    // Index 60 is an hour after 22:00. Index 30 is no multiple of the stride, and 480 is one but
    // lies past the last index, 479, so both stay blank.
    EXPECT_EQ(label(60, {}).text, QStringLiteral("23:00"));
    EXPECT_DOUBLE_EQ(label(60, {}).angle, -std::numbers::pi / 4);
    EXPECT_EQ(label(30, {}).text, QString());
    EXPECT_EQ(label(480, {}).text, QString());
    // Light sits at level 2, and its bar starts 0.4 below that.
    EXPECT_EQ(data.barGroups[0].rods[0].fromY, 1.6);
    // 480 minutes overlap on 500 pixels: square bars; apart they have round ends.
    EXPECT_EQ(data.barGroups[0].rods[0].topRadius, 0.0);
    EXPECT_EQ(hypnogramCanvasData(std::span(points).first(60), stageLabels, 500)
                  .barGroups[0]
                  .rods[0]
                  .topRadius,
              1.5);
    EXPECT_EQ(data.barGroups[0].rods[0].color, sleepStageColor(SleepStage::Light));
}

TEST(SleepChartDataTest, HypnogramCardShowsTheNearestMinute)
{
    const auto points = sleepHypnogramPointsFromTimeline(
        {{nightAt(23, 0), SleepStage::Deep}, {nightAt(23, 2), SleepStage::Rem}});
    const auto tooltip = hypnogramTooltip(points, stageLabels, 0);
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->title, QStringLiteral("23:00"));
    ASSERT_EQ(tooltip->entries.size(), 1u);
    EXPECT_EQ(tooltip->entries[0].label, QStringLiteral("Stage"));
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("Deep"));
    EXPECT_FALSE(hypnogramTooltip(points, stageLabels, std::nullopt));
    // The points are 23:00, 23:01 and 23:02, so index 3 is one past the end and gives no tooltip.
    EXPECT_FALSE(hypnogramTooltip(points, stageLabels, 3));
}

TEST(SleepChartDataTest, SampleValuesReadByKind)
{
    // Halves round away from zero: 61.5 becomes 62, -0.5 becomes -1, and 95.25 becomes 95.3 at one
    // decimal.
    const std::tuple<const char *, double, const char *> cases[] = {
        {"hr", 61.5, "62 bpm"},
        {"hrv", 44.4, "44 ms"},
        {"breathing", 14.26, "14.3 /min"},
        {"spo2", 95.25, "95.3"},
        {"hr", -0.5, "-1 bpm"},
    };
    for (const auto &[kind, value, text] : cases)
        EXPECT_EQ(sleepSampleValueText(QString::fromLatin1(kind), value),
                  QString::fromLatin1(text));
}

TEST(SleepChartDataTest, SampleLabelsFallOnClockSteps)
{
    const double start = ms(nightAt(23, 0));
    // The interval depends on both width and span. At width 600, 8 hours get a step of 2 hours and
    // 30 minutes a step of 15; at width 100 the step grows to the whole 48 hours. A zero span or
    // zero width gives no interval.
    EXPECT_EQ(sleepSampleBottomInterval(600, start, start + 8 * 3'600'000.0), 7'200'000.0);
    EXPECT_EQ(sleepSampleBottomInterval(600, start, start + 30 * 60'000.0), 900'000.0);
    EXPECT_EQ(sleepSampleBottomInterval(100, start, start + 48 * 3'600'000.0), 48 * 3'600'000.0);
    EXPECT_FALSE(sleepSampleBottomInterval(600, start, start));
    EXPECT_FALSE(sleepSampleBottomInterval(0, start, start + 1000));
}

TEST(SleepChartDataTest, SampleChartKeepsSeriesWithSamples)
{
    const std::vector<SleepSampleSeries> series{
        {.kind = QStringLiteral("hr"),
         .label = QStringLiteral("Heart rate"),
         .points = {{nightAt(23, 0), 50}, {nightAt(23, 10), 60}}},
        {.kind = QStringLiteral("hrv"), .label = QStringLiteral("HRV")},
        {.kind = QStringLiteral("hrv"),
         .label = QStringLiteral("HRV"),
         .points = {{nightAt(23, 5), 40}, {nightAt(23, 10), 44.4}}}};
    const SleepSampleChart chart = sleepSampleChart(series, 600);
    // The second series has no points and is dropped, which leaves two lines.
    EXPECT_EQ(chart.canvas.lineSeries.size(), 2u);
    // The x values are merged over the series, sorted and without duplicates: 23:10 occurs in both
    // series but is listed once.
    EXPECT_EQ(chart.xValues,
              (std::vector{ms(nightAt(23, 0)), ms(nightAt(23, 5)), ms(nightAt(23, 10))}));
    EXPECT_EQ(chart.canvas.minX, ms(nightAt(23, 0)));
    EXPECT_EQ(chart.canvas.maxX, ms(nightAt(23, 10)));
    // The y bounds are checked as limits, which leaves the chart free to pad beyond 40 and 60.
    EXPECT_LE(chart.canvas.minY, 40);
    EXPECT_GE(chart.canvas.maxY, 60);
    EXPECT_TRUE(sleepSampleChart(std::span(series).subspan(1, 1), 600).canvas.lineSeries.empty());
}

TEST(SleepChartDataTest, SampleCardTakesEachSeriesNearestSample)
{
    const std::vector<SleepSampleSeries> series{
        {.kind = QStringLiteral("hr"),
         .label = QStringLiteral("Heart rate"),
         .points = {{nightAt(23, 0), 50}, {nightAt(23, 10), 61.5}}},
        {.kind = QStringLiteral("hrv"),
         .label = QStringLiteral("HRV"),
         .points = {{nightAt(23, 4), 40}, {nightAt(23, 6), 44.4}}}};
    // 23:05 lies as far from 23:04 as from 23:06 (the earlier wins) and nearer 23:10 than 23:00
    // by a second.
    const auto tooltip = sleepSampleTooltip(series, ms(nightAt(23, 5, 1)));
    ASSERT_TRUE(tooltip);
    // The title is the time of the first series' chosen sample, not the asked time of 23:05:01 nor
    // the closer 23:06 of the second series.
    EXPECT_EQ(tooltip->title, QStringLiteral("23:10"));
    ASSERT_EQ(tooltip->entries.size(), 2u);
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("62 bpm"));
    EXPECT_EQ(tooltip->entries[1].value, QStringLiteral("44 ms"));
    EXPECT_EQ(sleepSampleTooltip(series, ms(nightAt(23, 5)))->entries[1].value,
              QStringLiteral("40 ms"));
    // A time before the first sample still finds one, as nearness has no limit here.
    EXPECT_EQ(sleepSampleTooltip(series, ms(nightAt(22, 0)))->title, QStringLiteral("23:00"));
    EXPECT_FALSE(sleepSampleTooltip(series, std::nullopt));
    EXPECT_EQ(tooltip->entries[0].icon, kit_core::IconGlyph{58021});
}

} // namespace
} // namespace tavrolo::chart_core
