/*
 * Turns a night's stage timeline and its sample series into canvas data, tooltip cards and label
 * texts for two charts. For the hypnogram, sleepHypnogramPointsFromTimeline first spreads the
 * timeline into one point per minute; hypnogramCanvasData then draws these points with their index
 * as x, and hypnogramTooltip reads the same list by index. The sample chart instead keeps epoch
 * milliseconds as x, both in sleepSampleChart and in the hover position that sleepSampleTooltip
 * takes. Both charts share the clock text and the stage or value texts, so axis labels and cards
 * read alike.
 */
#include "ui_kit/chart_core/sleep_chart_data.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/internal/minute_timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

namespace tavrolo::chart_core {

namespace {

// Indexed by the numeric value of SleepStage, as are the colours below, so both arrays must keep
// the enum's order and gain an entry with each new stage.
constexpr std::array sleepStageNames{"awake", "rem", "light", "deep"};
constexpr std::array sleepStageColors{0xFF64748BU, 0xFF7E22CEU, 0xFF0284C7U, 0xFF3730A3U};
constexpr std::int64_t minuteMs = 60'000;
constexpr double levelTolerance = 0.01;
constexpr int minHypnogramLabels = 3;
constexpr int maxHypnogramLabels = 8;
// In radians: minus 45 degrees.
constexpr double slantedLabel = -std::numbers::pi / 4;
// The clock steps of the sample chart's time labels: 15 min, 30 min, 1, 2, 3, 4, 6 and 12 h.
constexpr std::array sampleLabelSteps{900'000.0,
                                      1'800'000.0,
                                      3'600'000.0,
                                      7'200'000.0,
                                      10'800'000.0,
                                      14'400'000.0,
                                      21'600'000.0,
                                      43'200'000.0};
// The icon font's wave glyph the sample card shows instead of a swatch.
constexpr char16_t sampleEntryGlyph = 58021;

// Scales, rounds and scales back before formatting: 14.25 with one decimal becomes 142.5, then
// 143, then "14.3"; -2.5 with none gives "-3".
QString roundedHalfAway(double value, int decimals)
{
    // Halves away from zero, as the card's texts read.
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale, 'f', decimals);
}

} // namespace

QString sleepStageName(SleepStage stage)
{
    // at() throws std::out_of_range for a value beyond the four stages, where SleepStageLabels::of
    // falls back to a text instead.
    return QStringLiteral("SleepStage.")
           + QLatin1String(sleepStageNames.at(static_cast<std::size_t>(stage)));
}

ArgbColor sleepStageColor(SleepStage stage)
{
    return {sleepStageColors.at(static_cast<std::size_t>(stage))};
}

// The reference points into this object, so it must not be kept longer than the labels themselves.
const QString &SleepStageLabels::of(SleepStage stage) const
{
    switch (stage) {
    case SleepStage::Awake:
        return awake;
    case SleepStage::Rem:
        return rem;
    case SleepStage::Light:
        return light;
    case SleepStage::Deep:
        return deep;
    }
    // Reached only by a value cast from a number outside the enumerators.
    return awake;
}

