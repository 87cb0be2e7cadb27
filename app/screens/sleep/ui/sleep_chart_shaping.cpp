/*
 * Turns one night's record, or the series of several nights, into values ready to draw: sample
 * points, table texts, colours, axis ranges, tooltips and canvas layers. For one night,
 * sleepChartSeries takes a list of variable keys, gets their filtered and sorted samples from
 * sleepVariablePoints and adds label, colour and mean; sleepSeriesSummary then reads such a
 * finished series. For several nights, multiNightLayer builds a layer's lines, y range, grid and
 * axes, while multiNightTooltip looks up the point nearest to the hovered x in each series. The
 * keys "hr", "hrv" and "breathing" are compared as plain strings in several functions, so a new
 * variable needs a branch in each of them.
 */
#include "screens/sleep/ui/sleep_chart_shaping.h"

#include "ui_kit/chart_core/activity_class_chart_data.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

namespace tavrolo::sleep_ui {

using chart_core::SleepHypnogramDataPoint;
using chart_core::SleepSamplePoint;
using chart_core::SleepSampleSeries;
using chart_core::SleepStage;
using sleep::SleepMultiSessionPoint;
using sleep::SleepMultiSessionSeries;
using widget_spec::ArgbColor;

namespace {

// Both texts have to end in a zero character, as u"" literals do, because fromUtf16 gets no length
// and reads up to it.
QString pick(bool finnish, const char16_t *english, const char16_t *finnishText)
{
    return QString::fromUtf16(finnish ? finnishText : english);
}

SleepStage stageOf(sleep::SleepPhase phase)
{
    // Awake leaves the switch and meets the return below, as would a value outside the enum. With
    // no default label, a compiler can still warn about a phase that has no case.
    switch (phase) {
    case sleep::SleepPhase::Rem:
        return SleepStage::Rem;
    case sleep::SleepPhase::Deep:
        return SleepStage::Deep;
    case sleep::SleepPhase::Light:
        return SleepStage::Light;
    case sleep::SleepPhase::Awake:
        break;
    }
    return SleepStage::Awake;
}

// The minimum, maximum and average of a row: the samples above 0 when there are any, else the
// stored values.
template<typename Value>
struct Statistic
{
    Value minimum{};
    Value maximum{};
    Value average{};
};

template<typename Value, typename Samples>
Statistic<Value> sampleStatistic(std::optional<Value> minimum,
                                 std::optional<Value> maximum,
                                 Value average,
                                 const Samples &samples)
{
    using Limits = std::numeric_limits<Value>;
    // The result if no sample counts. A missing minimum or maximum becomes 0, which the formatting
    // functions write as "-".
    Statistic<Value> result{minimum.value_or(0), maximum.value_or(0), average};
    Value sum = 0;
    std::size_t count = 0;
    // Start values that the first accepted sample replaces on both sides. Floating types take
    // infinity because their Limits::min() is the smallest positive number, not the lowest one;
    // integers have no infinity and use their own limits.
    Value low = Limits::has_infinity ? Limits::infinity() : Limits::max();
    Value high = Limits::has_infinity ? -Limits::infinity() : Limits::min();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Value value = samples.valueAt(i);
        // Written as "not above" so that a NaN is skipped too.
        if (!(value > 0))
            continue;
        sum += value;
        ++count;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // All three stored values are replaced together, so a row never mixes samples with stored
    // values. The count test also prevents a division by zero. With an integer Value the mean is
    // cut, not rounded: 50, 52 and 53 give 155 / 3 = 51.
    if (count > 0)
        result = {low, high, sum / static_cast<Value>(count)};
    return result;
}

// The key only selects the rule in normalizeSleepSampleValue; the caller has to pass the map that
// belongs to it. With an unknown key each sample is dropped.
template<typename Map>
std::vector<SleepSamplePoint> pointsOf(const Map &samples, const QString &key)
{
    std::vector<SleepSamplePoint> points;
    points.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (const auto value =
                normalizeSleepSampleValue(static_cast<double>(samples.valueAt(i)), key))
            points.push_back({samples.timeAt(i), *value});
    }
    // Sorting is stable, so samples with the same millisecond keep the order they have in the map.
    std::ranges::stable_sort(points, [](const SleepSamplePoint &a, const SleepSamplePoint &b) {
        return a.time.millisecondsSinceEpoch() < b.time.millisecondsSinceEpoch();
    });
    return points;
}

// Looks at the raw map, before any value is dropped. A map holding only heart rates of 0 therefore
// counts as present here, and sleepChartSeries leaves the variable out later when no points
// remain.
bool hasSamples(const sleep::Sleep &night, const QString &key)
{
    if (key == QLatin1String("hr"))
        return !night->hrSamples.empty();
    if (key == QLatin1String("hrv"))
        return !night->hrvSamples.empty();
    if (key == QLatin1String("breathing"))
        return !night->breathingSamples.empty();
    return false;
}

ArgbColor withOpacity(ArgbColor color, double opacity)
{
    // The opacity scales the alpha the colour already has. For an opaque colour at 0.5 this is 255
    // * 0.5 = 127.5, rounded to 128.
    const auto alpha = static_cast<std::uint32_t>(
        std::lround(std::clamp(opacity, 0.0, 1.0) * static_cast<double>(color.alpha())));
    // The clamp above keeps alpha within 0 to 255, so after the shift it fills just the top byte
    // and leaves red, green and blue as they were.
    return {(color.argb & 0x00FFFFFFU) | (alpha << 24)};
}

// The label is all the tooltip goes by when it chooses between a stage name and a number, so a
// hypnogram series has to carry this word in its label, in upper or lower case.
bool isHypnogramLabel(const QString &label)
{
    return label.contains(QLatin1String("hypnogram"), Qt::CaseInsensitive);
}

} // namespace

