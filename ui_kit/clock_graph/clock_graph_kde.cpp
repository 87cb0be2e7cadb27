/*
 * Turns points and ranges into density curves over the day, and items of mixed kinds into average
 * markers. The work runs per label: items are grouped, each group is reduced to whole minutes of
 * the day, and those minutes go either through a Gaussian kernel sum or a circular mean. Both
 * treat the day as a circle, so 23:50 and 00:10 lie 20 minutes apart. The public functions create
 * a LocalCalendar and hand it down by reference, so one calendar serves every group of a call.
 * Besides the kernel table, which is built once, nothing is kept between calls.
 */
#include "ui_kit/clock_graph/clock_graph_kde.h"

#include "common/local_calendar.h"

#include <QHash>

#include <array>
#include <cmath>
#include <numbers>

namespace tavrolo::clock_graph::kde {

namespace {

constexpr int sampleCount = 96;
constexpr int sampleStepMinutes = 15;
constexpr int minutesPerDay = 1440;
constexpr double bandwidthMinutes = 30.0;
constexpr double gaussianFactor = 0.3989422804014327;

// Drops the date and the seconds: 13:45:59 gives 825. Results of 0 to 1439 keep the kernel lookup
// in curveOfMinutes within its table.
int minuteOfDay(const common::DateTime &time, common::LocalCalendar &calendar)
{
    const common::CalendarFields fields = calendar.fields(time);
    return fields.hour * 60 + fields.minute;
}

/// The kernel's contribution at every circular distance 0..720 minutes.
const std::array<double, minutesPerDay / 2 + 1> &kernelByDistance()
{
    // Built on first use and then shared by later calls. Distances are whole minutes, so a lookup
    // replaces an exp() for every pair of sample and item. At 30 minutes the scaled distance is 1
    // and the value about 0.242; at 0 it is about 0.399.
    static const auto table = [] {
        std::array<double, minutesPerDay / 2 + 1> values{};
        for (std::size_t d = 0; d < values.size(); ++d) {
            const double scaled = static_cast<double>(d) / bandwidthMinutes;
            values[d] = gaussianFactor * std::exp(-0.5 * scaled * scaled);
        }
        return values;
    }();
    return table;
}

/// Groups in the order their labels first occur.
template<typename Item>
std::vector<std::vector<Item>> groupByLabel(const std::vector<Item> &items,
                                            const QString &(*labelOf)(const Item &))
{
    std::vector<std::vector<Item>> groups;
    // Holds positions rather than pointers or references, because groups may reallocate when a new
    // label adds an entry. Every group starts with the item that created it, so callers may use
    // front() unchecked.
    QHash<QString, std::size_t> indexOfLabel;
    for (const Item &item : items) {
        const QString &label = labelOf(item);
        const auto found = indexOfLabel.constFind(label);
        if (found == indexOfLabel.constEnd()) {
            indexOfLabel.insert(label, groups.size());
            groups.push_back({item});
        } else {
            groups[*found].push_back(item);
        }
    }
    return groups;
}

// Gives groupByLabel a function whose address fits its labelOf parameter. It must return a
// reference to the item's own label, not to a temporary.
template<typename Kind>
const QString &labelOfKind(const Kind &item)
{
    return item.label;
}

const QString &labelOfItem(const ClockGraphItem &item)
{
    return itemLabel(item);
}

// Adds each morning sample to the one twelve hours later. With 96 samples, index 4 (01:00) takes
// on the density of index 52 (13:00), and 48 samples remain. They keep their morning times, 00:00
// to 11:45.
std::vector<KDESample> foldOntoTwelveHours(const std::vector<KDESample> &samples)
{
    const std::size_t half = samples.size() / 2;
    std::vector<KDESample> folded;
    folded.reserve(half);
    for (std::size_t i = 0; i < half; ++i)
        folded.push_back({samples[i].time, samples[i].density + samples[i + half].density});
    return folded;
}

// Sums the kernel over the group's minutes at each of 96 sample times, folds the result for the
// 12-hour dial, then scales it to a peak of 1. An empty group gives no curve.
std::optional<ClockGraphKDECurve> curveOfMinutes(const std::vector<int> &minutes,
                                                 ArgbColor color,
                                                 const QString &label,
                                                 widget_spec::ClockFormat format,
                                                 common::LocalCalendar &calendar)
{
    if (minutes.empty())
        return std::nullopt;
    const auto &kernel = kernelByDistance();
    std::vector<KDESample> samples;
    samples.reserve(sampleCount);
    double largest = 0.0;
    for (int i = 0; i < sampleCount; ++i) {
        const int sampleMinute = i * sampleStepMinutes;
        double density = 0.0;
        for (const int minute : minutes) {
            // Takes the shorter way round the day: sample 0 and minute 1430 differ by 1430, which
            // becomes 10. The result never exceeds 720, the last index of the table.
            int distance = std::abs(sampleMinute - minute);
            if (distance > minutesPerDay / 2)
                distance = minutesPerDay - distance;
            density += kernel[static_cast<std::size_t>(distance)];
        }
        if (density > largest)
            largest = density;
        samples.push_back(
            {calendar.localDateTime(2024, 1, 1, sampleMinute / 60, sampleMinute % 60), density});
    }
    if (format == widget_spec::ClockFormat::Hour12) {
        samples = foldOntoTwelveHours(samples);
        // The peak has to be found again after folding, because sums of two halves can exceed the
        // old maximum and would then scale to more than 1.
        largest = 0.0;
        for (const KDESample &sample : samples)
            largest = std::max(largest, sample.density);
    }
    // Written as a negation so that NaN is turned away as well as zero; the division below needs a
    // positive peak.
    if (!(largest > 0.0))
        return std::nullopt;
    for (KDESample &sample : samples)
        sample.density /= largest;
    return ClockGraphKDECurve::create(label, std::move(samples), color, label);
}

std::vector<int> pointMinutes(const std::vector<ClockGraphPoint> &points,
                              common::LocalCalendar &calendar)
{
    std::vector<int> minutes;
    minutes.reserve(points.size());
    for (const ClockGraphPoint &point : points)
        minutes.push_back(minuteOfDay(point.time, calendar));
    return minutes;
}

// The strict comparison keeps the first of equally high samples, in curve order and then sample
// order. Curves without samples, or with no density above zero, give nullopt.
std::optional<common::DateTime> peakOfCurves(const std::vector<ClockGraphKDECurve> &curves)
{
    std::optional<common::DateTime> best;
    double bestDensity = 0.0;
    for (const ClockGraphKDECurve &curve : curves)
        for (const KDESample &sample : curve.samples)
            if (sample.density > bestDensity) {
                bestDensity = sample.density;
                best = sample.time;
            }
    return best;
}

// Expects a minute from 0 to 1439, as circularMeanMinute returns; 1440 would ask for hour 24.
common::DateTime todayAtMinute(int minute)
{
    const QDate today = common::DateTime::now().date();
    return common::DateTime::local(
        today.year(), today.month(), today.day(), minute / 60, minute % 60);
}

// Expects a group with at least one item, as groupByLabel makes them. The kinds are tried in a
// fixed order and the first one present decides alone, also when its curves have no peak: ranges
// and points are then not consulted. The colour comes from the first item of the deciding kind,
// which need not be the group's first item.
std::optional<ClockGraphAverageIndicator> averageOfGroup(const std::vector<ClockGraphItem> &group,
                                                         common::LocalCalendar &calendar)
{
    const QString &label = itemLabel(group.front());
    const auto marker = [&label](const common::DateTime &time, ArgbColor color) {
        return ClockGraphAverageIndicator{
            .time = time, .variable = label, .color = color, .label = label};
    };
    if (const auto curves = itemsOfKind<ClockGraphKDECurve>(group); !curves.empty()) {
        const auto peak = peakOfCurves(curves);
        return peak ? std::optional(marker(*peak, curves.front().color)) : std::nullopt;
    }
    if (const auto ranges = itemsOfKind<ClockGraphRange>(group); !ranges.empty()) {
        std::vector<int> minutes;
        for (const ClockGraphRange &range : ranges)
            minutes.push_back(minuteOfDay(rangeMidpoint(range), calendar));
        return marker(todayAtMinute(circularMeanMinute(minutes)), ranges.front().color);
    }
    if (const auto points = itemsOfKind<ClockGraphPoint>(group); !points.empty())
        return marker(todayAtMinute(circularMeanMinute(pointMinutes(points, calendar))),
                      points.front().color);
    return std::nullopt;
}

} // namespace

// Uses full date-times, so 22:00 to 06:00 of the next day has a span of 8 hours and its midpoint
// at 02:00.
common::DateTime rangeMidpoint(const ClockGraphRange &range)
{
    const auto span = range.endTime.difference(range.time);
    return range.time.add(common::Microseconds(span.count() / 2));
}

std::vector<ClockGraphKDECurve> calculateFromPoints(const std::vector<ClockGraphPoint> &points,
                                                    widget_spec::ClockFormat format)
{
    common::LocalCalendar calendar;
    std::vector<ClockGraphKDECurve> curves;
    // The first item of a label sets the curve's colour; differing colours of later items are
    // ignored.
    for (const auto &group : groupByLabel(points, &labelOfKind<ClockGraphPoint>))
        if (auto curve = curveOfMinutes(pointMinutes(group, calendar),
                                        group.front().color,
                                        group.front().label,
                                        format,
                                        calendar))
            curves.push_back(std::move(*curve));
    return curves;
}

std::vector<ClockGraphKDECurve> calculateFromRanges(const std::vector<ClockGraphRange> &ranges,
                                                    widget_spec::ClockFormat format)
{
    common::LocalCalendar calendar;
    std::vector<ClockGraphKDECurve> curves;
    for (const auto &group : groupByLabel(ranges, &labelOfKind<ClockGraphRange>)) {
        std::vector<int> minutes;
        minutes.reserve(group.size() * 3);
        for (const ClockGraphRange &range : group) {
            // Three entries per range weight each range equally, whatever its length. A range from
            // 08:00 to 10:00 adds 480, 540 and 600.
            minutes.push_back(minuteOfDay(range.time, calendar));
            minutes.push_back(minuteOfDay(rangeMidpoint(range), calendar));
            minutes.push_back(minuteOfDay(range.endTime, calendar));
        }
        if (auto curve =
                curveOfMinutes(minutes, group.front().color, group.front().label, format, calendar))
            curves.push_back(std::move(*curve));
    }
    return curves;
}

std::vector<ClockGraphAverageIndicator> calculateAverages(const std::vector<ClockGraphItem> &items)
{
    common::LocalCalendar calendar;
    std::vector<ClockGraphAverageIndicator> averages;
    for (const auto &group : groupByLabel(items, &labelOfItem))
        if (auto average = averageOfGroup(group, calendar))
            averages.push_back(std::move(*average));
    return averages;
}

// Averages directions on a circle instead of numbers. For 1380 and 60 (23:00 and 01:00) the sines
// cancel and the cosines add up, giving 0, midnight, where a plain mean would give noon.
int circularMeanMinute(const std::vector<int> &minutes)
{
    if (minutes.empty())
        return 0;
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    double sines = 0.0;
    double cosines = 0.0;
    for (const int minute : minutes) {
        const double angle = minute / static_cast<double>(minutesPerDay) * fullTurn;
        sines += std::sin(angle);
        cosines += std::cos(angle);
    }
    const double count = static_cast<double>(minutes.size());
    // atan2 returns values from -pi to pi, so the hours after noon come out negative and are moved
    // up by a full turn.
    double mean = std::atan2(sines / count, cosines / count);
    if (mean < 0)
        mean += fullTurn;
    const auto rounded = static_cast<int>(std::round(mean / fullTurn * minutesPerDay));
    // A mean just short of a full turn can round to 1440; the remainder brings it back to 0.
    return ((rounded % minutesPerDay) + minutesPerDay) % minutesPerDay;
}

} // namespace tavrolo::clock_graph::kde