QString clockTextOfMs(double epochMs)
{
    // The cast drops any fraction of a millisecond; both fields are padded to two digits, so five
    // past seven reads "07:05".
    const auto time =
        common::DateTime::fromMillisecondsSinceEpoch(static_cast<std::int64_t>(epochMs));
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// Takes the timeline by value because it is sorted in place. Entries of Awake at 23:00 and Deep at
// 23:03 give four points: Awake for 23:00 to 23:02 and Deep for 23:03.
std::vector<SleepHypnogramDataPoint>
sleepHypnogramPointsFromTimeline(std::vector<std::pair<common::DateTime, SleepStage>> timeline)
{
    std::vector<SleepHypnogramDataPoint> points;
    if (timeline.empty())
        return points;
    const auto [first, last] = internal::sortMinuteTimeline(timeline, "Hypnogram");
    // Both ends get a point, hence the + 1: a span of 180,000 ms makes 3 + 1 = 4 points.
    points.reserve(static_cast<std::size_t>((last - first) / minuteMs + 1));
    std::size_t cursor = 0;
    for (std::int64_t minute = first; minute <= last; minute += minuteMs) {
        // The cursor only moves forward, which works because minutes and sorted entries both
        // ascend; the whole fill is one pass. When several entries fall due by the same minute,
        // the last of them gives the stage.
        while (cursor + 1 < timeline.size()
               && timeline[cursor + 1].first.millisecondsSinceEpoch() <= minute)
            ++cursor;
        points.push_back(
            {common::DateTime::fromMillisecondsSinceEpoch(minute), timeline[cursor].second});
    }
    return points;
}

bool minuteBarsOverlap(double plotWidth, std::size_t minutes, double barWidth)
{
    // An empty chart never overlaps, and testing that first avoids a division by zero. A day of
    // 1440 minutes on a plot 720 wide leaves 0.5 per minute, less than a bar of 3, so it overlaps;
    // exactly 3 per minute does not.
    return minutes > 0 && plotWidth / static_cast<double>(minutes) < barWidth;
}

int hypnogramLabelStride(double width, int pointCount)
{
    // The lower clamp also covers a width smaller than the reserved room, and keeps the divisor
    // below from being zero or negative.
    const int target =
        std::clamp(static_cast<int>(std::floor((width - SleepHypnogramMetrics::leftReserved)
                                               / SleepHypnogramMetrics::labelWidth)),
                   minHypnogramLabels,
                   maxHypnogramLabels);
    // Divides rounding up, so that the labels do not outnumber the target. A width of 440 leaves
    // 384, room for 8 labels; 480 points then give (480 + 7) / 8 = 60, one label an hour. No
    // points would give 0, which is raised to 1.
    return std::max(1, (pointCount + target - 1) / target);
}

QString hypnogramLevelLabel(double value, const SleepStageLabels &labels)
{
    const double level = std::round(value);
    // The canvas range ends at half levels, so values such as -0.5 and 3.5 can be asked for and
    // get no text. The range test must precede the cast, which would otherwise make a stage that
    // does not exist.
    if (std::abs(value - level) > levelTolerance || level < 0 || level > 3)
        return {};
    return labels.of(static_cast<SleepStage>(static_cast<int>(level)));
}

ChartCanvasData hypnogramCanvasData(std::span<const SleepHypnogramDataPoint> points,
                                    const SleepStageLabels &labels,
                                    double width)
{
    using M = SleepHypnogramMetrics;
    ChartCanvasData data = internal::minuteBarCanvas(
        points.size(),
        [points](std::size_t i) {
            return std::pair(static_cast<double>(points[i].stage),
                             sleepStageColor(points[i].stage));
        },
        width,
        {.barWidth = M::barWidth, .roundRadius = M::barWidth / 2, .leftReserved = M::leftReserved});
    // Levels run from 0 to 3; this leaves half a level of room below Awake and above Deep.
    data.minY = -0.5;
    data.maxY = 3.5;
    // The builder holds its own copy of the labels, since it is stored in the returned data and
    // may run after the caller's labels are gone.
    data.titles.left = {.shown = true,
                        .reservedSize = M::leftReserved,
                        .interval = 1.0,
                        .labelBuilder = [labels](double value, const ChartTitleMeta &) {
                            return ChartAxisLabel{.text = hypnogramLevelLabel(value, labels)};
                        }};
    // One x unit is one minute here, so the same number serves as the axis interval and as the
    // stride in minutes.
    const int stride = hypnogramLabelStride(width, static_cast<int>(points.size()));
    data.titles.bottom = internal::minuteClockTitles(points,
                                                     {.reservedSize = M::bottomReserved,
                                                      .interval = static_cast<double>(stride),
                                                      .stride = stride,
                                                      .angle = slantedLabel});
    return data;
}

std::optional<ChartTooltipData> hypnogramTooltip(std::span<const SleepHypnogramDataPoint> points,
                                                 const SleepStageLabels &labels,
                                                 std::optional<int> nearestIndex)
{
    // The argument is a position in points, not a time; the caller has already looked it up. An
    // unset, negative or too large index gives no card.
    if (!nearestIndex || *nearestIndex < 0
        || static_cast<std::size_t>(*nearestIndex) >= points.size())
        return std::nullopt;
    const SleepHypnogramDataPoint &point = points[static_cast<std::size_t>(*nearestIndex)];
    return ChartTooltipData{
        .title = clockTextOfMs(static_cast<double>(point.time.millisecondsSinceEpoch())),
        .entries = {{.label = QStringLiteral("Stage"),
                     .value = labels.of(point.stage),
                     .color = sleepStageColor(point.stage)}}};
}

QString sleepSampleValueText(const QString &kind, double value)
{
    // Kinds are compared exactly, case included. An unknown kind gets no unit: 97.25 reads "97.3".
    if (kind == u"hr")
        return roundedHalfAway(value, 0) + QStringLiteral(" bpm");
    if (kind == u"hrv")
        return roundedHalfAway(value, 0) + QStringLiteral(" ms");
    if (kind == u"breathing")
        return roundedHalfAway(value, 1) + QStringLiteral(" /min");
    return roundedHalfAway(value, 1);
}

std::optional<double> sleepSampleBottomInterval(double width, double minX, double maxX)
{
    using M = SleepSampleChartMetrics;
    // The adapter is given the maximum before the minimum, the reverse of this function's own
    // parameters.
    const auto base = ChartAxisLabelAdapter::bottomLabelInterval(
        M::labelWidth, width, maxX, minX, M::leftReserved);
    if (!base)
        return std::nullopt;
    // The steps ascend, so the first one that is large enough is the smallest: a base of 4,320,000
    // ms (1 h 12 min) becomes 2 h. A base above 12 h is returned unrounded.
    for (const double step : sampleLabelSteps) {
        if (step >= *base)
            return step;
    }
    return base;
}

SleepSampleChart sleepSampleChart(std::span<const SleepSampleSeries> series, double width)
{
    using M = SleepSampleChartMetrics;
    SleepSampleChart chart;
    std::set<double> distinct;
    // Starting from opposite infinities lets the first sample set both bounds.
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -minY;
    for (const SleepSampleSeries &one : series) {
        // Skipped series leave no empty line behind, so a line's index in the canvas can differ
        // from its series' index.
        if (one.points.empty())
            continue;
        ChartLineSeries line{.color = one.color, .width = M::lineWidth};
        line.spots.reserve(one.points.size());
        for (const SleepSamplePoint &point : one.points) {
            const auto x = static_cast<double>(point.time.millisecondsSinceEpoch());
            line.spots.push_back({x, point.value});
            // The set sorts the times and merges those that several series share, so its ends are
            // also the x range.
            distinct.insert(x);
            minY = std::min(minY, point.value);
            maxY = std::max(maxY, point.value);
        }
        chart.canvas.lineSeries.push_back(std::move(line));
    }
    // Needed before the steps below: front() and back() require a value, and the y bounds are
    // still infinite here.
    if (chart.canvas.lineSeries.empty())
        return chart;
    chart.xValues.assign(distinct.begin(), distinct.end());
    ChartCanvasData &data = chart.canvas;
    data.padding = minuteChartLabelPadding;
    data.minX = chart.xValues.front();
    data.maxX = chart.xValues.back();
    const auto yInterval = ChartAxisLabelAdapter::yAxisLabelInterval(maxY, minY);
    const double pad = yInterval.value_or(1.0);
    // Widens the range outwards to whole intervals, so that values of 52 to 87 with an interval of
    // 10 give 50 to 90. Without an interval the range grows by 1 on each side, which keeps a flat
    // line off the edges.
    data.minY = yInterval ? std::floor(minY / pad) * pad : minY - 1;
    data.maxY = yInterval ? std::ceil(maxY / pad) * pad : maxY + 1;
    data.titles.left = {.shown = true,
                        .reservedSize = M::leftReserved,
                        .interval = yInterval,
                        .labelBuilder = [](double value, const ChartTitleMeta &) {
                            return ChartAxisLabel{.text =
                                                      ChartAxisLabelAdapter::formatY({}, value)};
                        }};
    data.titles.bottom = {.shown = true,
                          .reservedSize = M::bottomReserved,
                          .interval = sleepSampleBottomInterval(width, data.minX, data.maxX),
                          .includeMin = false,
                          .includeMax = false,
                          .labelBuilder = [](double value, const ChartTitleMeta &) {
                              return ChartAxisLabel{.text = clockTextOfMs(std::trunc(value)),
                                                    .angle = slantedLabel};
                          }};
    return chart;
}

std::optional<ChartTooltipData> sleepSampleTooltip(std::span<const SleepSampleSeries> series,
                                                   std::optional<double> hoveredX)
{
    if (!hoveredX)
        return std::nullopt;
    ChartTooltipData tooltip;
    for (const SleepSampleSeries &one : series) {
        if (one.points.empty())
            continue;
        const auto distance = [x = *hoveredX](const SleepSamplePoint &point) {
            return std::abs(static_cast<double>(point.time.millisecondsSinceEpoch()) - x);
        };
        // The earlier sample wins a tie: min_element keeps the first of equal ones.
        const auto nearest = std::min_element(
            one.points.begin(), one.points.end(), [&](const auto &a, const auto &b) {
                return distance(a) < distance(b);
            });
        // Only the first series with samples sets the title; later entries may belong to other
        // moments.
        if (!tooltip.title)
            tooltip.title =
                clockTextOfMs(static_cast<double>(nearest->time.millisecondsSinceEpoch()));
        tooltip.entries.push_back({.label = one.label,
                                   .value = sleepSampleValueText(one.kind, nearest->value),
                                   .color = one.color,
                                   .icon = kit_core::IconGlyph{sampleEntryGlyph}});
    }
    if (tooltip.isEmpty())
        return std::nullopt;
    return tooltip;
}

} // namespace tavrolo::chart_core