chart_core::SleepStageLabels sleepStageLabels(bool finnish)
{
    return {.awake = pick(finnish, u"Awake", u"Valve"),
            .rem = QStringLiteral("REM"),
            .light = pick(finnish, u"Light", u"Kevyt"),
            .deep = pick(finnish, u"Deep", u"Syvä")};
}

std::vector<SleepHypnogramDataPoint> sleepHypnogramPoints(const sleep::Sleep &night)
{
    std::vector<std::pair<common::DateTime, SleepStage>> timeline;
    timeline.reserve(night->hypnogram.size());
    for (std::size_t i = 0; i < night->hypnogram.size(); ++i)
        timeline.emplace_back(night->hypnogram.timeAt(i), stageOf(night->hypnogram.valueAt(i)));
    return chart_core::sleepHypnogramPointsFromTimeline(std::move(timeline));
}

QString formatStatisticInt(std::int64_t value)
{
    return value > 0 ? QString::number(value) : QStringLiteral("-");
}

// The test is made on the unrounded value: 0.04 gives "0.0" and not "-". A NaN fails the
// comparison and gives "-".
QString formatStatisticReal(double value)
{
    return value > 0 ? QString::number(value, 'f', 1) : QStringLiteral("-");
}

std::vector<SleepStatisticRow> sleepStatisticRows(const sleep::Sleep &night, bool finnish)
{
    const sleep::SleepFields &f = night.fields();
    std::vector<SleepStatisticRow> rows;
    // A stored minimum opens the row by being present, even if it is 0, while the average and the
    // maximum have to be above 0. The samples alone do not open a row; they only replace its
    // numbers.
    if (f.hrAvg > 0 || f.hrMax.value_or(0) > 0 || f.hrMin) {
        const auto hr = sampleStatistic<std::int64_t>(f.hrMin, f.hrMax, f.hrAvg, f.hrSamples);
        rows.push_back({pick(finnish, u"Heart rate", u"Syke"),
                        formatStatisticInt(hr.minimum),
                        formatStatisticInt(hr.maximum),
                        formatStatisticInt(hr.average),
                        QStringLiteral("bpm")});
    }
    // Same rule as for the heart rate: a present minimum is enough, whatever its value.
    if (f.hrvAvg > 0 || f.hrvMax > 0 || f.hrvMin) {
        const auto hrv = sampleStatistic<std::int64_t>(f.hrvMin, f.hrvMax, f.hrvAvg, f.hrvSamples);
        rows.push_back({QStringLiteral("HRV"),
                        formatStatisticInt(hrv.minimum),
                        formatStatisticInt(hrv.maximum),
                        formatStatisticInt(hrv.average),
                        QStringLiteral("ms")});
    }
    // The average is dereferenced here and below, so without one there is no breathing row, even
    // if a minimum, a maximum or samples exist. An average of 0 still gives a row when a minimum
    // or maximum is present.
    if (f.breathingAvg && (*f.breathingAvg > 0 || f.breathingMax || f.breathingMin)) {
        const auto breathing = sampleStatistic<double>(
            f.breathingMin, f.breathingMax, *f.breathingAvg, f.breathingSamples);
        rows.push_back({pick(finnish, u"Breathing rate", u"Hengitystaajuus"),
                        formatStatisticReal(breathing.minimum),
                        formatStatisticReal(breathing.maximum),
                        formatStatisticReal(breathing.average),
                        QStringLiteral("bpm")});
    }
    return rows;
}

