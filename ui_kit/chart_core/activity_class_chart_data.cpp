/*
 * Expands a day's scattered activity codes into one point per minute and turns those points into a
 * bar canvas and a hover card. The canvas and the card each take a span of points and identify a
 * minute by its index, so both must be given the same span for a hovered bar and its card to
 * agree. Labels and colours for bars, axis and card come from one lookup table, which also absorbs
 * codes outside its range.
 */
#include "ui_kit/chart_core/activity_class_chart_data.h"

#include "ui_kit/chart_core/internal/minute_timeline.h"
#include "ui_kit/chart_core/sleep_chart_data.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

struct ActivityClassLook
{
    const char *label;
    std::uint32_t color;
};

// The position in this array is the class code, so reordering entries renames the classes. Its
// last index, 5, is also the fixed top of the canvas's y axis; a further class needs both changed.
constexpr std::array activityClassLooks{ActivityClassLook{"Non-wear", 0xFF475569U},
                                        ActivityClassLook{"Resting", 0xFF64748BU},
                                        ActivityClassLook{"Sedentary", 0xFF0284C7U},
                                        ActivityClassLook{"Low", 0xFFB45309U},
                                        ActivityClassLook{"Medium", 0xFFC2410CU},
                                        ActivityClassLook{"High", 0xFFDC2626U}};
constexpr ActivityClassLook unknownActivityClass{"Unknown", 0xFF64748BU};
constexpr std::int64_t activityMinuteMs = 60'000;
constexpr double activityLabelsWanted = 6.0;

const ActivityClassLook &lookOf(int code)
{
    // The sign test must come before the cast, since -1 as a size_t would be a huge index. Codes
    // -1 and 6 both end at the unknown entry.
    return code >= 0 && code < static_cast<int>(activityClassLooks.size())
               ? activityClassLooks[static_cast<std::size_t>(code)]
               : unknownActivityClass;
}

QString twoDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString activityClassLabel(int code)
{
    return QString::fromLatin1(lookOf(code).label);
}

ArgbColor activityClassColor(int code)
{
    return {lookOf(code).color};
}

std::vector<ActivityClassDataPoint>
activityClassPointsFromTimeline(std::vector<std::pair<common::DateTime, int>> timeline)
{
    std::vector<ActivityClassDataPoint> points;
    if (timeline.empty())
        return points;
    // This call has to come first: timeline.front() below must be the earliest entry, and the
    // cursor walk only moves forward, so it needs ascending times.
    const auto [first, last] = internal::sortMinuteTimeline(timeline, "Activity class day");
    // Both ends count: entries three minutes apart give 180,000 / 60,000 + 1 = 4 points.
    points.reserve(static_cast<std::size_t>((last - first) / activityMinuteMs + 1));
    int current = timeline.front().second;
    std::size_t cursor = 0;
    // With class 1 at 00:00:00, class 3 at 00:01:30 and class 4 at 00:02:00, the points are 1, 1
    // and 4; the entry at 00:01:30 never shows.
    for (std::int64_t minute = first; minute <= last; minute += activityMinuteMs) {
        // Entries between the minutes are passed over; one on the minute sets the class.
        while (cursor < timeline.size() && timeline[cursor].first.millisecondsSinceEpoch() < minute)
            ++cursor;
        // When several entries share the minute, the last one in sorted order wins.
        while (cursor < timeline.size()
               && timeline[cursor].first.millisecondsSinceEpoch() == minute)
            current = timeline[cursor++].second;
        points.push_back({common::DateTime::fromMillisecondsSinceEpoch(minute), current});
    }
    return points;
}

QString formatActivityClassDuration(const common::DateTime &start, const common::DateTime &time)
{
    // The cast drops fractions of a second, so 59.9 s counts as 59. As an example of the whole
    // result, 90,061 s reads "25:01:01".
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(time.difference(start)).count();
    const std::int64_t hours = seconds / 3600;
    // In C++ the remainder takes the sign of the dividend, so a plain % could give a negative
    // field; adding the divisor keeps it within 0 to 59.
    const auto positiveModulo = [](std::int64_t value, std::int64_t by) {
        return ((value % by) + by) % by;
    };
    return twoDigits(hours) + u':' + twoDigits(positiveModulo(seconds / 60, 60)) + u':'
           + twoDigits(positiveModulo(seconds, 60));
}

double activityClassLabelInterval(int pointCount)
{
    // The upper bound is itself raised to 1 because std::clamp needs its low bound not to exceed
    // the high one, which a count of 0 would break. A full day of 1,440 points gives 240; 3 points
    // give 0.5, raised to 1.
    return std::clamp(static_cast<double>(pointCount) / activityLabelsWanted,
                      1.0,
                      std::max(1.0, static_cast<double>(pointCount)));
}

ChartCanvasData activityClassCanvasData(std::span<const ActivityClassDataPoint> points,
                                        double width)
{
    using M = ActivityClassChartMetrics;
    // The callback gives each bar's value and colour by index. It captures the span, not the
    // points, so the caller's points must outlive the call.
    ChartCanvasData data = internal::minuteBarCanvas(
        points.size(),
        [points](std::size_t i) {
            return std::pair(static_cast<double>(points[i].activityClass),
                             activityClassColor(points[i].activityClass));
        },
        width,
        {.barWidth = M::barWidth, .roundRadius = M::barWidth, .leftReserved = M::leftReserved});
    // The range is fixed to the known codes rather than fitted to the data, so a class stands at
    // the same height on every day.
    data.minY = 0.0;
    data.maxY = 5.0;
    // Every class is named, whatever the height.
    data.titles.left = {.shown = true,
                        .reservedSize = M::leftReserved,
                        .interval = 1.0,
                        .labelBuilder = [](double value, const ChartTitleMeta &) {
                            // The axis hands over a double; rounding keeps a value such as 2.9999
                            // from being cut to 2 and named after the class below.
                            return ChartAxisLabel{
                                .text = activityClassLabel(static_cast<int>(std::lround(value)))};
                        }};
    // The interval counts bars, as x is the minute's index and not its time.
    data.titles.bottom = internal::minuteClockTitles(
        points,
        {.reservedSize = M::bottomReserved,
         .interval = activityClassLabelInterval(static_cast<int>(points.size()))});
    return data;
}

std::optional<ChartTooltipData> activityClassTooltip(std::span<const ActivityClassDataPoint> points,
                                                     const common::DateTime &start,
                                                     std::optional<int> nearestIndex)
{
    // The negative case is ruled out before the cast to an unsigned index. With no points, any
    // index is out of range and there is no card.
    if (!nearestIndex || *nearestIndex < 0
        || static_cast<std::size_t>(*nearestIndex) >= points.size())
        return std::nullopt;
    const ActivityClassDataPoint &point = points[static_cast<std::size_t>(*nearestIndex)];
    const ArgbColor color = activityClassColor(point.activityClass);
    // Local time is for the title alone; the elapsed time below is measured from the unconverted
    // instant.
    const auto time = point.time.toLocal();
    const QString title =
        QStringLiteral("%1:%2:%3")
            .arg(twoDigits(time.hour()), twoDigits(time.minute()), twoDigits(time.second()));
    return ChartTooltipData{.title = title,
                            .entries = {{.label = QStringLiteral("Activity"),
                                         .value = activityClassLabel(point.activityClass),
                                         .color = color},
                                        {.label = QStringLiteral("Elapsed"),
                                         .value = formatActivityClassDuration(start, point.time),
                                         .color = color}}};
}

} // namespace tavrolo::chart_core