std::optional<double> normalizeSleepSampleValue(double value, const QString &key)
{
    // Has to come before the comparisons, since positive infinity would pass both of them and then
    // spoil the mean and the range of a series.
    if (!std::isfinite(value))
        return std::nullopt;
    if (key == QLatin1String("hr") || key == QLatin1String("hrv"))
        return value > 0 ? std::optional(value) : std::nullopt;
    // A breathing rate of 0 stays a point of the line, whereas sampleStatistic skips it in the
    // table.
    if (key == QLatin1String("breathing"))
        return value >= 0 ? std::optional(value) : std::nullopt;
    return std::nullopt;
}

std::vector<SleepSamplePoint> sleepVariablePoints(const sleep::Sleep &night, const QString &key)
{
    if (key == QLatin1String("hr"))
        return pointsOf(night->hrSamples, key);
    if (key == QLatin1String("hrv"))
        return pointsOf(night->hrvSamples, key);
    if (key == QLatin1String("breathing"))
        return pointsOf(night->breathingSamples, key);
    return {};
}

QStringList availableSleepChartVariables(const sleep::Sleep &night, const QStringList &requested)
{
    QStringList available;
    // Walking the fixed list instead of the request gives the fixed order and drops duplicates and
    // unknown keys: a request of "breathing", "hr", "hr" becomes "hr", "breathing" if both have
    // samples.
    for (const QString &key : sleepChartVariables) {
        if (requested.contains(key) && hasSamples(night, key))
            available.push_back(key);
    }
    return available;
}

QString sleepVariableLabel(const QString &key, bool finnish)
{
    if (key == QLatin1String("hr"))
        return pick(finnish, u"Heart rate", u"Syke");
    if (key == QLatin1String("hrv"))
        return QStringLiteral("HRV");
    if (key == QLatin1String("breathing"))
        return pick(finnish, u"Breathing", u"Hengitys");
    // An unknown key serves as its own label.
    return key;
}

ArgbColor sleepVariableColor(const QString &key, bool dark)
{
    if (key == QLatin1String("hr"))
        return {dark ? 0xFFF44336U : 0xFFD32F2FU};
    if (key == QLatin1String("hrv"))
        return {dark ? 0xFF4CAF50U : 0xFF388E3CU};
    // Blue is for breathing and also the fallback for a key not named above.
    return {dark ? 0xFF2196F3U : 0xFF1976D2U};
}

QString formatSleepVariableValue(const QString &key, double value, bool finnish)
{
    if (key == QLatin1String("breathing"))
        return QString::number(value, 'f', 1) + u' '
               + pick(finnish, u"breath/min", u"hengitys/min");
    // Only the text is rounded; the caller's value keeps its fraction. A heart rate of 71.5 reads
    // "72 bpm", and an unknown key gives the number without a unit.
    const QString number = QString::number(static_cast<long long>(std::llround(value)));
    if (key == QLatin1String("hr"))
        return number + QStringLiteral(" bpm");
    if (key == QLatin1String("hrv"))
        return number + QStringLiteral(" ms");
    return number;
}

std::vector<SleepSampleSeries> sleepChartSeries(const sleep::Sleep &night,
                                                const QStringList &available,
                                                const QStringList &hidden,
                                                bool finnish,
                                                bool dark)
{
    std::vector<SleepSampleSeries> series;
    for (const QString &key : available) {
        if (hidden.contains(key))
            continue;
        std::vector<SleepSamplePoint> points = sleepVariablePoints(night, key);
        // A variable can be available and still have no points, because normalizing dropped them
        // all. Skipping it also keeps the division by the number of points below away from zero.
        if (points.empty())
            continue;
        // The start value 0.0 makes the running total a double; an integer 0 would cut the
        // fraction after each addition.
        const double sum =
            std::accumulate(points.begin(), points.end(), 0.0, [](double total, const auto &point) {
                return total + point.value;
            });
        const double average = sum / static_cast<double>(points.size());
        // The average has to be computed before this line, because the points are moved into the
        // series here.
        series.push_back({.kind = key,
                          .label = sleepVariableLabel(key, finnish),
                          .color = sleepVariableColor(key, dark),
                          .points = std::move(points),
                          .average = average});
    }
    return series;
}

SleepSeriesSummary sleepSeriesSummary(const SleepSampleSeries &series, bool finnish)
{
    SleepSeriesSummary summary{.label = series.label, .color = series.color};
    // A series without points gets its label and colour but no pills. Going on would dereference
    // the end iterators that minmax_element returns for an empty range.
    if (series.points.empty())
        return summary;
    const auto [low, high] =
        std::ranges::minmax_element(series.points, {}, &SleepSamplePoint::value);
    // Uses the series' kind as the key, so the pills get the unit and rounding of that variable.
    const auto format = [&](double value) {
        return formatSleepVariableValue(series.kind, value, finnish);
    };
    // The average is taken from the series and not computed again, so it has to match the points
    // the caller put there.
    summary.pills = {QStringLiteral("Max ") + format(high->value),
                     pick(finnish, u"Avg ", u"Ka ") + format(series.average),
                     QStringLiteral("Min ") + format(low->value)};
    return summary;
}

std::optional<SleepGraphRange> multiNightXRange(std::span<const SleepMultiSessionSeries> series)
{
    std::optional<SleepGraphRange> range;
    for (const SleepMultiSessionSeries &one : series) {
        if (one.points.empty())
            continue;
        // Searches all points rather than taking the first and last, so the points need not be
        // sorted here.
        const auto [low, high] =
            std::ranges::minmax_element(one.points, {}, &SleepMultiSessionPoint::x);
        // The first series with points sets both ends and later ones can only widen them: 0 to 100
        // followed by 20 to 300 gives 0 to 300.
        if (!range)
            range = SleepGraphRange{low->x, high->x};
        range->min = std::min(range->min, low->x);
        range->max = std::max(range->max, high->x);
    }
    return range;
}

SleepGraphRange multiNightYRange(std::span<const SleepMultiSessionSeries> series,
                                 bool hypnogramSelected)
{
    std::optional<double> low;
    std::optional<double> high;
    bool stageLevel = false;
    for (const SleepMultiSessionSeries &one : series) {
        for (const SleepMultiSessionPoint &point : one.points) {
            // While low and high are empty, value_or supplies the point's own y, so the first
            // point sets both.
            low = std::min(low.value_or(point.y), point.y);
            high = std::max(high.value_or(point.y), point.y);
            // One point within 0 to 5 is enough. With the hypnogram selected, y values of 3 and 60
            // therefore still give the fixed range 0 to 5.
            stageLevel = stageLevel || (point.y >= 0 && point.y <= 5);
        }
    }
    if (hypnogramSelected && stageLevel)
        return {0.0, 5.0};
    if (!low)
        return {0.0, 100.0};
    // The added 1 keeps the range from collapsing when all values are equal: a lone 60 gives 59 to
    // 61. Values from 50 to 70 get a margin of 20 * 0.1 + 1 = 3, thus 47 to 73.
    const double margin = (*high - *low) * 0.1 + 1.0;
    double lower = *low - margin;
    // Stops the margin from showing negative values for data that has none. For 0.5 to 10.5 the
    // margin is 2, and the lower end of -1.5 becomes 0.
    if (lower < 0 && *low >= 0)
        lower = 0;
    return {lower, *high + margin};
}

std::optional<double> multiNightTimeInterval(double minX, double maxX)
{
    // Written as "not less" so that a NaN at either end is refused along with an empty or reversed
    // range.
    if (!(minX < maxX))
        return std::nullopt;
    // The x values are seconds; the target is a sixth of the range in minutes. Eight hours are
    // 28800 s, so the target is 80 minutes, the first step to cover it is 120, and the result is
    // 7200 s.
    const double target = (maxX - minX) / 60.0 / 6.0;
    for (const double minutes : {1.0, 5.0, 15.0, 30.0, 60.0, 120.0, 240.0}) {
        if (minutes >= target)
            return minutes * 60.0;
    }
    // Reached when the target exceeds 240 minutes, that is for ranges longer than 24 hours. Thirty
    // hours give a target of 300 minutes and a result of 18000 s.
    return std::ceil(target) * 60.0;
}

QString elapsedTimeLabel(double seconds)
{
    // Fractions of a second are cut, so 59.9 still shows as 59 seconds.
    const auto whole = static_cast<std::int64_t>(std::trunc(seconds));
    const common::DateTime origin = common::DateTime::fromMillisecondsSinceEpoch(0, true);
    // The formatter takes a start and an end time, so the duration is passed as the span from the
    // epoch to that many seconds after it.
    return chart_core::formatActivityClassDuration(origin, origin.add(std::chrono::seconds(whole)));
}

QString multiNightStageName(int level)
{
    // The levels rise with the y axis, from Deep at the bottom to Awake at the top. There is no
    // language flag here, so axis and tooltip show these names as written.
    switch (level) {
    case 1:
        return QStringLiteral("Deep");
    case 2:
        return QStringLiteral("Light");
    case 3:
        return QStringLiteral("REM");
    case 4:
        return QStringLiteral("Awake");
    default:
        return QStringLiteral("Unknown");
    }
}

std::optional<std::size_t> nearestPointIndex(std::span<const SleepMultiSessionPoint> points,
                                             double x)
{
    if (points.empty())
        return std::nullopt;
    // The first point whose x is not less than the wanted one. The binary search is valid only if
    // the points ascend by x.
    const auto after =
        std::ranges::lower_bound(points, x, std::less<>{}, &SleepMultiSessionPoint::x);
    if (after == points.begin())
        return 0;
    // All points lie before x, so the last one is nearest.
    if (after == points.end())
        return points.size() - 1;
    const auto before = std::prev(after);
    // The earlier point wins a tie; of equal x the first is the one lower_bound skipped to.
    const auto first = std::ranges::lower_bound(
        points.begin(), after, before->x, std::less<>{}, &SleepMultiSessionPoint::x);
    // With x values 10, 20, 20, 30 and a wanted 24, after is index 3 and before is index 2, which
    // first moves back to index 1. The distances are 4 and 6, so the result is 1; a wanted 25 is a
    // tie and gives 1 as well.
    const bool earlier = x - before->x <= after->x - x;
    return static_cast<std::size_t>((earlier ? first : after) - points.begin());
}

std::vector<double> multiNightXValues(std::span<const SleepMultiSessionSeries> series)
{
    std::vector<double> xs;
    for (const SleepMultiSessionSeries &one : series) {
        for (const SleepMultiSessionPoint &point : one.points)
            xs.push_back(point.x);
    }
    // unique removes only equal neighbours, so the values have to be sorted first. Equality is
    // exact: values that differ by a tiny fraction both stay.
    std::ranges::sort(xs);
    const auto [first, last] = std::ranges::unique(xs);
    xs.erase(first, last);
    return xs;
}

std::optional<chart_core::ChartTooltipData>
multiNightTooltip(std::span<const SleepMultiSessionSeries> series, std::optional<double> hoveredX)
{
    if (!hoveredX)
        return std::nullopt;
    constexpr kit_core::IconGlyph seriesGlyph{0xE2A5}; // the wave of the sleep sample card
    chart_core::ChartTooltipData tooltip{.title = elapsedTimeLabel(*hoveredX),
                                         .cardStyle = chart_core::ChartTooltipCardStyle::PlainText};
    // Marks the first series that has points, since empty ones are skipped before the flag is
    // cleared. If its nearest point has no timestamp, the title keeps the elapsed time alone and
    // later series are not asked.
    bool first = true;
    for (const SleepMultiSessionSeries &one : series) {
        const auto index = nearestPointIndex(one.points, *hoveredX);
        if (!index)
            continue;
        const SleepMultiSessionPoint &point = one.points[*index];
        if (first && point.originalTimestamp) {
            // The elapsed time belongs to the hovered x, the clock time in brackets to the nearest
            // sample. Hovering at 4500 s may read "01:15:00 (23:45:07)".
            const common::DateTime time = point.originalTimestamp->toLocal();
            *tooltip.title += QStringLiteral(" (%1:%2:%3)")
                                  .arg(time.hour(), 2, 10, QLatin1Char('0'))
                                  .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                  .arg(time.second(), 2, 10, QLatin1Char('0'));
        }
        first = false;
        // A stage level is rounded to the nearest whole one first, so 2.6 becomes 3 and reads
        // "REM".
        const QString value = isHypnogramLabel(one.label)
                                  ? multiNightStageName(static_cast<int>(std::lround(point.y)))
                                  : QString::number(point.y, 'f', 1);
        tooltip.entries.push_back({.label = one.label,
                                   .value = value,
                                   .color = withOpacity(one.color, one.opacity),
                                   .icon = seriesGlyph});
    }
    // With a hovered x a tooltip is returned even if no series has points; it then has a title and
    // no entries.
    return tooltip;
}

chart_core::ChartCanvasData multiNightLayer(const MultiNightLayerInput &input)
{
    using chart_core::ChartAxisLabel;
    using chart_core::ChartTitleMeta;
    chart_core::ChartCanvasData data;
    for (const SleepMultiSessionSeries &one : input.series) {
        // Steps win over curves: a series with both flags set is drawn as steps.
        chart_core::ChartLineSeries line{.color = withOpacity(one.color, one.opacity),
                                         .width = one.lineWidth,
                                         .curved = one.isCurved && !one.isStepLine,
                                         .isStepLine = one.isStepLine,
                                         .preventCurveOvershooting = true};
        line.spots.reserve(one.points.size());
        for (const SleepMultiSessionPoint &point : one.points)
            line.spots.push_back({point.x, point.y});
        data.lineSeries.push_back(std::move(line));
    }
    // The x range comes from the caller, so that two layers can share one, while the y range is
    // computed from this layer's own series.
    data.minX = input.xRange.min;
    data.maxX = input.xRange.max;
    const SleepGraphRange y = multiNightYRange(input.series, input.hypnogramSelected);
    data.minY = y.min;
    data.maxY = y.max;
    // Two grids on two y scales would not line up: the left layer draws it.
    data.showGrid = input.leftAndBottom;
    data.gridStyle.vertical = true;
    // The same interval as the bottom labels use, so the vertical grid lines fall on the labelled
    // times.
    data.gridStyle.verticalInterval = multiNightTimeInterval(data.minX, data.maxX);
    const double right = input.twoLayers ? MultiNightGraphMetrics::rightReserved : 0.0;
    if (!input.leftAndBottom) {
        data.titles.right = {.shown = true,
                             .reservedSize = MultiNightGraphMetrics::rightReserved,
                             .includeMin = false,
                             .includeMax = false,
                             .labelBuilder = [](double value, const ChartTitleMeta &) {
                                 // Four significant digits, so small values keep their decimals
                                 // where the left axis shows whole numbers: 71.238 reads "71.24".
                                 return ChartAxisLabel{.text = QString::number(value, 'g', 4)};
                             }};
        // Room for the left and bottom axes, which this layer does not draw. Its insets (48 left,
        // 8 top, 40 right, 32 bottom) thereby equal those of the left layer, which reserves 48 and
        // 32 through its titles and 8 and 40 through its padding. Changing one side alone would
        // shift the two plots against each other.
        data.padding = QMarginsF(MultiNightGraphMetrics::leftReserved,
                                 MultiNightGraphMetrics::topRoom,
                                 0,
                                 MultiNightGraphMetrics::bottomReserved);
        return data;
    }
    data.padding = QMarginsF(0, MultiNightGraphMetrics::topRoom, right, 0);
    if (input.hypnogramSelected) {
        data.titles.left = {.shown = true,
                            .reservedSize = MultiNightGraphMetrics::leftReserved,
                            .interval = 1.0,
                            .labelBuilder = [](double value, const ChartTitleMeta &) {
                                // A label appears only at the whole levels 1 to 4, so the ends 0
                                // and 5 of the fixed range stay blank. The small tolerance accepts
                                // tick values that carry a floating-point error.
                                const double level = std::round(value);
                                if (std::abs(value - level) > 1e-6 || level < 1 || level > 4)
                                    return ChartAxisLabel{};
                                return ChartAxisLabel{
                                    .text = multiNightStageName(static_cast<int>(level))};
                            }};
    } else {
        data.titles.left = {
            .shown = true,
            .reservedSize = MultiNightGraphMetrics::leftReserved,
            .includeMin = false,
            .includeMax = false,
            .labelBuilder = [](double value, const ChartTitleMeta &) {
                return ChartAxisLabel{
                    .text = QString::number(static_cast<long long>(std::llround(value)))};
            }};
    }
    data.titles.bottom = {.shown = true,
                          .reservedSize = MultiNightGraphMetrics::bottomReserved,
                          .interval = multiNightTimeInterval(data.minX, data.maxX),
                          .labelBuilder = [](double value, const ChartTitleMeta &) {
                              return ChartAxisLabel{.text = elapsedTimeLabel(value),
                                                    .fitInside = true};
                          }};
    // The font sizes are set last because the assignments above replace the whole title objects
    // and would reset them.
    data.titles.left.fontSize = 10.0;
    data.titles.bottom.fontSize = 9.0;
    return data;
}

QString multiNightChipLabel(const QString &key)
{
    if (key.isEmpty())
        return key;
    // The rest is lowered too, so "HRV" becomes "Hrv".
    return key.left(1).toUpper() + key.mid(1).toLower();
}

} // namespace tavrolo::sleep_ui
